// The title screen: the privacy opt-in, the first game of a new player, the menus' slides and
// their input block, the setting buttons, the play choices, resuming a saved game and the
// back key, and the high-score button.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/SpriteAnimator.h"
#include "engine/TextRenderer.h"
#include "frontend/FeedbackForm.h"
#include "frontend/TitleWorld.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/SavedGameDialogPanel.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/scores/GameStateManager.h"
#include "profile/GameInventory.h"
#include "profile/LifeMechanism.h"
#include "store/PlayerPrefsEx.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteToggleButton.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace zibbo {
namespace {

using Btn = TitleManager::Btn;

// Drives the title screen through its manager's own button methods and checks the panels, slides,
// stored settings and game setup that result. A test first writes preferences, remote values or
// the clock, then calls enterTitle, because the scene takes them in as it starts, and then steps
// frames of 1/60 s to let slides and scene loads happen. Preferences, GameSetup and the game load
// count outlive a scene load. Tests that loop over cases therefore rewrite their starting state on
// each pass and compare load counts with the count before the press.
class TitleScreen : public test::TitleWorld {
 protected:
  // Frames to the time `seconds` after now.
  void wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
  // Gives the name of the animation a label is playing, which is how the setting buttons show
  // their value. A missing label or one with no animation gives an empty string, so the comparison
  // fails with a readable message instead of a crash.
  std::string playing(const Ref<SpriteAnimator>& label) {
    const SpriteAnimation* a = label ? label->currentAnimation() : nullptr;
    return a ? a->name : std::string();
  }
  // The key is set before the step so that this frame's update sees it. The calls after it finish
  // the frame in the order the picture test also uses: end of frame, input turned over, then the
  // pump.
  void pressBack() {
    world->input().backPressed = true;
    world->step(1.0f / 60);
    world->endOfFrame();
    world->input().beginFrame();
    pump();
  }
  // Writes the raw keys as plain integers, so a test can store values no enum has, such as mode 9
  // or difficulty 5. In range, 2, 3, 0 reads back as Puzzle, Hard and the Classic set. Only these
  // setup keys are written, with no board, and they must be in place before enterTitle for the
  // start-up check to find them.
  void saveGame(int mode, int difficulty, int set, bool daily = false, int seed = 0) {
    PlayerPrefsEx::SetBool("saveGameValid", true);
    PlayerPrefsEx::SetInt("options.mode", mode);
    PlayerPrefsEx::SetInt("options.difficulty", difficulty);
    PlayerPrefsEx::SetInt("options.zibboSet", set);
    PlayerPrefsEx::SetBool("GameSetup.isGameOfTheday", daily);
    PlayerPrefsEx::SetInt("GameSetup.gameOfTheDaySeed", seed);
  }
  // A missing dialog and a hidden one both read as an empty string, so cases where nothing is
  // offered can be compared with "" like the rest.
  std::string balloon() {
    SavedGameDialogPanel* dialog = SavedGameDialogPanel::ins();
    if (!dialog || !active(dialog->panel)) return "";
    return dialog->SpeechBaloonText->text();
  }
};

// The short variant accepts with the toggle off; the long one refuses until the toggle is on. The
// preferences are reset on each pass because an acceptance would otherwise carry over and hide the
// panel in the next case.
TEST_F(TitleScreen, TheOptInAcceptsAsItsVariantAsks) {
  struct Case {
    bool shortVariant;
    bool toggleOn;
    bool accepted;
  };
  for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
    SCOPED_TRACE(std::string(c.shortVariant ? "short" : "long") + (c.toggleOn ? ", agreed" : ""));
    PlayerPrefsEx::SetBool("acceptedPrivacyPolicy", false);
    PlayerPrefsEx::SetString("lastPrivacyPolicyAcceptedDate", "");
    remote.setActiveValue("ShortAcceptanceTermsOn", c.shortVariant ? "true" : "false");
    // Earlier passes log events too; clearing here makes the count below belong to this case
    // alone.
    analytics.clear();
    enterTitle();
    TitleManager& t = title();
    ASSERT_TRUE(active(t.PrivacyPolicyAndEULAPanel));
    EXPECT_EQ(active(t.ShortPrivacyContainer), c.shortVariant);
    EXPECT_EQ(active(t.LongPrivacyContainer), !c.shortVariant);
    EXPECT_TRUE(GlobalInputBlock::blocked());
    t.PrivacyPolicyToggle->setIsOn(c.toggleOn);
    // Read before the press and compared by ticks below, so the stored date has to be the moment
    // of the press.
    const DateTime pressed = clock.utcNow();
    t.OnPrivacyPolicyPlayButtonPressed();
    // A second press before the panel goes starts nothing twice.
    if (c.accepted) t.OnPrivacyPolicyPlayButtonPressed();
    frames(1);
    EXPECT_EQ(PlayerData::AcceptedPrivacyPolicy(), c.accepted);
    EXPECT_EQ(active(t.PopUpDidNotAgreeToTermsPanel), !c.accepted);
    EXPECT_EQ(GlobalInputBlock::blocked(), !c.accepted);
    // An accepting case has pressed Play twice by now, so a count of 1 also shows that the second
    // press was ignored.
    EXPECT_EQ(analytics.eventCount("screen_panels_and_buttons_prepared"), c.accepted ? 1u : 0u);
    if (c.accepted)
      EXPECT_EQ(PlayerData::LastPrivacyPolicyAcceptedDate().ticks(), pressed.ticks());
    else
      EXPECT_TRUE(PlayerData::LastPrivacyPolicyAcceptedDate().isMin());
    // OK on the refusal closes just that pop-up. The opt-in stays beneath it, so the player can
    // still agree and try again.
    if (!c.accepted) {
      t.OnPopUpDidNotAgreeToTermsOKPressed();
      EXPECT_FALSE(active(t.PopUpDidNotAgreeToTermsPanel));
      EXPECT_TRUE(active(t.PrivacyPolicyAndEULAPanel));
    }
  }
}

