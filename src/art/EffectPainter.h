#pragma once
// Paints the play screen's effects and hints: the Time Attack countdown digits, the style
// bonus's star sparkle, its praise words and the firework burst, the aim line's dots, the
// pulse of the goodie buttons that want attention and the hint's pointing hand.
#include <string_view>

#include "art/Canvas.h"
#include "core/Enums.h"

namespace zibbo {

class EffectPainter {
 public:
  static constexpr int kCountdownWidth = 210, kCountdownHeight = 270;
  static constexpr float kCountdownPixelsPerUnit = 90.0f;
  // Frames of a digit popping in: drawn large and faint, settling to its size.
  static constexpr int kCountdownPopFrames = 3;
  static constexpr int kStarSize = 72;
  static constexpr int kStarFrames = 8;
  static constexpr float kStarPixelsPerUnit = 130.0f;
  static constexpr int kFireworkSize = 168;
  static constexpr int kFireworkFrames = 8;
  static constexpr int kWordFrames = 8;
  static constexpr float kWordPixelsPerUnit = 130.0f;
  static constexpr int kDotSize = 36;
  static constexpr float kDotPixelsPerUnit = 130.0f;
  static constexpr int kPulseFrames = 4;  // distinct sizes; the animation goes up and back

  // Digit 1..3 of the countdown, at pop frame 0 (largest, faintest) up to the settled one.
  static Canvas countdownDigit(int digit, int popFrame);
  static Canvas star(int frame);
  // White and warm, so that a tint colours each burst.
  static Canvas firework(int frame);
  // "NICE!" for the smallest award up to "INCREDIBLE!", each a little larger and louder.
  static Canvas bonusWord(int frame);
  // Its size, known without painting it.
  struct Size {
    int width, height;
  };
  static Size bonusWordSize(int frame);
  static std::string_view bonusWordText(int frame);
  // A soft white dot with a glow, tinted by the aim line's colour.
  static Canvas aimDot();
  // The goodie's icon grown by step 0 (its own size) up to kPulseFrames - 1, with a glow.
  static Canvas goodiePulse(GoodieTypes goodie, int step);
  // A hand pointing up, the tap hint's.
  static Canvas tapHand();
};

}  // namespace zibbo
