#pragma once
// The pause overlay: Resume and Quit, the music and sound switches, the music track, the aiming
// scheme and the laser aim line's switch. It only records the player's choice; the play
// screen's frame step acts on it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameManager;
class GameObject;
class Gun;
class SpriteToggleButton;
class TextRenderer;

class PausePanel : public Component {
 public:
  enum class Action { Resume = 0, Quit = 1, NotSet = 2 };

  static constexpr std::string_view CONTROLS_TEXT_ONE_TAP = "A<size=50>IM </size> & F<size=50>IRE</size>";
  static constexpr std::string_view CONTROLS_TEXT_TAP_AND_DRAG =
      "A<size=50>IM </size>T<size=50>HEN</size> F<size=50>IRE</size>";
  static constexpr float BUTTON_GROW_TIME = 2.5f;
  static constexpr float YES_BUTTON_DELAY = 0.3f;
  static constexpr float NO_BUTTON_DELAY = 0.4f;
  // Warning-loop volumes of the danger bar's two alarm levels.
  static constexpr float WARNING_LOOP_VOLUME = 0.25f;
  static constexpr float FLASHING_LOOP_VOLUME = 1.0f;

  static constexpr std::string_view PANEL_NAME = "pause panel";
  static constexpr std::string_view MUSIC_BUTTON_PATH = "options/button music";
  static constexpr std::string_view SOUND_BUTTON_PATH = "options/button sfx";
  static constexpr std::string_view MUSIC_LABEL_PATH = "options/button change music/label game music";
  static constexpr std::string_view CONTROLS_TEXT_PATH = "options/button controls/button controls text";
  static constexpr std::string_view GAME_MANAGER_OBJECT = "Game Manager";
  static constexpr std::string_view INSTRUCTIONS_SCREEN = "game/instructions";

  static PausePanel* ins() { return ins_.get(); }
  static Action action;

  static void TurnOn();
  static void TurnOff();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // The panel's buttons and switches.
  void OnButtonResume();
  void OnButtonQuit();
  void OnButtonMusic();
  void OnButtonSound();
  void OnButtonNextTrack();
  void OnButtonPreviousTrack();
  void OnButtonInstructions();
  void OnButtonControls();
  void OnAimerOn(bool aimerOn);
  void showFullAimerPath(bool showFullPath);
  void setCheckboxValues();
  void SetControlsLabel();

  static GameManager* getGameManager();
  static Gun* getGun();

  // Set by the layout ("pause panel" is found under the panel's object when unset); the four
  // children under "pause panel" are found at start.
  Ref<GameObject> panelPause;
  Ref<SpriteToggleButton> buttonMusicOnOff;
  Ref<SpriteToggleButton> buttonSoundOnOff;
  Ref<TextRenderer> labelMusicPlaying;
  Ref<TextRenderer> ControlsText;
  Ref<GameObject> laserToggleContainer;
  Ref<GameObject> spriteTobb;
  Ref<GameObject> goBallon;
  Ref<GameObject> goButtonYes;
  Ref<GameObject> goButtonNo;

 private:
  void open();
  void close();
  void findChildren();
  void showSoundSwitches();
  static Ref<PausePanel> ins_;
};

}  // namespace zibbo
