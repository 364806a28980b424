/*
 * Converts points, positions, scale and rotation between an object's own space and the world by
 * recursing up the parent chain. No world value is cached, so a change to a parent shows in the
 * next query, and the world setters work back to the local fields through the parent.
 */
#include "engine/Transform.h"

#include <numbers>

#include "engine/GameObject.h"

namespace zibbo {

namespace {
Vec3 rotateZ(Vec3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// The order is scale, rotate, shift: with scale 2, rotation 90 and position (10, 0, 0), the point
// (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
Vec3 Transform::transformPoint(Vec3 local) const {
  const Vec3 scaled = local * localScale_;
  const Vec3 rotated = rotateZ(scaled, localRotation_);
  const Vec3 inParent = rotated + localPosition_;
  const Transform* p = parent();
  return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
  const Vec3 unrotated = rotateZ(inParent - localPosition_, -localRotation_);
  // A zero scale has no inverse, so the result is the origin instead of a division by zero.
  return localScale_ != 0.0f ? unrotated * (1.0f / localScale_) : Vec3{};
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

float Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

float Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float degrees) {
  const Transform* p = parent();
  localRotation_ = p ? degrees - p->rotation() : degrees;
}

}  // namespace zibbo
