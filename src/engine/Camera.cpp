/*
 * Converts points between world, screen pixels and viewport fractions, and picks cameras from the
 * world's list. The conversions rest on pixelRect, worked out afresh from the input snapshot's
 * screen size on each call, so a resized screen needs no update here. World and viewport points
 * convert by way of screen points. main and forLayer both search the drawing order that allCameras
 * builds.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <stdexcept>

#include "engine/World.h"

namespace zibbo {

namespace {
std::uint64_t nextCreationOrder() {
  // Only the relative order matters, so the counter never needs resetting.
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

Camera::Camera() : creationOrder_(nextCreationOrder()) {}

// The world's list holds plain pointers, so a camera must leave it before it dies or allCameras
// would read freed memory.
Camera::~Camera() {
  if (world_) std::erase(world_->cameras_, this);
}

void Camera::setOrthographicSize(float size) {
  // Written as a negated comparison so that NaN is refused along with zero and negatives.
  if (!(size > 0.0f)) throw std::logic_error("Camera:setOrthographicSize");
  orthographicSize_ = size;
}

bool Camera::seesLayer(int layer) const {
  // The range is checked before the shift, which is undefined for 32 or more.
  return layer >= 0 && layer < 32 && (cullingMask_ & (1u << static_cast<unsigned>(layer))) != 0;
}

Rect Camera::pixelRectFor(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  const float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
  // Clamps the far corner rather than the size, so only the part off the screen is lost: x -0.25
  // with width 0.5 leaves 0 to 0.25, which is 200 pixels of 800.
  const float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f), y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

Rect Camera::pixelRect() const {
  const InputSnapshot& in = world().input();
  return pixelRectFor(in.screenWidth, in.screenHeight);
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

float Camera::pixelsPerUnit() const { return pixelRect().height / (2.0f * orthographicSize_); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 eye = transform().position();
  const Rect r = pixelRect();
  const float ppu = r.height / (2.0f * orthographicSize_);
  // A viewport without height has no scale to divide by, so the result falls back to the camera's
  // own x and y.
  if (!(ppu > 0.0f)) return {eye.x, eye.y, eye.z - screen.z};
  // With a viewport 600 pixels high and size 5 there are 60 pixels per unit, so a point 120 pixels
  // right of its centre lies 2 units right of the camera.
  return {eye.x + (screen.x - (r.x + r.width * 0.5f)) / ppu, eye.y + (screen.y - (r.y + r.height * 0.5f)) / ppu,
          eye.z - screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
  const Vec3 eye = transform().position();
  const Rect r = pixelRect();
  const float ppu = r.height / (2.0f * orthographicSize_);
  return {r.x + r.width * 0.5f + (p.x - eye.x) * ppu, r.y + r.height * 0.5f + (p.y - eye.y) * ppu, eye.z - p.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Rect r = pixelRect();
  return {r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f,
          screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const { return ScreenToWorldPoint(ViewportToScreenPoint(viewport)); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }

std::vector<Camera*> Camera::allCameras(const World& world) {
  // From the world's list rather than a walk over every object: this runs several times a frame.
  std::vector<Camera*> all;
  for (Camera* c : world.cameras_)
    if (c->isActiveAndEnabled()) all.push_back(c);
  std::stable_sort(all.begin(), all.end(), [](const Camera* a, const Camera* b) {
    // Equal depths fall back to creation order, which keeps the drawing order independent of the
    // order of the world's list.
    if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
    return a->creationOrder_ < b->creationOrder_;
  });
  return all;
}

Camera* Camera::main(const World& world) {
  const std::vector<Camera*> all = allCameras(world);
  for (Camera* c : all)
    if (c->gameObject().name() == "Main Camera") return c;
  return all.empty() ? nullptr : all.front();
}

Camera* Camera::forLayer(const World& world, int layer) {
  const std::vector<Camera*> all = allCameras(world);
  // Walks from the last drawn to the first, so the topmost match wins.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->seesLayer(layer)) return *it;
  return nullptr;
}

}  // namespace zibbo
