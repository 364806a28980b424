#pragma once
// Measures text for layout: the SDL font does it for real, tests use a fixed advance. Sizes and
// results are in the caller's units; a font's size is its em height.
#include <string_view>

namespace zibbo {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual float width(std::string_view utf8, float size, bool bold) const = 0;
  // Baseline below the top of a line.
  virtual float ascent(float size, bool bold) const = 0;
  // Distance from one line's top to the next.
  virtual float lineHeight(float size, bool bold) const = 0;
};

}  // namespace zibbo
