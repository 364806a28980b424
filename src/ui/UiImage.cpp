/*
 * Draws a tinted sprite or flat colour over a rectangle, whole or as nine bordered parts, and
 * keeps a box collider over the same layout area. Setters store state, and those that affect the
 * pointer area also update the collider. Slices are cut lazily in render(), which rebuilds them
 * when the sprite pointer or border differs from the last cut. render() and hidesViewport() share
 * drawRect() and the same pixel rounding, so a change to placement in one must be matched in the
 * other.
 */
#include "ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/RenderBackend.h"
#include "engine/RenderView.h"
#include "ui/CanvasGroup.h"
#include "ui/RectMask.h"
#include "ui/RectTransform.h"
#include "ui/UiSkin.h"

namespace zibbo {

namespace {

// A plain colour needs some picture to tint: one white pixel.
const std::shared_ptr<const Sprite>& whitePixel() {
  // Built once and shared, so render() can recognise the fallback by comparing pointers. All
  // channels are 255, which lets the tint through unchanged.
  static const std::shared_ptr<const Sprite> pixel = [] {
    auto image = std::make_shared<Image>(1, 1);
    image->rgba = {255, 255, 255, 255};
    return Sprite::whole(std::move(image), 1.0f);
  }();
  return pixel;
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void UiImage::setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

void UiImage::setBorder(Border pixels, float scale) {
  border_ = pixels;
  borderScale_ = scale;
}

// Copies the skin's values once and overwrites the current colour with its tint, so a custom
// colour has to be set after this call.
void UiImage::setSkin(std::string_view name, float borderScale) {
  const UiSkin::Entry skin = UiSkin::get(name);
  sprite_ = skin.sprite;
  border_ = skin.border;
  borderScale_ = borderScale;
  color_ = skin.tint;
}

void UiImage::setRaycastTarget(bool on) {
  raycastTarget_ = on;
  syncCollider();
}

void UiImage::setSize(Vec2 size) {
  size_ = size;
  syncCollider();
}

void UiImage::setPivot(Vec2 pivot) {
  pivot_ = pivot;
  syncCollider();
}

Rect UiImage::drawRect() const {
  Rect r;
  if (const auto* rt = GetComponent<RectTransform>())
    r = rt->rect();
  else
    r = {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
  // Takes the largest rectangle of the sprite's aspect that fits, centred. A 50x50 sprite in a
  // 200x100 rectangle has aspect 1, so w = min(200, 100) = 100, h = 100 and x moves right by 50.
  if (preserveAspect_ && sprite_ && sprite_->valid() && r.width > 0 && r.height > 0) {
    const float aspect = static_cast<float>(sprite_->width()) / static_cast<float>(sprite_->height());
    const float w = std::min(r.width, r.height * aspect), h = w / aspect;
    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  return r;
}

// Safe to repeat: it reuses the remembered collider, then one already on the object, and adds one
// only if neither exists. Turning the target off disables the collider but keeps it for later.
void UiImage::syncCollider() {
  BoxCollider2D* collider = collider_.get();
  if (!raycastTarget_) {
    if (collider) collider->setEnabled(false);
    return;
  }
  if (!collider) {
    collider = GetComponent<BoxCollider2D>();
    if (!collider) collider = &gameObject().AddComponent<BoxCollider2D>();
    collider_ = collider;
  }
  collider->setEnabled(true);
  // The full rectangle, not drawRect(), so the margins left by preserveAspect still take the
  // pointer.
  Rect r;
  if (const auto* rt = GetComponent<RectTransform>())
    r = rt->rect();
  else
    r = {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
  collider->setSize({r.width, r.height});
  // The offset is the rectangle's centre. With size 4x2 and pivot (0, 0) the rectangle starts at
  // the origin and the offset is (2, 1).
  collider->setOffset({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

// Needs a non-null sprite_; render() calls it only after choosing that sprite over the white
// pixel.
void UiImage::rebuildSlices() {
  const Sprite& s = *sprite_;
  const int w = s.width(), h = s.height();
  // Left and top are served first, and the opposite side gets what remains. For a sprite 64 wide
  // with both side borders 40, l is 40, r is 24 and the middle column is empty, so no part has a
  // negative size.
  const int l = std::clamp(static_cast<int>(std::lround(border_.left)), 0, w);
  const int r = std::clamp(static_cast<int>(std::lround(border_.right)), 0, w - l);
  const int t = std::clamp(static_cast<int>(std::lround(border_.top)), 0, h);
  const int b = std::clamp(static_cast<int>(std::lround(border_.bottom)), 0, h - t);
  const int xs[4] = {s.x(), s.x() + l, s.x() + w - r, s.x() + w};
  // Image rows count downwards while slices count upwards. With y 0, height 64 and borders of 20
  // this is {64, 44, 20, 0}, so row 0 starts at image row 44 and is 20 high.
  const int ys[4] = {s.y() + h, s.y() + h - b, s.y() + t, s.y()};  // bottom to top, as image rows
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      slices_[static_cast<std::size_t>(row * 3 + col)] =
          Sprite(s.image(), xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1], s.pixelsPerUnit());
  // Remembers what the cut was made from. The border scale is left out because it is applied when
  // drawing.
  slicedFrom_ = sprite_.get();
  slicedWith_ = border_;
}

void UiImage::render(const RenderView& view, RenderBackend& backend) {
  const std::shared_ptr<const Sprite>& sprite = sprite_ && sprite_->valid() ? sprite_ : whitePixel();
  Color tint = multiply(color_, stateTint_);
  tint.a *= CanvasGroup::alphaFor(gameObject());
  if (tint.a <= 0.0f) return;
  const Rect r = drawRect();
  if (r.width <= 0 || r.height <= 0) return;

  const Transform& t = transform();
  // Upright images land on whole pixels, so the nine parts meet without seams.
  const bool upright = std::fabs(std::remainder(t.rotation(), 360.0f)) < 1e-3f;
  auto toTarget = [&](float x, float y) {
    Vec2 p = view.toTarget(t.transformPoint({x, y, 0}));
    if (upright) p = {std::round(p.x), std::round(p.y)};
    return p;
  };

  const std::optional<Rect> clip = RectMask::clipFor(gameObject());
  if (clip) {
    // The clip goes to the view without this image's transform, unlike the image's corners. Taking
    // minima and absolute differences gives a positive rectangle whichever way the target's axes
    // run.
    const Vec2 a = view.toTarget({clip->x, clip->y, 0}), b = view.toTarget({clip->xMax(), clip->yMax(), 0});
    const Rect target{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    // Returns before the clip is set, so there is nothing to restore.
    if (target.width < 0.5f || target.height < 0.5f) return;
    backend.setClip(&target);
  }

  SpriteDraw d;
  d.tint = tint;
  d.source = this;
  if (!border_.any() || sprite == whitePixel()) {
    d.sprite = sprite.get();
    d.corners = {toTarget(r.x, r.yMax()), toTarget(r.xMax(), r.yMax()), toTarget(r.xMax(), r.y), toTarget(r.x, r.y)};
    backend.drawSprite(d);
  } else {
    if (slicedFrom_ != sprite.get() || !(slicedWith_ == border_)) rebuildSlices();
    // Parts 0, 2 and 6 are bottom left, bottom right and top left; together they give all four
    // border sizes.
    float l = slices_[0].width() * borderScale_, rr = slices_[2].width() * borderScale_;
    float b = slices_[0].height() * borderScale_, tp = slices_[6].height() * borderScale_;
    // Borders that do not fit shrink together.
    if (l + rr > r.width) {
      const float k = r.width / (l + rr);
      l *= k;
      rr *= k;
    }
    if (b + tp > r.height) {
      const float k = r.height / (b + tp);
      b *= k;
      tp *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - tp, r.yMax()};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        const Sprite& part = slices_[static_cast<std::size_t>(row * 3 + col)];
        if (!part.valid() || xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
        d.sprite = &part;
        d.corners = {toTarget(xs[col], ys[row + 1]), toTarget(xs[col + 1], ys[row + 1]), toTarget(xs[col + 1], ys[row]),
                     toTarget(xs[col], ys[row])};
        backend.drawSprite(d);
      }
  }
  // The clip is backend state, so it is removed here to keep it off later draws.
  if (clip) backend.setClip(nullptr);
}

// Answers true only if this image surely covers the whole viewport; any doubt gives false. An
// invalid sprite counts as a plain colour, as it does in render().
bool UiImage::hidesViewport(const RenderView& view) const {
  // A plain colour, or a picture known to be opaque drawn whole; at full strength, unclipped.
  const bool picture = sprite_ && sprite_->valid();
  if (picture && (!sprite_->opaque() || border_.any())) return false;
  if (multiply(color_, stateTint_).a < 1.0f) return false;
  const Transform& t = transform();
  if (std::fabs(std::remainder(t.rotation(), 360.0f)) >= 1e-3f) return false;
  const Rect r = drawRect();
  if (r.width <= 0 || r.height <= 0) return false;
  if (CanvasGroup::alphaFor(gameObject()) < 1.0f || RectMask::clipFor(gameObject())) return false;
  // The corners as render() places them.
  const auto toTarget = [&](float x, float y) {
    const Vec2 p = view.toTarget(t.transformPoint({x, y, 0}));
    return Vec2{std::round(p.x), std::round(p.y)};
  };
  // Two opposite corners are enough because rotated images were rejected above.
  const Vec2 a = toTarget(r.x, r.yMax()), b = toTarget(r.xMax(), r.y);
  const Rect vp = view.viewport();
  return std::min(a.x, b.x) <= vp.x && std::max(a.x, b.x) >= vp.xMax() && std::min(a.y, b.y) <= vp.y &&
         std::max(a.y, b.y) >= vp.yMax();
}

}  // namespace zibbo
