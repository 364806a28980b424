#pragma once
// Clips what lies below its object to its layout rectangle (a scroll view's viewport): those
// renderers draw only inside it, and the pointer reaches them only there.
#include <optional>

#include "engine/Component.h"
#include "engine/Vec.h"

namespace zibbo {

class GameObject;

class RectMask : public Component {
 public:
  // The world rectangle of the masks above `object` (its own object's excluded), intersected;
  // none when no mask clips it.
  static std::optional<Rect> clipFor(const GameObject& object);
  // False when a mask above `object` leaves the world point out.
  static bool reaches(const GameObject& object, Vec2 worldPoint);
};

}  // namespace zibbo
