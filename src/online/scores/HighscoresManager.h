#pragma once
// The high-score screen, on the scene "Highscores": the three best scores and names of every
// difficulty for one mode at a time, chosen with three tabs (Classic, Time Attack, Puzzle),
// a reset of every table behind a confirmation with the mascot, and Done back to the menus.
#include <array>
#include <cstdint>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;
class SlidingPanel;
class SpriteToggleButton;

class HighscoresManager : public Component {
 public:
  static constexpr const char* kScorePanelName = "Highscore Panel";
  static constexpr const char* kAreYouSurePanelName = "are you sure panel";
  static constexpr const char* kButtonDoneName = "button done";
  static constexpr const char* kButtonResetName = "button reset";
  static constexpr float kFocusedDepth = -1.0f;
  static constexpr float kResetTweenSeconds = 2.5f;

  // The object of a difficulty's row: "medium 2" is Medium's second best.
  static std::string rowObjectName(DifficultyEnum difficulty, int row);

  void OnButtonClassic();
  void OnButtonTimeAttack();
  void OnButtonPuzzle();
  void OnButtonDone();
  void OnButtonReset();
  void OnButtonResetYes();
  void OnButtonResetNo();

  // A tab's depth: lower draws in front.
  float depth(GameModeEnum tab) const;

  void Start() override;
  void Update() override;

  // Indexed by mode: Classic, TimeAttack, Puzzle.
  std::array<Ref<SpriteToggleButton>, 3> buttons{};
  std::array<float, 3> naturalPositions{1.0f, 3.0f, 2.0f};
  Ref<SlidingPanel> panelScores;
  Ref<SlidingPanel> panelAreYouSure;
  Ref<GameObject> buttonResetYes, buttonResetNo;
  Ref<GameObject> spriteTobb, spriteAreYouSureBallon;
  GameModeEnum currentTab = GameModeEnum::Classic;

 private:
  void tabButton(GameModeEnum tab);
  void focus(GameModeEnum tab);
  void unfocus(GameModeEnum tab);
  void setDepth(GameModeEnum tab, float depth);
  void showScores(GameModeEnum mode);
  void trackTab(GameModeEnum mode);
  void closeConfirmation();

  std::array<float, 3> depths_{1.0f, 3.0f, 2.0f};
  bool leaving_ = false;
};

}  // namespace zibbo