// The templates show which argument is which: {0} becomes the terms address and {1} the privacy
// address. "a {1} b" therefore ends up with the privacy link although it uses no {0}.
TEST_F(TitleScreen, TheLongTextsTakeTheTermsAndPrivacyAddressesOrTheirBuiltInText) {
  PlayerPrefsEx::SetBool("acceptedPrivacyPolicy", false);
  remote.setActiveValue("ShortAcceptanceTermsOn", "false");
  remote.setActiveValue("AndroidPrivacyPolicyUrl", "https://p.example/pp");
  remote.setActiveValue("AndroidEulaUrl", "https://p.example/terms");
  remote.setActiveValue("SmallPrintTextAndroid", "a {1} b");
  remote.setActiveValue("AcceptanceTermsTextAndroid", "terms {0}");
  // Three arguments are one too many: the built-in line shows.
  remote.setActiveValue("IfYouDoNotAgreeTextAndroid", "leave {2}");
  enterTitle();
  EXPECT_EQ(title().SmallPrintText->text(), "a https://p.example/pp b");
  EXPECT_EQ(title().AcceptanceTermsText->text(), "terms https://p.example/terms");
  EXPECT_EQ(title().IfYouDoNotAgreeText->text(), RemoteConfigSettings::DEFAULT_IfYouDoNotAgreeTextAndroid);
}

