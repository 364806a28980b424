#pragma once
// Paints the ceiling that presses down on the board: the plate whose hazard stripes crawl
// over three frames while it moves, and the tall housing above it.
#include "art/Canvas.h"

namespace zibbo {

class CeilingPainter {
 public:
  static constexpr int kFrames = 3;
  static constexpr float kWidth = 6.2f;  // world units, a little wider than the walls
  static constexpr float kPlateHeight = 0.62f;
  static constexpr float kShaftHeight = 9.5f;
  static constexpr float kPlatePixelsPerUnit = 100.0f;
  static constexpr float kShaftPixelsPerUnit = 30.0f;

  // The plate stands on its bottom edge (pivot bottom-centre), which is the ceiling's y.
  Canvas plate(int frame) const;
  // Stands on the plate's top edge.
  Canvas shaft() const;
};

}  // namespace zibbo
