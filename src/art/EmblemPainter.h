#pragma once
// Each character's own mark (star, flower, drop, bolt, moon, heart, leaf), so that players
// who cannot tell the colours apart can still tell the characters apart.
#include "art/Canvas.h"
#include "core/Enums.h"

namespace zibbo {

class EmblemPainter {
 public:
  enum class Style {
    Sticker,  // soft white, embossed into the body (classic)
    Inked,    // white with a bold dark outline (new)
  };

  // `size` is about the mark's radius in pixels. Types without a mark draw nothing.
  static void paint(Canvas& canvas, ZibboTypeEnum type, float cx, float cy, float size, Style style, Color body);
  static bool hasMark(ZibboTypeEnum type);
};

}  // namespace zibbo