// Accepting the opt-in is what launches the tutorial here, with no menu in between. Its setup is
// fixed at Child difficulty and the New set.
TEST_F(TitleScreen, ANewPlayerGoesStraightIntoTheTutorialOnce) {
  PlayerPrefsEx::SetBool("acceptedPrivacyPolicy", false);
  PlayerData::setStartedTutorial(false);
  enterTitle();
  title().OnPrivacyPolicyPlayButtonPressed();
  // The splash stays up until the play screen replaces the title screen.
  EXPECT_TRUE(active(title().splashLoadingImage));
  frames(1);
  EXPECT_EQ(gameLoads, 1);
  EXPECT_EQ(GameSetup::gameMode, GameModeEnum::Tutorial);
  EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Child);
  EXPECT_EQ(GameSetup::zibboSet, ZibboSet::New);
  EXPECT_FALSE(GameSetup::resume);
  const auto names = analytics.eventNames();
  // Other events may be logged in between, so the two that matter are filtered out first.
  // Comparing whole lists then checks their order and that neither was sent twice.
  std::vector<std::string> order;
  for (const auto& n : names)
    if (n == "tutorial_begin" || n == "new_game") order.push_back(n);
  EXPECT_EQ(order, (std::vector<std::string>{"tutorial_begin", "new_game"}));

  // The next start shows the menu.
  enterTitle();
  // A load asked for in one frame shows up a frame later, as in the first half of the test, so one
  // more frame is run before claiming that no second game started.
  frames(1);
  EXPECT_EQ(gameLoads, 1);
  EXPECT_FALSE(active(title().splashLoadingImage));
  EXPECT_TRUE(active(title().btnAbout));
}

// Times count from the press. High Scores slides out from 0 to 0.4 s and Play from 0.4 to 0.8 s,
// when the input block lifts. Waits that stop a frame or two early, followed by two frames, catch
// a change that comes too soon as well as one that comes too late.
TEST_F(TitleScreen, PlayAndBackSlideTheButtonsOnTheirTimes) {
  enterTitle();
  wait(1.0);
  TitleManager& t = title();
  for (Btn b : {Btn::Play, Btn::Instructions, Btn::HighScores}) EXPECT_NEAR(below(b), 0, 1e-4) << b;
  EXPECT_FALSE(GlobalInputBlock::blocked());

  // 10 units in 0.4 s at 60 frames a second is about 0.42 units a frame. Mid-slide checks allow
  // that much, since a slide may start one frame either side of the press.
  const float frameStep = 10.0f / 0.4f / 60.0f;  // how far a slide goes in one frame
  t.OnPlayButton();
  EXPECT_TRUE(GlobalInputBlock::blocked());
  wait(0.2);
  EXPECT_NEAR(below(Btn::HighScores), 5, frameStep);
  EXPECT_NEAR(below(Btn::Play), 0, 1e-4);
  wait(0.2);
  EXPECT_NEAR(below(Btn::HighScores), 10, frameStep);
  wait(0.2);
  EXPECT_NEAR(below(Btn::Play), 5, frameStep);
  wait(0.2 - 2.0 / 60);
  EXPECT_TRUE(GlobalInputBlock::blocked());
  frames(2);
  EXPECT_FALSE(GlobalInputBlock::blocked());
  EXPECT_NEAR(below(Btn::Play), 10, frameStep);
  // Back comes in 1.0 s after the play menu starts, for 0.4 s: at rest at 2.2 s.
  wait(1.4 - 2.0 / 60);
  EXPECT_GT(below(Btn::PlayBack), 0.1f);
  frames(2);
  EXPECT_NEAR(below(Btn::PlayBack), 0, 1e-4);
  EXPECT_TRUE(t.panelPlay->gameObject().activeSelf());

  // The way back takes 1.6 s: the play menu leaves for 0.8 s, then the main buttons come in for
  // 0.8 s. Input is free again as soon as the main menu starts to return, while its buttons are
  // still moving.
  t.OnButtonPlayBack();
  EXPECT_TRUE(GlobalInputBlock::blocked());
  wait(0.8 - 1.0 / 60);
  EXPECT_FALSE(active(t.btnAbout));
  frames(2);
  EXPECT_TRUE(active(t.btnAbout));
  EXPECT_FALSE(GlobalInputBlock::blocked());
  wait(0.8 - 3.0 / 60);
  EXPECT_GT(below(Btn::HighScores), 0.1f);
  frames(2);
  for (Btn b : {Btn::Play, Btn::Instructions, Btn::HighScores}) EXPECT_NEAR(below(b), 0, 1e-4) << b;
}

