#pragma once
// Tobb as a picture of the UI: the mascot sheet's animator drives the picture, he blinks now
// and then, and his button's tap (OnClick) sets a smile, wide eyes or his still face in turn.
#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class SpriteAnimator;
class UiImage;

class TobbUI : public Component {
 public:
  static constexpr std::string_view STATIC_TOBB = "static";
  static constexpr std::string_view BLINK_TOBB = "blink";
  static constexpr std::string_view DOUBLE_BLINK_TOBB = "double_blink";
  static constexpr std::string_view SMILE_TOBB = "smile";
  static constexpr std::string_view BIG_EYE_TOBB = "big_eye";

  float timer = 0;
  Ref<SpriteAnimator> animator;
  int cycleIndex = 1;
  std::array<std::string_view, 4> triggers{BLINK_TOBB, DOUBLE_BLINK_TOBB, SMILE_TOBB, BIG_EYE_TOBB};

  void OnClick();

  void Awake() override;
  void Update() override;
  // The animator's frame goes to the picture.
  void LateUpdate() override;

 private:
  Ref<UiImage> image_;
};

}  // namespace zibbo
