#pragma once
// Paints a set's launcher: the console under the board (deck cup, cannon housing, danger
// meter), the cannon with its firing frames and the danger-bar indicator, and gives the
// indicator's travel along the meter.
#include "art/Canvas.h"
#include "art/SetArtValues.h"
#include "core/Enums.h"
#include "engine/Vec.h"

namespace zibbo {

class LauncherPainter {
 public:
  // The console's top edge, where rows stop: the ceiling's highest offset less twelve rows.
  static constexpr float kTopEdgeOfGun = 4.7642951f - 8.06f + 0.62f;
  static constexpr Vec2 kCannonPosition{-0.03f, -3.47f};
  static constexpr Vec2 kDeckPosition{-2.5f, -3.5f};
  static constexpr float kMeterY = -3.5f;
  static constexpr float kBasePixelsPerUnit = 90.0f;
  static constexpr float kCannonPixelsPerUnit = 100.0f;
  static constexpr int kCannonFireFrames = 3;

  explicit LauncherPainter(ZibboSet set) : set_(set) {}

  // Hangs from its top-centre at (0, kTopEdgeOfGun).
  Canvas base() const;
  static constexpr Vec2 basePivot() { return {0.5f, 1.0f}; }
  // Frame 0 at rest, then the recoil frames. Turns about the turret's centre.
  Canvas cannon(int frame) const;
  static Vec2 cannonPivot();
  // White so that the play screen can tint it yellow or red.
  Canvas energyMarker() const;
  SetArtValues values() const;

 private:
  bool classic() const { return set_ == ZibboSet::Classic; }
  ZibboSet set_;
};

}  // namespace zibbo
