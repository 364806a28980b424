#pragma once
// A single physics body without collisions: gravity, forces, torque and damping move its
// object each frame (semi-implicit Euler in frame time). A kinematic body is left where code
// puts it: making a body kinematic drops its velocities and pending forces.
#include "engine/Component.h"
#include "engine/Vec.h"

namespace zibbo {

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  static constexpr float kGravity = -9.81f;  // world units per second², along y

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  float mass() const { return mass_; }
  // Throws std::logic_error("Rigidbody2D:setMass") unless positive.
  void setMass(float mass);
  // Rotational inertia for torque; throws std::logic_error("Rigidbody2D:setInertia") unless positive.
  float inertia() const { return inertia_; }
  void setInertia(float inertia);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale) { gravityScale_ = scale; }
  // Per-second damping of the linear and angular velocity.
  float drag() const { return drag_; }
  void setDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }

  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  // Degrees per second, counter-clockwise.
  float angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }

  // Force: acts over the next frame. Impulse: changes the velocity at once. Both ignored by a
  // kinematic body.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // In newton-metres (radians); the angular velocity moves in degrees.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  void Update() override;

 private:
  bool kinematic_ = false;
  float mass_ = 1.0f;
  float inertia_ = 1.0f;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vec2 velocity_{};
  float angularVelocity_ = 0.0f;
  Vec2 force_{};
  float torque_ = 0.0f;
};

}  // namespace zibbo
