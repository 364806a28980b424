#pragma once
// A text of the retained-mode UI: a sprite text laid out in its layout rectangle (wrapped at
// its width, aligned to an edge or the middle each way), faded by the canvas groups above it
// and clipped by the masks above it.
#include <string>

#include "ui/SpriteText.h"

namespace zibbo {

class UiText : public SpriteText {
 public:
  UiText() = default;
  explicit UiText(std::string text) : SpriteText(std::move(text)) {}

  // Whether lines wrap at the rectangle's width (else they run on).
  bool wrap() const { return wrap_; }
  void setWrap(bool on) { wrap_ = on; }
  // Makes the text smaller, down to `minimum`, until it fits the rectangle; 0: never.
  void setShrinkToFit(float minimum) { shrinkMinimum_ = minimum; }

  void render(const RenderView& view, RenderBackend& backend) override;
  // Places the text in its rectangle now (drawing does it too).
  void applyRect(const TextMeasurer& pixels, float pixelsPerUnit);

 private:
  bool wrap_ = true;
  float shrinkMinimum_ = 0;
  // Shrinking: the size asked for, and what it was last fitted for.
  float requestedSize_ = 0;
  std::string fittedText_;
  Vec2 fittedBox_{};
  float fittedScale_ = 0;
};

}  // namespace zibbo
