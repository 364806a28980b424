/*
 * Moves the object by its velocities each frame. Calls between frames either change a velocity at
 * once or add to a force or torque sum, which the next update with a positive time step uses up.
 */
#include "engine/Rigidbody2D.h"

#include <numbers>
#include <stdexcept>

#include "engine/Transform.h"
#include "engine/World.h"

namespace zibbo {

namespace {
constexpr float kDegreesPerRadian = static_cast<float>(180.0 / std::numbers::pi);
}  // namespace

void Rigidbody2D::setKinematic(bool kinematic) {
  kinematic_ = kinematic;
  if (!kinematic) return;
  velocity_ = {};
  angularVelocity_ = 0.0f;
  force_ = {};
  torque_ = 0.0f;
}

void Rigidbody2D::setMass(float mass) {
  // Written as a negation so that NaN is refused too; the mass is later a divisor.
  if (!(mass > 0.0f)) throw std::logic_error("Rigidbody2D:setMass");
  mass_ = mass;
}

void Rigidbody2D::setInertia(float inertia) {
  if (!(inertia > 0.0f)) throw std::logic_error("Rigidbody2D:setInertia");
  inertia_ = inertia;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (kinematic_) return;
  if (mode == ForceMode2D::Impulse)
    velocity_ = velocity_ + force * (1.0f / mass_);
  else
    force_ = force_ + force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (kinematic_) return;
  if (mode == ForceMode2D::Impulse)
    angularVelocity_ += torque / inertia_ * kDegreesPerRadian;
  else
    torque_ += torque;
}

void Rigidbody2D::Update() {
  if (kinematic_) return;
  const float dt = world().time().deltaTime;
  // Leaving here keeps the pending forces for the next frame in which time moves.
  if (!(dt > 0.0f)) return;

  const Vec2 acceleration = force_ * (1.0f / mass_) + Vec2{0.0f, kGravity * gravityScale_};
  // Dividing by 1 + drag * dt slows the body without ever reversing it: drag 2 over 0.5 s halves
  // the velocity.
  velocity_ = (velocity_ + acceleration * dt) * (1.0f / (1.0f + drag_ * dt));
  angularVelocity_ =
      (angularVelocity_ + torque_ / inertia_ * kDegreesPerRadian * dt) * (1.0f / (1.0f + angularDrag_ * dt));
  force_ = {};
  torque_ = 0.0f;

  Transform& t = transform();
  const Vec3 p = t.position();
  t.setPosition({p.x + velocity_.x * dt, p.y + velocity_.y * dt, p.z});
  t.setRotation(t.rotation() + angularVelocity_ * dt);
}

}  // namespace zibbo
