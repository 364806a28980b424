/*
 * Opens and closes the pause overlay and applies its switches. TurnOn and TurnOff reach the live
 * panel through a static handle and clear the static action, which Resume and Quit then set for
 * whoever polls it. The other buttons act at once: they change the audio or the profile, then read
 * the resulting value back to draw the switch or label. The component sits on a parent object that
 * stays active, and just the child panel is shown or hidden. The game manager and gun are looked
 * up at each use, so they may be absent.
 */
#include "gameplay/screen/PausePanel.h"

#include <optional>

#include "core/Enums.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/screen/GameManager.h"
#include "online/AnalyticsComponent.h"
#include "profile/PlayerData.h"
#include "store/PlayerPrefsEx.h"
#include "ui/SpriteToggleButton.h"

namespace zibbo {

Ref<PausePanel> PausePanel::ins_;
PausePanel::Action PausePanel::action = PausePanel::Action::NotSet;

namespace {

const ResetHooks::Registrar reset("PausePanel", [] { PausePanel::action = PausePanel::Action::NotSet; });

// The scheme as saved; none when the saved value names no scheme. A missing value becomes the
// default, which the profile stores on first read.
std::optional<Controls> storedScheme() {
  if (!PlayerPrefsEx::HasKey(PlayerData::KEY_CONTROLS)) return PlayerData::controlScheme();
  return enumFromInt<Controls>(PlayerPrefsEx::GetInt(PlayerData::KEY_CONTROLS));
}

// A component found at the path replaces whatever the layout had set. When nothing is found the
// existing handle is kept, and the warning is logged only if that handle is empty too.
template <typename T>
void findUnder(GameObject& panel, std::string_view path, Ref<T>& into) {
  GameObject* object = panel.Find(path);
  if (T* found = object ? object->GetComponent<T>() : nullptr) {
    into = found;
    return;
  }
  if (!into) log::warning("PausePanel: nothing usable at \"" + panel.name() + "/" + std::string(path) + "\"");
}

// The toggle buttons count the other way round from a bool: state 0 shows on and state 1 shows
// off.
int switchState(bool on) { return on ? 0 : 1; }

}  // namespace

// Opening and closing --------------------------------------------------------------------------

void PausePanel::TurnOn() {
  if (PausePanel* panel = ins()) {
    panel->open();
    return;
  }
  log::warning("PausePanel: no pause panel to open");
  // Cleared even without a panel, so a Resume or Quit left from the previous pause is not taken
  // for a new answer.
  action = Action::NotSet;
}

void PausePanel::TurnOff() {
  if (PausePanel* panel = ins()) panel->close();
  action = Action::NotSet;
}

void PausePanel::open() {
  if (GameObject* panel = panelPause.get()) panel->SetActive(true);
  TweenManager& tweens = world().tweens();
  // A panel opened again while it still grows starts over.
  for (const Ref<GameObject>* grown : {&spriteTobb, &goButtonYes, &goButtonNo, &goBallon})
    if (GameObject* o = grown->get()) {
      // Cancelled before the scale is zeroed; a tween still running would keep writing its own
      // scale and fight the new one.
      tweens.cancelAll(*o);
      o->transform().setLocalScale(0.0f);
    }
  auto grow = [&tweens](const Ref<GameObject>& object, float delay) {
    if (GameObject* o = object.get()) tweens.scale(*o, 1.0f, BUTTON_GROW_TIME, Ease::OutElastic, delay);
  };
  // The buttons follow spriteTobb one after the other: it starts at once, Yes 0.3 later and No 0.4
  // later.
  grow(goButtonYes, YES_BUTTON_DELAY);
  grow(goButtonNo, NO_BUTTON_DELAY);
  grow(spriteTobb, 0.0f);
  action = Action::NotSet;
  if (TextRenderer* label = labelMusicPlaying.get()) label->setText(AudioManager::GetCurrentTrackName());
  // The switches are redrawn at each opening, because the settings may have changed while the
  // panel was hidden.
  showSoundSwitches();
  // The component stays enabled while the panel comes and goes, and the award can come in play.
  setCheckboxValues();
}

void PausePanel::close() {
  if (GameObject* panel = panelPause.get()) panel->SetActive(false);
}

// Lifecycle ----------------------------------------------------------------------------------

void PausePanel::Awake() {
  ins_ = this;
  // A panel set by the layout wins; the search by name is only the fallback.
  if (!panelPause) panelPause = gameObject().Find(PANEL_NAME);
}

void PausePanel::OnEnable() { setCheckboxValues(); }

void PausePanel::Start() {
  findChildren();
  SetControlsLabel();
  setCheckboxValues();
  // Start ends with the panel hidden, so a TurnOn that comes before Start has run is undone here.
  close();
}

void PausePanel::findChildren() {
  GameObject* panel = panelPause.get();
  if (!panel) {
    log::warning("PausePanel: no \"" + std::string(PANEL_NAME) + "\" under " + gameObject().name());
    return;
  }
  findUnder(*panel, MUSIC_BUTTON_PATH, buttonMusicOnOff);
  findUnder(*panel, SOUND_BUTTON_PATH, buttonSoundOnOff);
  findUnder(*panel, MUSIC_LABEL_PATH, labelMusicPlaying);
  findUnder(*panel, CONTROLS_TEXT_PATH, ControlsText);
}

// Buttons ------------------------------------------------------------------------------------

void PausePanel::OnButtonResume() {
  AudioManager::PlayButtonClick();
  action = Action::Resume;
}

void PausePanel::OnButtonQuit() {
  AudioManager::PlayButtonClick();
  action = Action::Quit;
}

void PausePanel::OnButtonMusic() {
  AudioManager::PlayButtonClick();
  AudioManager::ToggleMusic();
  // Reads the profile after the toggle, so the switch shows the setting that actually resulted.
  if (SpriteToggleButton* button = buttonMusicOnOff.get())
    button->SetToggleState(switchState(PlayerData::musicActive()));
}

void PausePanel::OnButtonSound() {
  AudioManager::PlayButtonClick();
  AudioManager::ToggleSFX();
  const bool soundOn = PlayerData::sfxActive();
  if (SpriteToggleButton* button = buttonSoundOnOff.get()) button->SetToggleState(switchState(soundOn));

  // The danger bar only starts its warning loop when its level changes, so the switch does it.
  const Gun* gun = getGun();
  // Without a playfield there is no danger bar, and the switch alone has changed.
  if (!gun) return;
  const auto warning = AudioManager::clip(&AudioManager::redPlasmaWarn);
  if (soundOn) {
    // mEnergyWarning is tested first, so when both flags are set the loop plays at 0.25 and not at
    // the flashing level's 1.0.
    if (gun->mEnergyWarning)
      AudioClipExtension::PlayLoop(warning, WARNING_LOOP_VOLUME, false);
    else if (gun->mEnergyFlashing)
      AudioClipExtension::PlayLoop(warning, FLASHING_LOOP_VOLUME, false);
  } else if (gun->mEnergyWarning || gun->mEnergyFlashing) {
    // The loop is stopped only if the gun is in one of the two alarm states, the same states that
    // start it above.
    AudioClipExtension::StopLoop(warning);
  }
}

void PausePanel::OnButtonNextTrack() {
  AudioManager::PlayButtonClick();
  AudioManager::NextTrack();
  if (TextRenderer* label = labelMusicPlaying.get()) label->setText(AudioManager::GetCurrentTrackName());
}

void PausePanel::OnButtonPreviousTrack() {
  AudioManager::PlayButtonClick();
  AudioManager::PreviousTrack();
  if (TextRenderer* label = labelMusicPlaying.get()) label->setText(AudioManager::GetCurrentTrackName());
}

void PausePanel::OnButtonInstructions() { AnalyticsComponent::TrackScreen(INSTRUCTIONS_SCREEN); }

void PausePanel::OnButtonControls() {
  GameManager* manager = getGameManager();
  // Without a game manager the press is dropped whole: no click, and no saved change that the
  // running game would not follow.
  if (!manager) return;
  AudioManager::PlayButtonClick();
  // Swaps the two schemes: ONE_TAP becomes TAP_AND_DRAG and the next press turns it back. A saved
  // number that names no scheme, or a scheme other than these two, is left as it is.
  if (const auto scheme = storedScheme()) {
    if (*scheme == Controls::ONE_TAP)
      PlayerData::setControlScheme(Controls::TAP_AND_DRAG);
    else if (*scheme == Controls::TAP_AND_DRAG)
      PlayerData::setControlScheme(Controls::ONE_TAP);
  }
  // Passes on the profile's value whether or not it changed, so the running game and the profile
  // agree.
  manager->setControls(PlayerData::controlScheme());
  SetControlsLabel();
}

// The profile stores the opposite sense, that the player switched the aim line off, hence the
// negation.
void PausePanel::OnAimerOn(bool aimerOn) { PlayerData::setLaserAimDisabledByUser(!aimerOn); }

void PausePanel::showFullAimerPath(bool showFullPath) {
  if (Gun* gun = getGun()) gun->setFullAimPath(showFullPath);
}

// Switch states ------------------------------------------------------------------------------

void PausePanel::showSoundSwitches() {
  if (SpriteToggleButton* music = buttonMusicOnOff.get()) music->SetToggleState(switchState(PlayerData::musicActive()));
  if (SpriteToggleButton* sound = buttonSoundOnOff.get()) sound->SetToggleState(switchState(PlayerData::sfxActive()));
}

void PausePanel::setCheckboxValues() {
  GameObject* container = laserToggleContainer.get();
  if (!container) return;
  const GameManager* manager = getGameManager();
  SpriteToggleButton* toggle = container->GetComponent<SpriteToggleButton>();
  // The switch appears only when there is a manager, it has the laser aim enabled and the toggle
  // component exists. If one is missing the container is hidden.
  if (manager && manager->LaserAimEnabled() && toggle) {
    container->SetActive(true);
    // Two inversions meet here: a disabled flag of false means the aim line is on, which
    // switchState turns into state 0.
    toggle->SetToggleState(switchState(!PlayerData::LaserAimDisabledByUser()));
  } else {
    container->SetActive(false);
  }
}

void PausePanel::SetControlsLabel() {
  TextRenderer* text = ControlsText.get();
  if (!text) return;
  // Stays empty for a scheme that has no text, which blanks the label instead of leaving the
  // previous scheme's words.
  std::string_view label;
  if (const auto scheme = storedScheme()) {
    if (*scheme == Controls::ONE_TAP)
      label = CONTROLS_TEXT_ONE_TAP;
    else if (*scheme == Controls::TAP_AND_DRAG)
      label = CONTROLS_TEXT_TAP_AND_DRAG;
  }
  text->setText(std::string(label));
}

// The controller -----------------------------------------------------------------------------

GameManager* PausePanel::getGameManager() {
  const World* world = World::current();
  const GameObject* object = world ? world->Find(GAME_MANAGER_OBJECT) : nullptr;
  return object ? object->GetComponent<GameManager>() : nullptr;
}

// Uses the first playfield only. The list may be empty and its first entry or that entry's gun may
// be unset; each case gives null.
Gun* PausePanel::getGun() {
  GameManager* manager = getGameManager();
  if (!manager || manager->gameplayManagerArray.empty()) return nullptr;
  const auto& playfield = manager->gameplayManagerArray.front();
  return playfield ? playfield->gun.get() : nullptr;
}

}  // namespace zibbo
