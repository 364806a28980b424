#pragma once
// The sliding menu's Arcade page: Time Attack and Classic, each open once the story quest has
// passed its level, and the local high scores.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class ArcadePlayPopup;
class GameObject;
class MainController;
class RectTransform;
class UiButton;
class bonusCongrats;

class ArcadePanel : public Component {
 public:
  static constexpr const char* kHighscoresScene = "Highscores";

  static bool ClassicIsLocked();
  static bool TimeAttackIsLocked();

  void Start() override;
  // The lock marks follow the unlocks, which the Home page makes as the scene starts.
  void LateUpdate() override;
  void OnTimeAttackButton();
  void OnClassicButton();
  void OnHighScoresButton();

  static ArcadePanel& Create(RectTransform& page);

  Ref<UiButton> TimeAttackPlayButton, ClassicPlayButton, HighScoresButton;
  Ref<zibbo::ArcadePlayPopup> ArcadePlayPopup;
  Ref<MainController> mainController;
  Ref<zibbo::bonusCongrats> bonusCongrats;
  Ref<GameObject> TimeAttackLock, ClassicLock;
};

}  // namespace zibbo
