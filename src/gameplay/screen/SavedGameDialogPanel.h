#pragma once
// The title screen's resume question: Tobb asks, in a speech balloon worded from the saved
// game, whether to go on with it. Resume sets the saved game up and loads the play screen; the
// other button only hides the question, and the saved game stays valid.
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;
class UiText;

class SavedGameDialogPanel : public Component {
 public:
  enum class Action { Resume = 0, Quit = 1, NotSet = 2 };

  static constexpr std::string_view kObjectName = "saved game dialog panel";
  static constexpr std::string_view BALOON_TEXT_GAME_OF_THE_DAY = "Resume your last <b>game of the day</b>?";
  static constexpr std::string_view BALOON_TEXT_STORY = "Resume your <b>STORY</b> game?";
  static constexpr std::string_view BALOON_TEXT_TUTORIAL = "Resume learning the <b>ZIBBO Basics</b>?";
  static constexpr std::string_view BALOON_TEXT_FORMAT = "Resume your <b>{0}</b> difficulty, <b>{1}</b> game?";
  static constexpr std::string_view BALOON_TEXT_DEFAULT = "Resume last game?";

  // The saved game's mode, difficulty and piece set, when all three are values a game can be
  // set up with ("options.mode" 0 to 5, "options.difficulty" 0 to 4, "options.zibboSet" 0 or 1).
  struct SavedOptions {
    GameModeEnum mode;
    DifficultyEnum difficulty;
    ZibboSet zibboSet;
  };
  static std::optional<SavedOptions> SavedGameOptions();
  // The balloon's words for the saved game.
  static std::string BalloonText();

  static inline Action action = Action::NotSet;
  static SavedGameDialogPanel* ins();

  Ref<GameObject> panel;
  Ref<UiText> SpeechBaloonText;
  Ref<GameObject> spriteTobb, goBallon, goButtonYes, goButtonNo;

  static void TurnOn();
  static void TurnOff();
  void OnButtonResume();
  void OnButtonQuit();

  // Registers itself, finds its panel by name and hides it.
  void Awake() override;
  void OnDestroy() override;

  // The panel "saved game dialog panel" over a retained-mode UI parent, with this component.
  static SavedGameDialogPanel& Create(GameObject& uiParent);
};

}  // namespace zibbo
