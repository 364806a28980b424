#pragma once
// A label: text drawn at its object in the rich-text subset (or as typed, for text from
// outside). Font size, wrap width and all lengths are in the object's local units, so a label
// scales with its object and the camera like a sprite. The object's position is the anchor:
// the text's left edge, centre or right edge by the alignment, and its top, middle or bottom.
#include <optional>
#include <string>

#include "engine/Colorable.h"
#include "engine/Renderer.h"
#include "engine/TextLayout.h"

namespace zibbo {

class Camera;

enum class VerticalAlignment { Top, Middle, Bottom };

class TextRenderer : public Renderer, public Colorable {
 public:
  TextRenderer() = default;
  explicit TextRenderer(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  void setText(std::string text);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment a);
  VerticalAlignment verticalAlignment() const { return vertical_; }
  void setVerticalAlignment(VerticalAlignment v) { vertical_ = v; }
  // Lines wrap at this width; 0: no wrapping.
  float wrapWidth() const { return wrapWidth_; }
  void setWrapWidth(float width);
  bool bold() const { return bold_; }
  void setBold(bool bold);
  bool richText() const { return richText_; }
  void setRichText(bool rich);
  // Moves the anchor away from the object's position, in local units (a label laid out in a
  // box whose corner is not the object's origin).
  Vec2 anchorOffset() const { return anchorOffset_; }
  void setAnchorOffset(Vec2 offset) { anchorOffset_ = offset; }

  // Lays the text out for a measurer working in pixels, at that many pixels per local unit.
  // Kept until the text, its settings or the scale change.
  const TextLayout& layoutFor(const TextMeasurer& pixels, float pixelsPerUnit);
  // The layout last made (by drawing or by layoutFor); none before the first.
  const TextLayout* layout() const { return layout_ ? &*layout_ : nullptr; }
  // Width and height of the last layout, in local units.
  Vec2 textSize() const;

  // The link under a screen point as the camera sees it, from the layout last drawn; empty
  // when there is none. Without a camera: the camera on top that sees the label's layer.
  std::string FindLink(Vec2 screenPoint, const Camera& camera) const;
  std::string FindLink(Vec2 screenPoint) const;

  void render(const RenderView& view, RenderBackend& backend) override;

 private:
  // The top-left corner of the text box in local units.
  Vec2 boxOrigin() const;

  std::string text_;
  float fontSize_ = 0.36f;
  Color color_ = Color::white();
  TextAlignment alignment_ = TextAlignment::Center;
  VerticalAlignment vertical_ = VerticalAlignment::Middle;
  float wrapWidth_ = 0;
  bool bold_ = false;
  bool richText_ = true;
  Vec2 anchorOffset_{};

  std::optional<TextLayout> layout_;
  bool dirty_ = true;
  const TextMeasurer* laidOutWith_ = nullptr;
  float laidOutScale_ = 0;
};

}  // namespace zibbo
