/*
 * Turns a sprite into four corners for the backend to draw. localBounds lays the rectangle around
 * the pivot in local units; render mirrors it, then rotates, scales and moves it with the object
 * before the view maps it to the target.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/RenderBackend.h"
#include "engine/RenderView.h"
#include "engine/Transform.h"

namespace zibbo {

Rect SpriteRenderer::localBounds() const {
  if (!sprite_ || !sprite_->valid()) return {};
  // Both sides must be positive; setting just one falls back to the sprite's own size.
  const Vec2 size = drawSize_.x > 0.0f && drawSize_.y > 0.0f ? drawSize_ : sprite_->worldSize();
  const Vec2 pivot = sprite_->pivot();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void SpriteRenderer::render(const RenderView& view, RenderBackend& backend) {
  if (!sprite_ || !sprite_->valid() || color_.a <= 0.0f) return;
  const Rect b = localBounds();
  float left = b.x, right = b.xMax(), top = b.yMax(), bottom = b.y;
  // Mirroring is about the pivot, so a flipped sprite stays in place.
  if (flipX_) {
    // With a pivot x of 0.25 and a width of 4, the edges -1 and 3 become 1 and -3.
    left = -left;
    right = -right;
  }
  if (flipY_) {
    top = -top;
    bottom = -bottom;
  }

  const Transform& t = transform();
  const Vec3 origin = t.position();
  const float scale = t.lossyScale();
  const float radians = t.rotation() * std::numbers::pi_v<float> / 180.0f;
  // Carrying the scale in the sine and cosine lets place rotate and scale in one step.
  const float c = std::cos(radians) * scale, s = std::sin(radians) * scale;
  auto place = [&](float x, float y) {
    return view.toTarget({origin.x + x * c - y * s, origin.y + x * s + y * c, origin.z});
  };
  SpriteDraw d;
  d.sprite = sprite_.get();
  d.corners = {place(left, top), place(right, top), place(right, bottom), place(left, bottom)};
  d.tint = color_;
  d.source = this;
  backend.drawSprite(d);
}

}  // namespace zibbo
