#pragma once
// Position, uniform scale and rotation about z (degrees) of an object, relative to its parent.
#include "engine/Vec.h"

namespace zibbo {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  float localScale() const { return localScale_; }
  void setLocalScale(float s) { localScale_ = s; }
  float localRotation() const { return localRotation_; }  // degrees about z
  void setLocalRotation(float degrees) { localRotation_ = degrees; }

  // World values through the parents.
  Vec3 position() const;
  void setPosition(Vec3 world);
  float lossyScale() const;
  float rotation() const;
  void setRotation(float degrees);

  // A point in this transform's local space to world space and back.
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  Transform* parent() const;
  GameObject& gameObject() const { return owner_; }

 private:
  GameObject& owner_;
  Vec3 localPosition_{};
  float localScale_ = 1.0f;
  float localRotation_ = 0.0f;
};

}  // namespace zibbo
