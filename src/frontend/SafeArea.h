#pragma once
// Stretches a layout rectangle over the screen's safe area (clear of notches and system bars),
// along the axes it is set to follow; once, when its object first becomes active. An object
// without a layout rectangle removes itself.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec.h"

namespace zibbo {

class RectTransform;

class SafeArea : public Component {
 public:
  struct Anchors {
    Vec2 min, max;
  };
  // The anchors for a safe area on a screen of that size.
  static Anchors Compute(Rect safeArea, int screenWidth, int screenHeight, bool conformX, bool conformY);

  bool conformX() const { return conformX_; }
  void setConformX(bool on) { conformX_ = on; }
  bool conformY() const { return conformY_; }
  void setConformY(bool on) { conformY_ = on; }
  Rect lastSafeArea() const { return lastSafeArea_; }
  RectTransform* panel() const;

  void Awake() override;
  // Applies the safe area when it differs from the one applied last.
  void Refresh();

 private:
  Ref<RectTransform> panel_;
  Rect lastSafeArea_{};
  bool conformX_ = true;
  bool conformY_ = true;
};

}  // namespace zibbo