// The stored control value 7 is outside the enum and reads as TAP_AND_DRAG. The labels are
// compared by animation name, so the spelling and capitals must match the clips.
TEST_F(TitleScreen, SettingButtonsCycleTheirValuesAndLabels) {
  PlayerData::setDifficulty(DifficultyEnum::Child);
  PlayerData::setZibboSet(ZibboSet::Classic);
  PlayerPrefsEx::SetInt("controls", 7);
  enterTitle();
  TitleManager& t = title();
  EXPECT_EQ(playing(t.labelDifficulty), "child");
  EXPECT_EQ(playing(t.labelZibboSet), "Classic");
  EXPECT_EQ(PlayerData::controlScheme(), Controls::TAP_AND_DRAG);
  EXPECT_EQ(playing(t.labelControls), "AimThenFire");
  // Five presses from Child pass through the other four values and wrap round to Child, so the
  // list covers the whole cycle.
  for (const char* next : {"easy", "medium", "hard", "evil", "child"}) {
    t.OnButtonDifficulty();
    EXPECT_EQ(playing(t.labelDifficulty), next);
  }
  EXPECT_EQ(PlayerData::difficulty(), DifficultyEnum::Child);
  t.OnButtonZibboSet();
  EXPECT_EQ(playing(t.labelZibboSet), "New");
  EXPECT_EQ(PlayerData::zibboSet(), ZibboSet::New);
  t.OnButtonControls();
  EXPECT_EQ(PlayerData::controlScheme(), Controls::ONE_TAP);
  EXPECT_EQ(playing(t.labelControls), "AimAndFire");
  t.OnButtonControls();
  EXPECT_EQ(PlayerData::controlScheme(), Controls::TAP_AND_DRAG);
}

TEST_F(TitleScreen, ModeButtonsSetUpTheGameWithoutSpendingALife) {
  struct Case {
    void (TitleManager::*press)();
    GameModeEnum mode;
  };
  for (const Case c : {Case{&TitleManager::OnButtonPlayClassic, GameModeEnum::Classic},
                       Case{&TitleManager::OnButtonPlayTimeAttack, GameModeEnum::TimeAttack},
                       Case{&TitleManager::OnButtonPlayPuzzle, GameModeEnum::Puzzle},
                       Case{&TitleManager::OnButtonPlayStory, GameModeEnum::Story}}) {
    SCOPED_TRACE(std::string(enumName(c.mode)));
    PlayerData::setDifficulty(DifficultyEnum::Hard);
    PlayerData::setZibboSet(ZibboSet::Classic);
    // Fills the shared setup with values unlike the expected ones, and the seed with 99 below, so
    // a field the button forgets to set shows up as a leftover.
    GameSetup::SetupNewGame(GameModeEnum::Tutorial, DifficultyEnum::Easy, ZibboSet::New, true, 3, 3, 3);
    GameSetup::seed = 99;
    enterTitle();
    // Lives are read after the title has started and just before the press, so the comparison
    // covers the press and the load alone.
    const int lives = PlayerData::NumberOfLives();
    const int loads = gameLoads;
    (title().*c.press)();
    EXPECT_FALSE(title().buttonPlayBack->gameObject().activeSelf());
    EXPECT_TRUE(GlobalInputBlock::blocked());
    frames(1);
    EXPECT_EQ(gameLoads, loads + 1);
    EXPECT_EQ(GameSetup::gameMode, c.mode);
    EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Hard);
    EXPECT_EQ(GameSetup::startDifficulty, DifficultyEnum::Hard);
    EXPECT_EQ(GameSetup::zibboSet, ZibboSet::Classic);
    EXPECT_FALSE(GameSetup::resume);
    EXPECT_FALSE(GameSetup::isGameOfTheday);
    EXPECT_EQ(GameSetup::seed, 0u);
    EXPECT_EQ(GameSetup::numOfBombsToAdd + GameSetup::numOfWildCardsToAdd + GameSetup::numOfRowbuildersToAdd, 0);
    EXPECT_EQ(PlayerData::NumberOfLives(), lives);
  }
}

