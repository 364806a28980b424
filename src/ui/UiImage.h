#pragma once
// A picture of the UI: a sprite (or a plain colour) filling its layout rectangle, tinted, and
// faded by the canvas groups above it. With a border the sprite is cut in nine: the corners
// keep their size, the edges stretch one way and the middle both, so one skin serves panels
// and buttons of any size. As a pointer target it keeps a box collider over its rectangle.
// Without a layout rectangle it uses its own size and pivot (the 2D toolkit's sprites).
#include <array>
#include <memory>
#include <string_view>

#include "engine/Colorable.h"
#include "engine/Handle.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace zibbo {

class BoxCollider2D;
class RectTransform;

class UiImage : public Renderer, public Colorable {
 public:
  // Sprite pixels kept whole at each side.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    static Border all(float pixels) { return {pixels, pixels, pixels, pixels}; }
    bool operator==(const Border&) const = default;
  };

  UiImage() = default;
  explicit UiImage(std::shared_ptr<const Sprite> sprite, Color color = Color::white())
      : sprite_(std::move(sprite)), color_(color) {}

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<const Sprite> sprite);
  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }
  // A second tint that controls multiply in for their states (pressed, disabled).
  Color stateTint() const { return stateTint_; }
  void setStateTint(Color c) { stateTint_ = c; }

  // `scale`: local units per sprite pixel at the border.
  void setBorder(Border pixels, float scale = 1.0f);
  Border border() const { return border_; }
  float borderScale() const { return borderScale_; }
  // The skin of that name (sprite, border and tint), see UiSkin.
  void setSkin(std::string_view name, float borderScale = 1.0f);

  // Fits the sprite inside the rectangle without stretching it.
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }

  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on);

  // Without a layout rectangle: the size in local units and the pivot (fractions).
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot);

  // Where it draws, in local units.
  Rect drawRect() const;
  // Brings the collider over the rectangle now.
  void syncCollider();

  void Awake() override { syncCollider(); }
  void LateUpdate() override { syncCollider(); }
  void render(const RenderView& view, RenderBackend& backend) override;
  bool hidesViewport(const RenderView& view) const override;

 private:
  void rebuildSlices();

  std::shared_ptr<const Sprite> sprite_;
  Color color_ = Color::white();
  Color stateTint_ = Color::white();
  Border border_{};
  float borderScale_ = 1.0f;
  bool preserveAspect_ = false;
  bool raycastTarget_ = false;
  Ref<BoxCollider2D> collider_;  // the one it keeps over its rectangle
  Vec2 size_{1, 1};
  Vec2 pivot_{0.5f, 0.5f};
  // The nine parts of the sprite for its border, made when either changes.
  std::array<Sprite, 9> slices_{};
  const Sprite* slicedFrom_ = nullptr;
  Border slicedWith_{};
};

}  // namespace zibbo
