#pragma once
// The lives counter of the menus' top bar: the number of lives, a heart (a golden one during an
// unlimited period, which hides the number) and the time to the next life or to the period's
// end. Its plus button and the bar itself open the out-of-lives popup.
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"

namespace zibbo {

class GameObject;
class OutOfLifePopup;
class TextRenderer;
class UiButton;
class UiImage;

class LifeBar : public Component {
 public:
  static constexpr float kFontSize = 30;
  static constexpr float kHourFontSize = 25;

  void onLifeTypeChanged(bool unlimited);
  void onPlusButtonPressed();
  void onLifeBarButtonPressed();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The bar laid out under a UI parent at its full size, every field but the popup set.
  static LifeBar& Create(GameObject& uiParent);

  Ref<TextRenderer> LivesLeftText;
  Ref<TextRenderer> TimeToNextLifeText;
  bool ShowFullText = false;
  Ref<UiImage> heartImage;
  std::shared_ptr<const Sprite> heartSprite, unlimitedHeartSprite;
  Ref<UiButton> greenPlusButton, LifeBarButton;
  Ref<OutOfLifePopup> outOfLifePopup;

 private:
  Subscription lifeType_;
};

}  // namespace zibbo