// Evil is stored to show that the daily game ignores the player's own difficulty. Noon UTC falls
// on the same date in Eastern time, and the seed is that date written as a number: 2026, 03, 15
// gives 20260315. The double press must load one game.
TEST_F(TitleScreen, TheDailyGameIsClassicAtMediumSeededByTheEasternDateAndStartsOnce) {
  clock.setUtcNow(DateTime::fromParts(2026, 3, 15, 12, 0, 0, 0, DateTimeKind::Utc));
  PlayerData::setDifficulty(DifficultyEnum::Evil);
  enterTitle();
  title().OnButtonPlayGameOfTheDay();
  title().OnButtonPlayGameOfTheDay();
  frames(1);
  EXPECT_EQ(gameLoads, 1);
  EXPECT_EQ(GameSetup::gameMode, GameModeEnum::Classic);
  EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Medium);
  EXPECT_TRUE(GameSetup::isGameOfTheday);
  EXPECT_EQ(GameSetup::gameOfTheDaySeed, 20260315u);
  EXPECT_EQ(GameSetup::seed, 20260315u);
  EXPECT_EQ(PlayerData::LastGameOfTheDayDateID(), "20260315");
}

TEST_F(TitleScreen, ASavedGameIsOfferedInTheWordsOfItsMode) {
  struct Case {
    const char* name;
    std::optional<int> mode;  // none: no saved game
    int difficulty;
    bool daily;
    int seed;
    bool offered;
    std::string words;
  };
  // With the clock at noon UTC on 15 March 2026, seed 20260315 is today's daily game and 20260314
  // is out of date. The daily flag wins over the mode in the wording: mode 0 is otherwise worded
  // as a Classic game with its difficulty.
  const std::vector<Case> cases{
      {"nothing saved", std::nullopt, 0, false, 0, false, ""},
      {"yesterday's daily game", 0, 2, true, 20260314, false, ""},
      {"today's daily game", 0, 2, true, 20260315, true, "Resume your last <b>game of the day</b>?"},
      {"story", 3, 1, false, 0, true, "Resume your <b>STORY</b> game?"},
      {"story quest", 5, 1, false, 0, true, "Resume your <b>STORY</b> game?"},
      {"tutorial", 4, 1, false, 0, true, "Resume learning the <b>ZIBBO Basics</b>?"},
      {"classic", 0, 2, false, 0, true, "Resume your <b>Medium</b> difficulty, <b>Classic</b> game?"},
      {"no such mode", 9, 2, false, 0, false, ""},
      {"no such difficulty", 0, 5, false, 0, false, ""},
  };
  clock.setUtcNow(DateTime::fromParts(2026, 3, 15, 12, 0, 0, 0, DateTimeKind::Utc));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.mode)
      saveGame(*c.mode, c.difficulty, 1, c.daily, c.seed);
    else
      PlayerPrefsEx::SetBool("saveGameValid", false);
    // Set again for every case, so that no case depends on what the previous dialog did to the
    // flag.
    PlayerData::setShowPopupSaveGameDialog(true);
    enterTitle();
    EXPECT_EQ(title().buttonResume->gameObject().activeSelf(), c.offered);
    EXPECT_EQ(balloon(), c.words);
    // Start-up does more than hide a game it cannot offer: it also marks the save invalid, so an
    // expired daily game or an unknown mode is not offered again later.
    EXPECT_EQ(PlayerPrefsEx::GetBool("saveGameValid"), c.offered);
  }
}

