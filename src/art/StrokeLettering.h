#pragma once
// The play screen's painted lettering: bold, rounded capitals and digits drawn as thick strokes,
// so a word can be painted at any size as one anti-aliased shape (no font at paint time).
#include <string_view>
#include <vector>

#include "art/Canvas.h"
#include "art/Gradient.h"
#include "art/Sdf.h"

namespace zibbo {

class StrokeLettering {
 public:
  // A word laid out as strokes: segments with round ends of one thickness, in pixels.
  struct Shape {
    struct Segment {
      float ax, ay, bx, by;
    };
    std::vector<Segment> segments;
    std::vector<sdf::Box> glyphBoxes;    // the centre lines' box of each glyph
    std::vector<std::size_t> glyphEnds;  // one past each glyph's last segment
    float radius = 0;

    float operator()(float x, float y) const;
    sdf::Box bounds() const;
  };

  struct Style {
    Gradient fill;  // top to bottom of the letters (or left to right when `across`)
    bool across = false;
    Color outline;
    float outlineWidth;  // pixels beyond the letters
    Color shadow;        // under and below the outline
    float shadowDrop;    // pixels
    float shine;         // 0..1, a lighter band over the upper half
  };

  // Letters supported: A B C D E F G I L M N O P R S T U W Z, the digits 1 2 3, '!' and ' '.
  static bool supports(char c);
  // The text at cap height `height` (pixels), its top-left at (x, y); the strokes are
  // `weight` × height thick. std::logic_error("StrokeLettering:layout") for other characters.
  static Shape layout(std::string_view text, float x, float y, float height, float weight = 0.2f);
  // Width in pixels of the text laid out at that height and weight.
  static float width(std::string_view text, float height, float weight = 0.2f);

  // Paints the shape: shadow, outline, fill and shine.
  static void paint(Canvas& canvas, const Shape& shape, const Style& style);
};

}  // namespace zibbo
