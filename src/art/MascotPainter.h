#pragma once
// Paints Tobb, the mascot: a big round Tobb on little feet, in the poses his animations
// step through (blinks, a hopping smile, wide wondering eyes).
#include "art/Canvas.h"
#include "core/Enums.h"

namespace zibbo {

class MascotPainter {
 public:
  static constexpr int kSize = 192;  // pixels a frame
  static constexpr float kPixelsPerUnit = 100.0f;

  struct Pose {
    ZibboMoodEnum mood = ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL;
    bool blinking = false;
    float squint = 0;
    float eyeScale = 1;
    bool hop = false;      // in the air, arms up
    bool sparkle = false;  // twinkles around him
  };

  static Canvas paint(const Pose& pose);
};

}  // namespace zibbo
