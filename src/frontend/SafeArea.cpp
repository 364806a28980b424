/*
 * Converts the safe area from pixels to anchors, which are fractions of the screen, and gives them
 * to the layout rectangle on the same object. Awake finds the rectangle and calls Refresh, which
 * remembers the area it applied.
 */
#include "frontend/SafeArea.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/RectTransform.h"

namespace zibbo {

SafeArea::Anchors SafeArea::Compute(Rect r, int screenWidth, int screenHeight, bool conformX, bool conformY) {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // An axis that is not followed takes the whole screen, giving anchors 0 and 1.
  if (!conformX) {
    r.x = 0;
    r.width = w;
  }
  if (!conformY) {
    r.y = 0;
    r.height = h;
  }
  if (!(w > 0) || !(h > 0)) return {{0, 0}, {1, 1}};
  // On a 2400-pixel-high screen, y 60 and height 2220 give 0.025 and 0.95.
  return {{r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h}};
}

RectTransform* SafeArea::panel() const { return panel_.get(); }

void SafeArea::Awake() {
  panel_ = GetComponent<RectTransform>();
  if (!panel_) {
    world().Destroy(&gameObject());
    return;
  }
  Refresh();
}

void SafeArea::Refresh() {
  RectTransform* p = panel_.get();
  if (!p) return;
  const InputSnapshot& in = world().input();
  // Only the area is compared, so the axes to follow should be set before the first call.
  if (in.safeArea == lastSafeArea_) return;
  lastSafeArea_ = in.safeArea;
  const Anchors a = Compute(in.safeArea, in.screenWidth, in.screenHeight, conformX_, conformY_);
  p->setAnchors(a.min, a.max);
}

}  // namespace zibbo
