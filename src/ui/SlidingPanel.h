#pragma once
// A panel of the 2D toolkit that slides in from off screen (BringIn) and back out (Dismiss),
// each in about a third of a second; a dismissed panel is inactive. Its contents draw in
// hierarchy order over its background.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/Vec.h"
#include "ui/UiListeners.h"

namespace zibbo {

class GameObject;

class SlidingPanel : public Component {
 public:
  static constexpr float kTransitionTime = 0.35f;

  // A panel at `home` (local position) with a skin of that size (world units), coming in from
  // `offscreen` (an offset from home); drawing from `baseOrder` on.
  static SlidingPanel& Create(GameObject& parent, std::string name, Vec3 home, Vec2 size, std::string_view skin,
                              Vec3 offscreen, int baseOrder);

  // Where it rests when brought in; its position when it first became active, unless set.
  Vec3 home() const { return home_; }
  void setHome(Vec3 localPosition);
  Vec3 offscreenOffset() const { return offscreen_; }
  void setOffscreenOffset(Vec3 offset) { offscreen_ = offset; }

  void BringIn();
  void Dismiss();
  // Off screen and inactive at once.
  void DismissImmediate();
  // Brought in or on its way in.
  bool isShowing() const { return showing_; }
  bool transitioning() const;

  UiListeners<>& onBroughtIn() { return onBroughtIn_; }
  UiListeners<>& onDismissed() { return onDismissed_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void stop();

  Vec3 home_{};
  bool homeSet_ = false;
  Vec3 offscreen_{0, -12, 0};
  bool showing_ = true;
  TweenId tween_ = 0;
  UiListeners<> onBroughtIn_, onDismissed_;
};

}  // namespace zibbo
