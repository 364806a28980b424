#pragma once
// A font stand-in for tests and headless layout: every character advances the same fraction
// of the size.
#include "engine/TextMeasurer.h"

namespace zibbo {

class FixedAdvanceMeasurer : public TextMeasurer {
 public:
  explicit FixedAdvanceMeasurer(float advance = 0.5f, float ascent = 0.8f, float lineHeight = 1.2f)
      : advance_(advance), ascent_(ascent), lineHeight_(lineHeight) {}
  float width(std::string_view utf8, float size, bool bold) const override;
  float ascent(float size, bool /*bold*/) const override { return size * ascent_; }
  float lineHeight(float size, bool /*bold*/) const override { return size * lineHeight_; }

 private:
  float advance_, ascent_, lineHeight_;
};

}  // namespace zibbo
