#pragma once
// Draws a sprite at its object, tinted, optionally mirrored or stretched to a size.
#include <memory>

#include "engine/Colorable.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace zibbo {

class SpriteRenderer : public Renderer, public Colorable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite) : sprite_(std::move(sprite)) {}

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool flip) { flipY_ = flip; }
  // Local width and height to draw at; zero: the sprite's own size.
  Vec2 drawSize() const { return drawSize_; }
  void setDrawSize(Vec2 size) { drawSize_ = size; }
  // The drawn rectangle in local units, by its lower-left corner.
  Rect localBounds() const;

  void render(const RenderView& view, RenderBackend& backend) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
  Vec2 drawSize_{};
};

}  // namespace zibbo
