/*
 * Checks a 2D body's motion against closed-form results. Each case configures a body, pushes it
 * once and steps a new world for one second in 50 frames; the object's position and rotation are
 * then compared with the expected numbers. The expectations follow the discrete integration rather
 * than the continuous formula, so free fall is about 5.003 units and not 4.905. Further tests
 * cover switching to kinematic and back, and the refusal of masses and inertias that are not
 * positive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "engine/Rigidbody2D.h"
#include "engine/World.h"

namespace zibbo {
namespace {

constexpr float kDt = 0.02f;
constexpr int kFrames = 50;  // one second
// Turns radians into degrees: the torque cases work in radians, the transform reports degrees.
constexpr double kDeg = 180.0 / std::numbers::pi;
// Semi-implicit Euler under gravity from rest: the velocity is updated first, so the body
// covers g·dt²·N(N+1)/2 in N frames.
const double kFall = 9.81 * kDt * kDt * kFrames * (kFrames + 1) / 2.0;

// One scenario with the position and rotation expected after all frames; an empty function means
// nothing to do.
struct BodyCase {
  const char* what;
  std::function<void(Rigidbody2D&)> setup;
  std::function<void(Rigidbody2D&)> push;  // once, before the first frame
  double x, y, rotation;
};

TEST(Rigidbody2D, MovesItsObjectAsGravityForcesAndTorqueDictate) {
  // Drag divides the speed by 1 + dt each frame, before the move. The distance is then dt times 10
  // times the sum r + r^2 + ... + r^50, a geometric series that comes to about 6.285.
  const double r = 1.0 / (1.0 + kDt);
  const double dragged = kDt * 10.0 * r * (1.0 - std::pow(r, kFrames)) / (1.0 - r);
  const BodyCase cases[] = {
      {"free fall", nullptr, nullptr, 0, -kFall, 0},
      {"half gravity", [](Rigidbody2D& b) { b.setGravityScale(0.5f); }, nullptr, 0, -kFall / 2, 0},
      {"kinematic ignores gravity, forces and torque", [](Rigidbody2D& b) { b.setKinematic(true); },
       [](Rigidbody2D& b) {
         b.AddForce({100, 100}, ForceMode2D::Impulse);
         b.AddForce({100, 100});
         b.AddTorque(10, ForceMode2D::Impulse);
       },
       0, 0, 0},
      {"impulse without gravity",
       [](Rigidbody2D& b) {
         b.setGravityScale(0);
         b.setMass(2);
       },
       [](Rigidbody2D& b) {
         // Divided by the mass of 2, the impulse gives a velocity of (1, 5), covered in one
         // second.
         b.AddForce({2, 10}, ForceMode2D::Impulse);
       },
       1.0, 5.0, 0},
      {"impulse against gravity", nullptr,
       [](Rigidbody2D& b) {
         b.AddForce({0, 10}, ForceMode2D::Impulse);
       },
       0, 10.0 - kFall, 0},
      {"force for one frame", [](Rigidbody2D& b) { b.setGravityScale(0); },
       [](Rigidbody2D& b) {
         // A force acts during one frame only: 20000 times 0.02 gives a speed of 400, which then
         // stays and carries the body 400 units.
         b.AddForce({0, 20000});
       },
       0, 20000.0 * kDt * kDt * kFrames, 0},
      {"torque impulse", [](Rigidbody2D& b) { b.setAngularDrag(0); },
       [](Rigidbody2D& b) { b.AddTorque(1, ForceMode2D::Impulse); }, 0, -kFall, kDeg},
      {"torque for one frame",
       [](Rigidbody2D& b) {
         b.setAngularDrag(0);
         // Torque 500 over inertia 2 for one frame gives 5 radians per second, so about 286.5
         // degrees after a second. Angular drag is off to keep that rate constant.
         b.setInertia(2);
       },
       [](Rigidbody2D& b) { b.AddTorque(500); }, 0, -kFall, 250.0 * kDeg * kDt * kDt * kFrames},
      {"linear drag",
       [](Rigidbody2D& b) {
         b.setGravityScale(0);
         b.setDrag(1);
       },
       [](Rigidbody2D& b) {
         b.AddForce({0, 10}, ForceMode2D::Impulse);
       },
       0, dragged, 0},
  };
  for (const auto& c : cases) {
    World world;
    GameObject& o = world.CreateObject("count down");
    // The depth of 3 must come through unchanged, as the body moves its object in x and y only.
    o.transform().setPosition({0, 0, 3});
    auto& body = o.AddComponent<Rigidbody2D>();
    // The setup goes first so that mass, drag and the kinematic flag are in place when the push
    // arrives.
    if (c.setup) c.setup(body);
    if (c.push) c.push(body);
    for (int i = 0; i < kFrames; ++i) world.step(kDt);
    const Vec3 p = o.transform().position();
    // Relative tolerance for large results, absolute below 1: about 0.04 for 400 units, 0.0001 for
    // a rest position. Float rounding adds up over the frames.
    const auto tolerance = [](double v) { return 1e-4 * std::max(1.0, std::abs(v)); };
    EXPECT_NEAR(p.x, c.x, tolerance(c.x)) << c.what;
    EXPECT_NEAR(p.y, c.y, tolerance(c.y)) << c.what;
    EXPECT_FLOAT_EQ(p.z, 3.0f) << c.what;
    EXPECT_NEAR(o.transform().rotation(), c.rotation, tolerance(c.rotation)) << c.what;
  }
}

TEST(Rigidbody2D, BecomingKinematicStopsTheBodyDeadAndReleasingItFallsFromRest) {
  World world;
  GameObject& o = world.CreateObject("count down");
  auto& body = o.AddComponent<Rigidbody2D>();
  body.AddForce({3, 30}, ForceMode2D::Impulse);
  body.AddTorque(5, ForceMode2D::Impulse);
  for (int i = 0; i < 10; ++i) world.step(kDt);

  body.setKinematic(true);
  // Both speeds drop to zero in the setter itself, before any further step.
  EXPECT_EQ(body.velocity(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(body.angularVelocity(), 0.0f);
  // Back at the origin, so that any leftover motion shows, and the later fall can be compared with
  // kFall directly.
  o.transform().setPosition({0, 0, 0});
  o.transform().setRotation(0);
  for (int i = 0; i < 10; ++i) world.step(kDt);
  EXPECT_EQ(o.transform().position(), (Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(o.transform().rotation(), 0.0f);

  body.setKinematic(false);
  for (int i = 0; i < kFrames; ++i) world.step(kDt);
  EXPECT_NEAR(o.transform().position().y, -kFall, 1e-3);
  // The sideways impulse from before must not come back when the body is released.
  EXPECT_FLOAT_EQ(o.transform().position().x, 0.0f);
}

TEST(Rigidbody2D, MassAndInertiaMustBePositive) {
  World world;
  auto& body = world.CreateObject("b").AddComponent<Rigidbody2D>();
  EXPECT_THROW(body.setMass(0), std::logic_error);
  EXPECT_THROW(body.setMass(-1), std::logic_error);
  EXPECT_THROW(body.setInertia(0), std::logic_error);
  // The refused values leave the default mass of 1 in place.
  EXPECT_FLOAT_EQ(body.mass(), 1.0f);
}

}  // namespace
}  // namespace zibbo
