#pragma once
// A recognised gesture: its kind, where it started and its travel, in screen pixels.
#include <cstdint>

#include "engine/Vec.h"

namespace zibbo {

enum class GestureType : std::int32_t { None = 0, Swipe = 1, DoubleSwipe = 2, TrippleSwipe = 4, Pinch = 8, Tap = 16 };

struct Gesture {
  Gesture() = default;
  Gesture(GestureType typeIn, Vec2 startIn, Vec2 directionIn) : type(typeIn), start(startIn), direction(directionIn) {}

  GestureType type = GestureType::None;
  Vec2 start{};
  Vec2 direction{};
};

}  // namespace zibbo
