#pragma once
// The popup that offers more lives: refill them all for coins, watch a video for one, or
// dismiss it (which points the player at the other Zibbo games). With full lives, or during an
// unlimited period, it stays closed and says why.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;
class MainController;
class TextRenderer;
class UiButton;
class bonusCongrats;

class OutOfLifePopup : public Component {
 public:
  static constexpr const char* kObjectName = "out of life popup";
  // The more-games message's title: the game family's web site.
  static constexpr const char* kMoreGamesTitle = "Zibbo Games";

  void ShowOutOfLifePopup();
  bool showRewardedVideoButton() const;
  void RefillLives();
  void OnRewardedVideoButtonClick();
  void DismissPopup();

  // Binds the buttons, the first time the popup shows.
  void Awake() override;

  // The popup laid out under a UI parent, hidden, every field but the menu's own set.
  static OutOfLifePopup& Create(GameObject& uiParent);

  Ref<GameObject> PopupContainer;
  Ref<UiButton> RefillButton, DismissButton, RewardedVideoButton;
  // Shows the refill's price.
  Ref<TextRenderer> RefillPriceText;
  Ref<MainController> mainController;
  Ref<zibbo::bonusCongrats> bonusCongrats;

 private:
  void close();
};

}  // namespace zibbo