TEST_F(TitleScreen, TheQuestionResumesTheSavedGameOrLeavesItValid) {
  saveGame(2, 3, 0);
  PlayerData::setShowPopupSaveGameDialog(true);
  enterTitle();
  SavedGameDialogPanel* dialog = SavedGameDialogPanel::ins();
  ASSERT_NE(dialog, nullptr);
  dialog->OnButtonQuit();
  EXPECT_FALSE(active(dialog->panel));
  EXPECT_TRUE(PlayerPrefsEx::GetBool("saveGameValid"));
  EXPECT_EQ(gameLoads, 0);

  // A value outside its range reads as no game to word.
  PlayerPrefsEx::SetInt("options.zibboSet", 2);
  // Opening the dialog directly words the save without running the title's start-up again, so the
  // bad set leads to the general question. The set goes back to 0 afterwards because the resumes
  // below need a readable save.
  SavedGameDialogPanel::TurnOn();
  EXPECT_EQ(dialog->SpeechBaloonText->text(), "Resume last game?");
  PlayerPrefsEx::SetInt("options.zibboSet", 0);

  // The first pass answers the question opened above, the second uses the menu's button, and both
  // must give the same setup.
  for (bool fromTheMenu : {false, true}) {
    SCOPED_TRACE(fromTheMenu ? "the Resume button" : "the question");
    // Replaces the setup with another mode, difficulty and set and one of each extra, so the
    // values checked below can only have come from the saved keys, and the bombs must drop from 1
    // to 0.
    GameSetup::SetupNewGame(GameModeEnum::Classic, DifficultyEnum::Easy, ZibboSet::New, false, 1, 1, 1);
    const int loads = gameLoads;
    if (fromTheMenu)
      title().OnButtonResume();
    else
      SavedGameDialogPanel::ins()->OnButtonResume();
    frames(1);
    EXPECT_EQ(gameLoads, loads + 1);
    EXPECT_EQ(GameSetup::gameMode, GameModeEnum::Puzzle);
    EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Hard);
    EXPECT_EQ(GameSetup::zibboSet, ZibboSet::Classic);
    EXPECT_TRUE(GameSetup::resume);
    EXPECT_EQ(GameSetup::numOfBombsToAdd, 0);
    if (!fromTheMenu) enterTitle();
  }
}

// The main menu case comes last because its quit request stays on the world, which all the cases
// share, and nothing in the loop takes it back.
TEST_F(TitleScreen, TheBackKeyClosesTheOpenPanelFirstAndOtherwiseTheApp) {
  struct Case {
    const char* name;
    void (TitleManager::*open)();
    bool quits;
  };
  for (const Case c :
       {Case{"about", &TitleManager::OnAboutButton, false}, Case{"play menu", &TitleManager::OnPlayButton, false},
        Case{"daily game", nullptr, false}, Case{"instructions", &TitleManager::OnInstructionsButton, false},
        Case{"main menu", nullptr, true}}) {
    SCOPED_TRACE(c.name);
    enterTitle();
    wait(1.0);
    TitleManager& t = title();
    const bool daily = std::string(c.name) == "daily game";
    if (c.open) (t.*c.open)();
    // The daily panel opens from the play menu, so it takes two presses, with 2 s between them for
    // the play menu to slide in.
    if (daily) {
      t.OnPlayButton();
      wait(2.0);
      t.OnGameOfTheDayButton();
    }
    wait(1.0);
    pressBack();
    EXPECT_EQ(world->quitRequested(), c.quits);
    const std::string name = c.name;
    if (name == "about" || name == "play menu") {
      wait(2.0);
      EXPECT_TRUE(active(t.btnAbout));
      EXPECT_FALSE(active(t.aboutPanel));
      EXPECT_FALSE(t.panelPlay->gameObject().activeSelf());
    } else if (daily) {
      // From the daily panel, back goes up one level to the play menu, not to the main menu; the
      // Classic button at rest shows that its slide has finished.
      EXPECT_FALSE(active(t.gameOfTheDayPanel));
      wait(2.0);
      EXPECT_TRUE(t.panelPlay->gameObject().activeSelf());
      EXPECT_NEAR(below(Btn::Classic), 0, 1e-4);
    } else if (name == "instructions") {
      // The pages take the key and close; the main menu comes back.
      EXPECT_FALSE(active(t.InstructionsPanel));
      wait(2.0);
      EXPECT_TRUE(active(t.btnAbout));
    }
  }
}

