/*
 * Turns the chosen edges into a point of the camera's view, converts it to world units and puts
 * the object there plus its offset. Awake and the setters do this at once, but nothing here runs
 * per frame, so a changed view shows only after PositionOnScreen or RecomputeAll is called.
 */
#include "ui/ScreenPlacement.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zibbo {

void ScreenPlacement::setAnchor(Horizontal h, Vertical v) {
  horizontal_ = h;
  vertical_ = v;
  PositionOnScreen();
}

void ScreenPlacement::setOffset(Vec2 offset) {
  offset_ = offset;
  PositionOnScreen();
}

void ScreenPlacement::setCamera(Camera* camera) {
  camera_ = camera;
  PositionOnScreen();
}

Camera* ScreenPlacement::camera() const {
  if (Camera* c = camera_.get()) return c;
  return Camera::forLayer(world(), gameObject().layer());
}

void ScreenPlacement::PositionOnScreen() {
  const Camera* c = camera();
  // With no camera the object stays where it is.
  if (!c) return;
  const float vx = horizontal_ == Horizontal::Left ? 0.0f : horizontal_ == Horizontal::Center ? 0.5f : 1.0f;
  const float vy = vertical_ == Vertical::Bottom ? 0.0f : vertical_ == Vertical::Middle ? 0.5f : 1.0f;
  const Vec3 at = c->ViewportToWorldPoint({vx, vy, 0});
  const float z = transform().position().z;
  transform().setPosition({at.x + offset_.x, at.y + offset_.y, z});
}

void ScreenPlacement::PositionOnScreenRecursively() {
  std::vector<ScreenPlacement*> all;
  gameObject().GetComponentsInChildren<ScreenPlacement>(all, FindInactive::Include);
  // Positions are set in world space and moving a parent carries its children along, so a child
  // must be placed after its parent.
  for (ScreenPlacement* p : all) p->PositionOnScreen();
}

void ScreenPlacement::RecomputeAll(const World& world) {
  for (ScreenPlacement* p : world.FindObjectsOfType<ScreenPlacement>(FindInactive::Include)) p->PositionOnScreen();
}

}  // namespace zibbo
