/*
 * Lays out a label's text when needed and draws it piece by piece with the object's position,
 * rotation and scale. Setters that affect the layout only mark it dirty, and layoutFor rebuilds it
 * at the next call, usually from render. textSize, boxOrigin and FindLink read the kept layout
 * without rebuilding it, so after a change they answer from the old one until then.
 */
#include "engine/TextRenderer.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/Camera.h"
#include "engine/RenderBackend.h"
#include "engine/RenderView.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace zibbo {

namespace {

// Local units over a measurer that works in pixels.
class ScaledMeasurer : public TextMeasurer {
 public:
  ScaledMeasurer(const TextMeasurer& pixels, float pixelsPerUnit) : pixels_(pixels), ppu_(pixelsPerUnit) {}
  float width(std::string_view utf8, float size, bool bold) const override {
    // At 100 pixels per unit, size 0.5 is measured as 50 pixels, and a result of 120 pixels comes
    // back as 1.2 units.
    return pixels_.width(utf8, size * ppu_, bold) / ppu_;
  }
  float ascent(float size, bool bold) const override { return pixels_.ascent(size * ppu_, bold) / ppu_; }
  float lineHeight(float size, bool bold) const override { return pixels_.lineHeight(size * ppu_, bold) / ppu_; }

 private:
  const TextMeasurer& pixels_;
  float ppu_;
};

}  // namespace

void TextRenderer::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void TextRenderer::setFontSize(float size) {
  // Written as a negation so that NaN is rejected along with zero and negative sizes.
  if (!(size > 0.0f)) throw std::logic_error("TextRenderer:setFontSize");
  if (size == fontSize_) return;
  fontSize_ = size;
  dirty_ = true;
}

void TextRenderer::setAlignment(TextAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  dirty_ = true;
}

void TextRenderer::setWrapWidth(float width) {
  if (!(width >= 0.0f)) throw std::logic_error("TextRenderer:setWrapWidth");
  if (width == wrapWidth_) return;
  wrapWidth_ = width;
  dirty_ = true;
}

void TextRenderer::setBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  dirty_ = true;
}

void TextRenderer::setRichText(bool rich) {
  if (rich == richText_) return;
  richText_ = rich;
  dirty_ = true;
}

const TextLayout& TextRenderer::layoutFor(const TextMeasurer& pixels, float pixelsPerUnit) {
  if (!(pixelsPerUnit > 0.0f)) throw std::logic_error("TextRenderer:layoutFor");
  // The measurer is told apart by its address and the scale compared exactly, so any change of
  // zoom lays the text out again at its new pixel size.
  if (!layout_ || dirty_ || laidOutWith_ != &pixels || laidOutScale_ != pixelsPerUnit) {
    TextStyle base;
    base.size = fontSize_;
    base.bold = bold_;
    const std::vector<TextRun> runs = RichText::parse(text_, base, richText_);
    // The scaled measurer is a temporary; that is enough, as the layout keeps no reference to it.
    layout_ = TextLayout::build(runs, alignment_, wrapWidth_, ScaledMeasurer(pixels, pixelsPerUnit));
    dirty_ = false;
    laidOutWith_ = &pixels;
    laidOutScale_ = pixelsPerUnit;
  }
  return *layout_;
}

Vec2 TextRenderer::textSize() const { return layout_ ? Vec2{layout_->width(), layout_->height()} : Vec2{}; }

// Local y runs up, so the top edge lies above the anchor for Middle and Bottom. A centred,
// middle-aligned box of 4 x 2 starts at (-2, 1) before the offset.
Vec2 TextRenderer::boxOrigin() const {
  const Vec2 size = textSize();
  float x = 0, y = 0;
  if (alignment_ == TextAlignment::Center) x = -size.x * 0.5f;
  if (alignment_ == TextAlignment::Right) x = -size.x;
  if (vertical_ == VerticalAlignment::Middle) y = size.y * 0.5f;
  if (vertical_ == VerticalAlignment::Bottom) y = size.y;
  return {x + anchorOffset_.x, y + anchorOffset_.y};
}

std::string TextRenderer::FindLink(Vec2 screenPoint, const Camera& camera) const {
  if (!layout_) return {};
  const Vec3 world = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  // The object's own z replaces that of the camera's point, which keeps the point in the label's
  // plane.
  const Vec3 local = transform().inverseTransformPoint({world.x, world.y, transform().position().z});
  const Vec2 o = boxOrigin();
  // Subtracting from the box's top turns local y, which runs up, into the layout's y, which runs
  // down. The link is copied because linkAt returns a view into the layout.
  return std::string(layout_->linkAt({local.x - o.x, o.y - local.y}));
}

std::string TextRenderer::FindLink(Vec2 screenPoint) const {
  const Camera* camera = Camera::forLayer(world(), gameObject().layer());
  return camera ? FindLink(screenPoint, *camera) : std::string();
}

void TextRenderer::render(const RenderView& view, RenderBackend& backend) {
  const Transform& t = transform();
  const float scale = t.lossyScale();
  const float ppu = view.pixelsPerUnit() * scale;
  // Has to come before layoutFor, which throws on a scale that is not positive.
  if (text_.empty() || !(ppu > 0.0f) || color_.a <= 0.0f) return;
  const TextLayout& layout = layoutFor(backend.measurer(), ppu);

  const Vec3 origin = t.position();
  const float degrees = t.rotation();
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians) * scale, s = std::sin(radians) * scale;
  const Vec2 box = boxOrigin();
  for (const TextPiece& p : layout.pieces()) {
    const float x = box.x + p.x, y = box.y - p.top;
    TextDraw d;
    d.text = p.text;
    d.pixelSize = p.style.size * ppu;
    d.bold = p.style.bold;
    d.underline = p.style.underline;
    // A piece with its own colour still fades with the label: alphas of 0.5 and 0.5 draw at 0.25.
    d.color = p.style.hasColor ? p.style.color.withAlpha(p.style.color.a * color_.a) : color_;
    // The point handed over is the piece's top-left corner, turned about the object's position by
    // the same angle as d.rotation.
    d.position = view.toTarget({origin.x + x * c - y * s, origin.y + x * s + y * c, origin.z});
    d.rotation = degrees;
    d.source = this;
    backend.drawText(d);
  }
}

}  // namespace zibbo