TEST_F(TitleScreen, TheFrameShowsCoinsAndSoundStatesAndOpensItsLinks) {
  GameInventory::giveCurrency(120);
  enterTitle();
  TitleManager& t = title();
  // The fixture's profile has the music off and the sound on.
  EXPECT_EQ(t.music->StateName(), "Off");
  EXPECT_EQ(t.sfx->StateName(), "On");
  EXPECT_EQ(t.creditLabel->text(), "120");
  // No frame runs between the gift and the check, so the label has to follow the balance at once:
  // 120 + 5 = 125.
  GameInventory::giveCurrency(5);
  EXPECT_EQ(t.creditLabel->text(), "125");

  // Emptied first so that the list holds just these two links, in the order they were pressed.
  opener.clearOpened();
  t.OnContactUsButton();
  t.OnOpenPrivacyPolicyButton();
  EXPECT_EQ(opener.opened(),
            (std::vector<std::string>{FeedbackForm::Address(), "https://www.zibbo.example.com/privacyPolicy"}));
}

TEST_F(TitleScreen, TheDailyPanelAsksForTodaysScoresWhenItOpens) {
  GameStateManager::SocialID = "p1";
  // At 03:00 UTC on the 15th it is still the evening of the 14th in Eastern time, so a date taken
  // from UTC would fail the last check.
  clock.setUtcNow(DateTime::fromParts(2026, 3, 15, 3, 0, 0, 0, DateTimeKind::Utc));
  enterTitle();
  title().OnPlayButton();
  wait(2.0);
  EXPECT_TRUE(title().gameOfTheDayButtonHolder->activeSelf());
  // Still empty with the play menu open: the scores are asked for when the daily panel opens, not
  // when its button appears.
  EXPECT_EQ(GameStateManager::CurrentGotdLeadeboardDate, "");
  title().OnGameOfTheDayButton();
  EXPECT_FALSE(title().gameOfTheDayButtonHolder->activeSelf());
  wait(1.0);
  EXPECT_TRUE(active(title().gameOfTheDayPanel));
  // Eastern time is five hours behind UTC.
  EXPECT_EQ(GameStateManager::CurrentGotdLeadeboardDate, "20260314");
}

// The unregistered pass must run first, since the scene stays registered with the world once
// added.
TEST_F(TitleScreen, HighScoresLoadsItsSceneOrBringsTheMenuBack) {
  for (bool registered : {false, true}) {
    SCOPED_TRACE(registered ? "registered" : "not registered");
    int loads = 0;
    if (registered) world->registerScene("Highscores", [&loads](Scene&) { ++loads; });
    enterTitle();
    wait(1.0);
    title().OnHighscoresButton();
    EXPECT_TRUE(GlobalInputBlock::blocked());
    wait(0.9);
    EXPECT_EQ(loads, registered ? 1 : 0);
    // With no scene to go to, the menu has to return and the input block has to lift, or the
    // player would be left with no buttons to press.
    if (!registered) {
      EXPECT_FALSE(GlobalInputBlock::blocked());
      EXPECT_TRUE(active(title().btnAbout));
    }
  }
}

}  // namespace
}  // namespace zibbo
