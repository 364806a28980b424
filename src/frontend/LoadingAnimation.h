#pragma once
// The "Loading" text with its dots counting up every 0.3 s, shown by a screen that starts a
// scene change or a film and hidden when what it waited for is ready. Any screen raises it
// through the static operations, which do nothing when the scene has no loading text.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "ui/SpriteText.h"

namespace zibbo {

class GameObject;

class LoadingAnimation : public Component {
 public:
  static constexpr float ONE_DOT_ANIMATION_TIME = 0.3f;
  static constexpr float THREE_DOTS_ANIM_TIME = 1.2f;

  static LoadingAnimation* ins();
  // Shows the live instance's object and starts the dots again from "Loading".
  static void ShowAnimation();
  static void Hide();
  // The text after `seconds` of showing.
  static std::string TextAt(float seconds);

  // A loading overlay over the whole of a retained-mode UI parent: it dims the screen, takes
  // every tap and shows the text in the middle.
  static LoadingAnimation& Create(GameObject& uiParent);

  SpriteText* text() const { return text_.get(); }
  float timer() const { return timer_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  Ref<SpriteText> text_;
  float timer_ = 0;
};

}  // namespace zibbo
