/*
 * Drives the pause panel through its public calls and checks what reaches the screen objects, the
 * saved settings, the audio history and the launcher. One helper builds the same small object tree
 * for two fixtures: the first loads it into a bare scene with in-memory services, the second adds
 * it to the play screen, so controller and launcher are present. Objects come up during a frame
 * step, so tests touch the panel after one has run. The panel's instance and its recorded choice
 * are static, which is why state is reset around the bare-scene tests. Expected click counts are
 * differences, taken just before the press being checked.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "gameplay/PlayScreenFixture.h"
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/PausePanel.h"
#include "profile/PlayerData.h"
#include "services/AnalyticsService.h"
#include "services/FakeAnalyticsService.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"
#include "store/PlayerPrefsEx.h"
#include "ui/SpriteText.h"
#include "ui/SpriteToggleButton.h"

namespace zibbo::testing {
namespace {

using P = PlayerPrefsEx;
// A power of two, so the sums of frame times are exact in binary floating point and the frame
// numbers expected below do not drift with rounding.
constexpr float kFrame = 1.0f / 64.0f;

// The pause panel as the play screen lays it out.
struct PauseLayout {
  // Borrowed pointers into the object tree. They are valid while the scene is loaded and its
  // objects live; a test that destroys one of them must not use that pointer afterwards.
  PausePanel* panel = nullptr;
  GameObject* panelObject = nullptr;
  SpriteToggleButton* music = nullptr;
  SpriteToggleButton* sound = nullptr;
  SpriteText* trackLabel = nullptr;
  TextRenderer* controlsText = nullptr;
  GameObject* laserToggle = nullptr;
  GameObject* mascot = nullptr;
  GameObject* balloon = nullptr;
  GameObject* yes = nullptr;
  GameObject* no = nullptr;
};

// Under `pause`, keeping a "pause panel" and a panel component that are already there.
PauseLayout buildPauseLayout(GameObject& pause) {
  PauseLayout l;
  l.panelObject = pause.Find("pause panel");
  if (!l.panelObject) l.panelObject = &pause.CreateChild("pause panel");
  // The two switches and the two labels are not handed to the panel here. It finds them itself
  // when it starts, so their names and nesting are part of the setup: renaming a child can leave
  // the panel with nothing to show its state on.
  GameObject& options = l.panelObject->CreateChild("options");
  l.music = &options.CreateChild("button music").AddComponent<SpriteToggleButton>();
  l.sound = &options.CreateChild("button sfx").AddComponent<SpriteToggleButton>();
  l.trackLabel = &options.CreateChild("button change music").CreateChild("label game music").AddComponent<SpriteText>();
  l.controlsText =
      &options.CreateChild("button controls").CreateChild("button controls text").AddComponent<TextRenderer>();
  l.laserToggle = &l.panelObject->CreateChild("laser toggle");
  l.laserToggle->AddComponent<SpriteToggleButton>();
  l.mascot = &l.panelObject->CreateChild("mascot");
  l.balloon = &l.mascot->CreateChild("balloon");
  l.yes = &l.panelObject->CreateChild("button resume");
  l.no = &l.panelObject->CreateChild("button quit");
  // Looked up after the children exist, so a panel added here has a full tree to search when it
  // starts.
  l.panel = pause.GetComponent<PausePanel>();
  if (!l.panel) l.panel = &pause.AddComponent<PausePanel>();
  // These five are assigned by hand, unlike the switches and labels above. The yes button is the
  // resume object and the no button is the quit object.
  l.panel->laserToggleContainer = l.laserToggle;
  l.panel->spriteTobb = l.mascot;
  l.panel->goBallon = l.balloon;
  l.panel->goButtonYes = l.yes;
  l.panel->goButtonNo = l.no;
  return l;
}

// Any scheme other than ONE_TAP gives the tap-and-drag text, so this helper suits the two known
// schemes and cannot check an unknown stored value.
std::string_view schemeText(Controls scheme) {
  return scheme == Controls::ONE_TAP ? PausePanel::CONTROLS_TEXT_ONE_TAP : PausePanel::CONTROLS_TEXT_TAP_AND_DRAG;
}

// Counts button clicks in the audio history since it was last cleared. A click requested while
// sound is off does not add to it, which the sound switch test relies on.
std::size_t clicks() {
  std::size_t n = 0;
  for (const auto& played : AudioManager::history())
    if (played.clip == "buttonClick") ++n;
  return n;
}

// The panel alone: no "Game Manager" in the scene.
class PausePanelTest : public ::testing::Test {
 protected:
  // The settings are written after the reset, so each test begins with music and sound on. The
  // scene must be registered before it is loaded, since loading runs the callback that fills the
  // layout. The step lets the panel start, which finds its parts and closes it; clearing the
  // history last drops whatever was played on the way.
  void SetUp() override {
    ResetHooks::resetAll();
    PlayerData::setSfxActive(true);
    PlayerData::setMusicActive(true);
    world.registerScene("Game", [this](Scene& scene) { layout = buildPauseLayout(scene.CreateObject("pause")); });
    AudioManager::CreateIfMissing(world);
    world.LoadSceneNow("Game");
    step();
    AudioManager::clearHistory();
  }
  // The scene goes first, while the store and analytics are still registered, and the shared state
  // is reset once no scene object is left to use it.
  void TearDown() override {
    world.UnloadAllScenes();
    ResetHooks::resetAll();
  }
  // One whole frame. Input is advanced last, so anything a test sets before the call is still seen
  // by that frame.
  void step(float dt = kFrame) {
    world.step(dt);
    world.endOfFrame();
    world.input().beginFrame();
  }

  // Declaration order matters. Members are destroyed in reverse, so the world goes before the
  // guards, and each guard before the service it points to.
  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard{&analytics};
  World world;
  PauseLayout layout;
};

TEST_F(PausePanelTest, StartFindsTheSwitchesAndLabelsAndClosesThePanel) {
  EXPECT_EQ(PausePanel::ins(), layout.panel);
  EXPECT_EQ(layout.panel->panelPause.get(), layout.panelObject);
  EXPECT_FALSE(layout.panelObject->activeSelf());
  EXPECT_EQ(layout.panel->buttonMusicOnOff.get(), layout.music);
  EXPECT_EQ(layout.panel->buttonSoundOnOff.get(), layout.sound);
  EXPECT_EQ(layout.panel->labelMusicPlaying.get(), layout.trackLabel);
  EXPECT_EQ(layout.panel->ControlsText.get(), layout.controlsText);
  EXPECT_EQ(layout.controlsText->text(), schemeText(PlayerData::controlScheme()));
  EXPECT_EQ(PausePanel::action, PausePanel::Action::NotSet);
}

// Mascot at once, Yes 0.3 s and No 0.4 s later, each growing for 2.5 s; the balloon stays
// at zero. Frames are 1/64 s, so each start and end falls on the first frame at or past it.
TEST_F(PausePanelTest, OpeningGrowsTheMascotThenYesThenNo) {
  // Set to full size first, so that the zeros checked after opening prove the panel reset them and
  // are not left over from the setup.
  layout.mascot->transform().setLocalScale(1.0f);
  layout.balloon->transform().setLocalScale(1.0f);
  TweenManager& tweens = world.tweens();
  const std::size_t before = tweens.count();
  PausePanel::action = PausePanel::Action::Resume;
  PausePanel::TurnOn();
  EXPECT_TRUE(layout.panelObject->activeSelf());
  EXPECT_EQ(PausePanel::action, PausePanel::Action::NotSet);
  // Three new tweens: mascot, yes and no. The balloon is set to zero without one.
  EXPECT_EQ(tweens.count(), before + 3);

  // Frame numbers count from 1 after opening. With 64 frames a second, yes starts at 0.3 x 64 =
  // 19.2, so it first shows on frame 20, and ends at 2.8 x 64 = 179.2, so on frame 180.
  struct Grown {
    const char* name;
    GameObject* object;
    int firstFrameGrowing;
    int lastFrameGrowing;
  };
  const std::vector<Grown> grown{{"mascot", layout.mascot, 1, 160},  // 2.5 s
                                 {"yes", layout.yes, 20, 180},       // 0.3125 s, 2.8125 s
                                 {"no", layout.no, 26, 186}};        // 0.40625 s, 2.90625 s
  for (const Grown& g : grown) EXPECT_EQ(g.object->transform().localScale(), 0.0f) << g.name;
  EXPECT_EQ(layout.balloon->transform().localScale(), 0.0f);

  std::vector<int> first(grown.size(), 0), done(grown.size(), 0);
  std::size_t running = tweens.count();
  // 200 frames is 3.125 s, past the last end at frame 186. A zero left in either list means the
  // event was never seen.
  for (int frame = 1; frame <= 200; ++frame) {
    step();
    for (std::size_t i = 0; i < grown.size(); ++i)
      if (first[i] == 0 && grown[i].object->transform().localScale() > 0.0f) first[i] = frame;
    // The end is taken from a drop in the tween count together with a scale of exactly 1. Scale
    // alone would not do: a curve that touched 1 on its way would be recorded too early.
    if (tweens.count() < running) {
      running = tweens.count();
      for (std::size_t i = 0; i < grown.size(); ++i)
        if (done[i] == 0 && grown[i].object->transform().localScale() == 1.0f) done[i] = frame;
    }
    EXPECT_EQ(layout.balloon->transform().localScale(), 0.0f) << "frame " << frame;
  }
  for (std::size_t i = 0; i < grown.size(); ++i) {
    EXPECT_EQ(first[i], grown[i].firstFrameGrowing) << grown[i].name;
    EXPECT_EQ(done[i], grown[i].lastFrameGrowing) << grown[i].name;
  }
  // Finished tweens are gone from the manager, so opening leaves nothing running behind.
  EXPECT_EQ(tweens.count(), before);
}

TEST_F(PausePanelTest, OpeningAgainWhileGrowingStartsOver) {
  PausePanel::TurnOn();
  const std::size_t running = world.tweens().count();
  // 64 frames is one second: yes has been growing since 0.3 s but is far from its end at 2.8 s.
  for (int i = 0; i < 64; ++i) step();
  ASSERT_GT(layout.yes->transform().localScale(), 0.0f);
  PausePanel::TurnOn();
  EXPECT_EQ(layout.yes->transform().localScale(), 0.0f);
  EXPECT_EQ(layout.mascot->transform().localScale(), 0.0f);
  step();
  // The same number as after the first opening, so the new tweens replaced the old ones and did
  // not pile up beside them.
  EXPECT_EQ(world.tweens().count(), running);
  // With the step above this makes 19 frames, 0.297 s, just short of the 0.3 s delay. Yes is still
  // zero, which shows that the delay began again and that the old tween no longer moves it.
  for (int i = 0; i < 18; ++i) step();
  EXPECT_EQ(layout.yes->transform().localScale(), 0.0f);
}

TEST_F(PausePanelTest, OpeningShowsTheTrackAndTheSoundSettings) {
  // The two settings are opposite in both cases, so a panel that swapped the switches would fail.
  // State 0 is on and state 1 is off.
  for (const auto& [music, sfx] : std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}) {
    SCOPED_TRACE(std::string("music ") + (music ? "on" : "off") + ", sound " + (sfx ? "on" : "off"));
    PlayerData::setMusicActive(music);
    PlayerData::setSfxActive(sfx);
    PausePanel::TurnOn();
    EXPECT_EQ(layout.music->StateNum(), music ? 0 : 1);
    EXPECT_EQ(layout.sound->StateNum(), sfx ? 0 : 1);
    EXPECT_FALSE(layout.trackLabel->text().empty());
    EXPECT_EQ(layout.trackLabel->text(), AudioManager::GetCurrentTrackName());
  }
}

TEST_F(PausePanelTest, ResumeAndQuitClickThenRecordTheChoiceUntilClosed) {
  // Lambdas without captures convert to plain function pointers, so the table can hold the press
  // itself.
  struct Case {
    void (*press)(PausePanel&);
    PausePanel::Action action;
  };
  for (const Case& c : std::vector<Case>{{[](PausePanel& p) { p.OnButtonResume(); }, PausePanel::Action::Resume},
                                         {[](PausePanel& p) { p.OnButtonQuit(); }, PausePanel::Action::Quit}}) {
    PausePanel::TurnOn();
    const std::size_t before = clicks();
    c.press(*layout.panel);
    EXPECT_EQ(PausePanel::action, c.action);
    EXPECT_EQ(clicks(), before + 1);
    // The choice lasts until the panel is closed. Whoever acts on it has to read it before this
    // call.
    PausePanel::TurnOff();
    EXPECT_FALSE(layout.panelObject->activeSelf());
    EXPECT_EQ(PausePanel::action, PausePanel::Action::NotSet);
  }
}

TEST_F(PausePanelTest, MusicAndSoundButtonsFlipTheSettingAndShowIt) {
  PausePanel::TurnOn();
  // Two presses take both settings off and on again, covering each direction and ending where they
  // started.
  for (int press = 0; press < 2; ++press) {
    const bool musicWas = PlayerData::musicActive();
    layout.panel->OnButtonMusic();
    EXPECT_EQ(PlayerData::musicActive(), !musicWas);
    EXPECT_EQ(layout.music->StateNum(), musicWas ? 1 : 0);

    const bool sfxWas = PlayerData::sfxActive();
    // Taken after the music press, so a click from that button is not counted here.
    const std::size_t before = clicks();
    layout.panel->OnButtonSound();
    EXPECT_EQ(PlayerData::sfxActive(), !sfxWas);
    EXPECT_EQ(layout.sound->StateNum(), sfxWas ? 1 : 0);
    // The click comes before the switch: heard when sound goes off, not when it comes on.
    EXPECT_EQ(clicks(), before + (sfxWas ? 1 : 0));
  }
}

TEST_F(PausePanelTest, TrackButtonsStepThroughTheTracksAndNameThem) {
  PausePanel::TurnOn();
  const std::string first = layout.trackLabel->text();
  const std::int32_t track = PlayerData::musicTrack();
  layout.panel->OnButtonNextTrack();
  EXPECT_NE(PlayerData::musicTrack(), track);
  EXPECT_EQ(layout.trackLabel->text(), AudioManager::GetCurrentTrackName());
  EXPECT_NE(layout.trackLabel->text(), first);
  layout.panel->OnButtonPreviousTrack();
  EXPECT_EQ(PlayerData::musicTrack(), track);
  EXPECT_EQ(layout.trackLabel->text(), first);
  // A second step back, now from the track the test began on. It must still reach a different one,
  // wherever in the list that first track stands.
  layout.panel->OnButtonPreviousTrack();
  EXPECT_EQ(layout.trackLabel->text(), AudioManager::GetCurrentTrackName());
  EXPECT_NE(layout.trackLabel->text(), first);
}

TEST_F(PausePanelTest, InstructionsButtonReportsTheScreen) {
  layout.panel->OnButtonInstructions();
  const auto screens = analytics.screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().name, "game/instructions");
}

TEST_F(PausePanelTest, LaserSwitchRecordsThePlayersChoice) {
  // The argument and the stored value have opposite senses: switching the aim on clears the
  // disabled flag.
  layout.panel->OnAimerOn(false);
  EXPECT_TRUE(PlayerData::LaserAimDisabledByUser());
  layout.panel->OnAimerOn(true);
  EXPECT_FALSE(PlayerData::LaserAimDisabledByUser());
}

TEST_F(PausePanelTest, WithoutAControllerOnlyTheSettingsChange) {
  // The scene holds no controller, so both lookups give null and the calls below have to cope with
  // that.
  EXPECT_EQ(PausePanel::getGameManager(), nullptr);
  EXPECT_EQ(PausePanel::getGun(), nullptr);
  PausePanel::TurnOn();
  EXPECT_FALSE(layout.laserToggle->activeSelf());

  const std::int32_t scheme = P::GetInt(PlayerData::KEY_CONTROLS);
  const std::string text = layout.controlsText->text();
  const std::size_t before = clicks();
  // Without a controller the press does nothing: no click, no change to the saved scheme, and the
  // label keeps its text.
  layout.panel->OnButtonControls();
  EXPECT_EQ(clicks(), before);
  EXPECT_EQ(P::GetInt(PlayerData::KEY_CONTROLS), scheme);
  EXPECT_EQ(layout.controlsText->text(), text);

  // Sound still toggles, off and then on, and switching it on starts no warning loop because there
  // is no launcher to ask.
  layout.panel->OnButtonSound();
  EXPECT_FALSE(PlayerData::sfxActive());
  layout.panel->OnButtonSound();
  EXPECT_TRUE(PlayerData::sfxActive());
  EXPECT_EQ(AudioManager::loopSource(AudioManager::clip(&AudioManager::redPlasmaWarn)), nullptr);

  layout.panel->showFullAimerPath(true);  // nothing to set
}

TEST_F(PausePanelTest, AnUnsetLaserSwitchIsLeftAlone) {
  // With no controller, opening would hide a laser switch that is set, as the test above shows.
  // Unset, the object stays active, so the panel does not look for it by other means.
  layout.panel->laserToggleContainer = nullptr;
  layout.laserToggle->SetActive(true);
  layout.panel->setCheckboxValues();
  PausePanel::TurnOn();
  EXPECT_TRUE(layout.laserToggle->activeSelf());
}

TEST_F(PausePanelTest, OpeningOrClosingWithoutAPanelOnlyResetsTheChoice) {
  // The step is needed for the destruction to be complete before the instance is checked.
  world.Destroy(layout.panel);
  step();
  ASSERT_EQ(PausePanel::ins(), nullptr);
  log::Capture logs;
  // Set to something other than NotSet before each call, so the check proves a reset.
  PausePanel::action = PausePanel::Action::Quit;
  PausePanel::TurnOn();
  EXPECT_EQ(PausePanel::action, PausePanel::Action::NotSet);
  EXPECT_TRUE(logs.contains("no pause panel"));
  PausePanel::action = PausePanel::Action::Resume;
  PausePanel::TurnOff();
  EXPECT_EQ(PausePanel::action, PausePanel::Action::NotSet);
}

// With the play screen's controller ------------------------------------------------------------

class PausePanelInPlayTest : public PlayScreenTest {
 protected:
  // The base builds the play screen first. The layout then goes under its existing pause root,
  // reusing a panel and component found there, since a second panel would compete for the single
  // static instance.
  void build(Scene& scene) override {
    PlayScreenTest::build(scene);
    for (GameObject* root : scene.rootObjects())
      if (root->name() == "pause") layout = buildPauseLayout(*root);
  }
  // The clip is looked up through a pointer to the audio manager's member, the same way at each
  // use, so all checks ask about one loop.
  static AudioManager::Clip warningLoop() { return AudioManager::clip(&AudioManager::redPlasmaWarn); }

  PauseLayout layout;
};

TEST_F(PausePanelInPlayTest, FindsTheControllerAndItsLauncher) {
  GameManager& gm = start(GameModeEnum::Classic);
  EXPECT_EQ(PausePanel::getGameManager(), &gm);
  EXPECT_EQ(PausePanel::getGun(), playfield().gun.get());
  // The launcher is reached through this array, so emptying it loses the launcher even though the
  // controller is still there.
  gm.gameplayManagerArray.clear();
  EXPECT_EQ(PausePanel::getGun(), nullptr);
  layout.panel->showFullAimerPath(true);  // no launcher: nothing to set
}

TEST_F(PausePanelInPlayTest, ThePauseButtonOpensThePanelAndResumeClosesIt) {
  GameManager& gm = start(GameModeEnum::Classic);
  ASSERT_FALSE(layout.panelObject->activeSelf());
  gm.OpenPausePanel();
  EXPECT_EQ(gm.state, GameState::Pause);
  EXPECT_TRUE(layout.panelObject->activeSelf());
  // A frame with no choice recorded must leave the panel open.
  step();
  EXPECT_TRUE(layout.panelObject->activeSelf());
  // The button just records the choice. The panel closes and play resumes in the following frame,
  // so the step is needed before checking.
  layout.panel->OnButtonResume();
  step();
  EXPECT_FALSE(layout.panelObject->activeSelf());
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_EQ(PausePanel::action, PausePanel::Action::NotSet);
}

TEST_F(PausePanelInPlayTest, ControlsButtonAlternatesTheTwoSchemes) {
  GameManager& gm = start(GameModeEnum::Classic);
  for (const Controls from : {Controls::ONE_TAP, Controls::TAP_AND_DRAG}) {
    SCOPED_TRACE(std::string(enumName(from)));
    const Controls to = from == Controls::ONE_TAP ? Controls::TAP_AND_DRAG : Controls::ONE_TAP;
    // Stored directly, so the press has to work from the saved scheme. Both the saved value and
    // the controller's own must then change.
    PlayerData::setControlScheme(from);
    const std::size_t before = clicks();
    layout.panel->OnButtonControls();
    EXPECT_EQ(PlayerData::controlScheme(), to);
    EXPECT_EQ(gm.controls(), to);
    EXPECT_EQ(layout.controlsText->text(), schemeText(to));
    EXPECT_EQ(clicks(), before + 1);
  }
}

TEST_F(PausePanelInPlayTest, ControlsButtonLeavesAnUnknownSchemeAlone) {
  GameManager& gm = start(GameModeEnum::Classic);
  // Written as a raw number because 7 is neither of the two schemes. The press must not turn it
  // into a valid one; it leaves the value and logs a message.
  P::SetInt(PlayerData::KEY_CONTROLS, 7);
  layout.panel->SetControlsLabel();
  EXPECT_EQ(layout.controlsText->text(), "");
  log::Capture logs;
  layout.panel->OnButtonControls();
  EXPECT_EQ(P::GetInt(PlayerData::KEY_CONTROLS), 7);
  EXPECT_EQ(layout.controlsText->text(), "");
  EXPECT_EQ(gm.controls(), PlayerData::controlScheme());
  EXPECT_TRUE(logs.contains("controls"));
}

// The danger bar's warning loop follows the sound switch; the warning level wins when both
// flags are up, as the launcher leaves the warning flag set while it flashes.
TEST_F(PausePanelInPlayTest, SoundSwitchRestartsOrStopsTheDangerBarWarning) {
  start(GameModeEnum::Classic);
  Gun& gun = *playfield().gun;
  // The volume tells the two levels apart: 0.25 for the warning and 1 for flashing. With both
  // flags up, 0.25 shows that the warning is chosen.
  struct Case {
    const char* name;
    bool warning;
    bool flashing;
    bool loops;
    float volume;
  };
  for (const Case& c : std::vector<Case>{{"warning", true, false, true, 0.25f},
                                         {"flashing", false, true, true, 1.0f},
                                         {"both", true, true, true, 0.25f},
                                         {"neither", false, false, false, 0.0f}}) {
    SCOPED_TRACE(c.name);
    // Each case begins silent and with sound off, so a loop heard after the press was started by
    // that press. No frame is stepped inside this loop, so the launcher cannot change the flags in
    // between.
    AudioManager::StopAudioClipLoop(warningLoop());
    PlayerData::setSfxActive(false);
    gun.mEnergyWarning = c.warning;
    gun.mEnergyFlashing = c.flashing;
    layout.panel->OnButtonSound();
    ASSERT_TRUE(PlayerData::sfxActive());
    EXPECT_EQ(AudioClipExtension::IsLoopPlaying(warningLoop()), c.loops);
    if (c.loops) {
      EXPECT_EQ(AudioClipExtension::LoopVolume(warningLoop()), c.volume);
    }
    // The second press turns sound off, and with either flag up the loop must stop. In the last
    // case none was running.
    layout.panel->OnButtonSound();
    ASSERT_FALSE(PlayerData::sfxActive());
    EXPECT_FALSE(AudioClipExtension::IsLoopPlaying(warningLoop()));
  }
}

TEST_F(PausePanelInPlayTest, SoundOffWithoutAWarningLeavesTheLoopAlone) {
  start(GameModeEnum::Classic);
  Gun& gun = *playfield().gun;
  // With both flags down, the panel has no claim on the loop. One started by hand at half volume
  // must therefore survive sound going off, unlike in the test above.
  gun.mEnergyWarning = gun.mEnergyFlashing = false;
  AudioClipExtension::PlayLoop(warningLoop(), 0.5f, false);
  ASSERT_TRUE(AudioClipExtension::IsLoopPlaying(warningLoop()));
  layout.panel->OnButtonSound();
  ASSERT_FALSE(PlayerData::sfxActive());
  EXPECT_TRUE(AudioClipExtension::IsLoopPlaying(warningLoop()));
}

// Shown only while the laser aim is enabled for this game, on unless the player turned it off;
// opening the panel reads the state anew.
TEST_F(PausePanelInPlayTest, LaserSwitchFollowsTheAimSettings) {
  using Mode = GameManager::LaserAimModes;
  GameManager& gm = start(GameModeEnum::Classic);
  // The switch is shown when the old aim is off and the mode is ON, or is AWARDED and the award
  // has been given. An award does not help when the mode is OFF, and ON does not help with the old
  // aim. The player's own choice never hides the switch; it just sets its state, 1 when turned
  // off.
  struct Case {
    const char* name;
    bool oldAim;
    Mode mode;
    bool awarded;
    bool turnedOff;
    bool shown;
  };
  for (const Case& c : std::vector<Case>{{"on", false, Mode::ON, false, false, true},
                                         {"on, turned off", false, Mode::ON, false, true, true},
                                         {"awarded", false, Mode::AWARDED, true, false, true},
                                         {"awarded, turned off", false, Mode::AWARDED, true, true, true},
                                         {"not yet awarded", false, Mode::AWARDED, false, false, false},
                                         {"off", false, Mode::OFF, true, false, false},
                                         {"old aim", true, Mode::ON, true, false, false}}) {
    SCOPED_TRACE(c.name);
    gm.setOldAimEnabled(c.oldAim);
    gm.setLaserAimMode(c.mode);
    PlayerData::setLaserAimAwarded(c.awarded);
    PlayerData::setLaserAimDisabledByUser(c.turnedOff);
    PausePanel::TurnOn();
    EXPECT_EQ(layout.laserToggle->activeSelf(), c.shown);
    // A hidden switch's state is not checked, as nobody sees it.
    if (c.shown) {
      EXPECT_EQ(layout.laserToggle->GetComponent<SpriteToggleButton>()->StateNum(), c.turnedOff ? 1 : 0);
    }
    PausePanel::TurnOff();
  }
}

TEST_F(PausePanelInPlayTest, ALaserSwitchWithoutAToggleIsHidden) {
  GameManager& gm = start(GameModeEnum::Classic);
  // These settings would normally show the switch, so hiding it can only come from the missing
  // toggle.
  gm.setOldAimEnabled(false);
  gm.setLaserAimMode(GameManager::LaserAimModes::ON);
  world.Destroy(layout.laserToggle->GetComponent<SpriteToggleButton>());
  layout.laserToggle->SetActive(true);
  // No frame has passed since the toggle was destroyed, so the panel must already treat it as
  // gone.
  layout.panel->setCheckboxValues();
  EXPECT_FALSE(layout.laserToggle->activeSelf());
}

TEST_F(PausePanelInPlayTest, FullAimPathSwitchSetsTheLaunchersAimLine) {
  start(GameModeEnum::Classic);
  const Gun& gun = *playfield().gun;
  layout.panel->showFullAimerPath(true);
  // The full path stops at no distance from the target and allows 100 bounces. Switching back sets
  // one bounce and gaps of one zibbo's height and width, so all four values must be written in
  // both directions.
  EXPECT_EQ(gun.AIMER_DISTANCE_FROM_TARGET, 0.0f);
  EXPECT_EQ(gun.AIMER_NUMBER_OF_BOUNCES_TO_SHOW, 100);
  EXPECT_EQ(gun.AIMER_DISTANCE_OF_AIMER_FROM_WALL, GameConstants::ZIBBO_WIDTH * 100.0f);
  EXPECT_TRUE(gun.AIMER_LASTBOUNCE_GOES_TO_END);
  layout.panel->showFullAimerPath(false);
  EXPECT_EQ(gun.AIMER_NUMBER_OF_BOUNCES_TO_SHOW, 1);
  EXPECT_EQ(gun.AIMER_DISTANCE_FROM_TARGET, GameConstants::ZIBBO_HEIGHT);
  EXPECT_EQ(gun.AIMER_DISTANCE_OF_AIMER_FROM_WALL, GameConstants::ZIBBO_WIDTH);
  EXPECT_FALSE(gun.AIMER_LASTBOUNCE_GOES_TO_END);
}

}  // namespace
}  // namespace zibbo::testing
