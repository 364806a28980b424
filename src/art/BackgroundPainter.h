#pragma once
// Paints a set's playfield background, larger than any screen shows, with the walls at
// x = -3 and 3, and the two soft fog clouds that menus turn slowly over it.
#include "art/Canvas.h"
#include "core/Enums.h"

namespace zibbo {

class BackgroundPainter {
 public:
  static constexpr float kWidth = 7.4f;  // world units
  static constexpr float kHeight = 13.0f;
  static constexpr float kPixelsPerUnit = 40.0f;
  static constexpr int kFogSize = 128;      // pixels
  static constexpr float kFogWidth = 7.0f;  // world units

  explicit BackgroundPainter(ZibboSet set) : set_(set) {}

  // Centred on the playfield.
  Canvas backdrop() const;
  Canvas fog(bool red) const;

  // The menus' sky: a tile that joins onto itself top to bottom, for the scrolling pairs.
  static constexpr float kTileWidth = 7.4f;
  static constexpr float kTileHeight = 10.24f;
  static Canvas menuTile();
  // A tile of the same size with only small far stars on clear, for a slower layer over it.
  static Canvas menuStars();

 private:
  bool classic() const { return set_ == ZibboSet::Classic; }
  ZibboSet set_;
};

}  // namespace zibbo
