#pragma once
// Draws a character's face for a mood: eyes, brows, mouth and the little extras (tears,
// sweat, sleep marks, blush), in the look of a piece set or of the skull.
#include "art/Canvas.h"
#include "core/Enums.h"

namespace zibbo {

enum class FaceStyle {
  Candy,  // glossy whites with coloured irises (the classic set)
  Flat,   // bold dark eyes with glints and inked lines (the new set)
  Bone,   // the skull: dark sockets with glowing pupils
};

class FacePainter {
 public:
  struct Face {
    float cx = 0, cy = 0;  // centre of the head
    float radius = 0;      // head radius in pixels; every feature scales with it
    FaceStyle style = FaceStyle::Candy;
    Color body;  // skin under lids
    ZibboMoodEnum mood = ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL;
    bool blinking = false;
    bool extras = true;  // tears, sweat, sleep marks
    float squint = 0;    // 0 open .. 1 closed: the upper lids come down (half blinks)
    float eyeScale = 1;  // bigger eyes for wonder
  };

  static void paint(Canvas& canvas, const Face& face);
};

}  // namespace zibbo
