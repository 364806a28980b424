/*
 * Tests a world point against the rectangle in the object's own space, edges included; at zero
 * scale, which cannot be inverted, nothing is hit.
 */
#include "engine/BoxCollider2D.h"

#include <cmath>

#include "engine/Transform.h"

namespace zibbo {

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
  const Transform& t = transform();
  if (t.lossyScale() == 0.0f) return false;
  const Vec3 local = t.inverseTransformPoint({worldPoint.x, worldPoint.y, t.position().z});
  return std::fabs(local.x - offset_.x) <= std::fabs(size_.x) * 0.5f &&
         std::fabs(local.y - offset_.y) <= std::fabs(size_.y) * 0.5f;
}

}  // namespace zibbo
