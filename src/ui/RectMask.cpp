/*
 * Walks from an object's parent up to the top and intersects the world rectangles of the enabled
 * masks it meets. The pointer test uses that same rectangle, and no rectangle lets every point
 * through.
 */
#include "ui/RectMask.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "ui/RectTransform.h"

namespace zibbo {

std::optional<Rect> RectMask::clipFor(const GameObject& object) {
  std::optional<Rect> clip;
  for (const GameObject* o = object.parent(); o; o = o->parent()) {
    const RectMask* m = o->GetComponent<RectMask>();
    if (!m || !m->enabled()) continue;
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    const Rect r = rt->worldRect();
    if (!clip) {
      clip = r;
      continue;
    }
    const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
    const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
    // Masks that don't overlap give an empty rectangle, not a negative one: 0..100 and 150..250
    // give width 0, not -50.
    clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return clip;
}

bool RectMask::reaches(const GameObject& object, Vec2 worldPoint) {
  const std::optional<Rect> clip = clipFor(object);
  return !clip || clip->contains(worldPoint);
}

}  // namespace zibbo
