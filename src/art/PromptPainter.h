#pragma once
// Paints the message panel's own pictures: the ribbon of a free offer and of an offer free
// for watching a video, and Tobb on the three screens of the rate-us prompt (asking, sorry
// and thankful for stars), the continue offer's ceiling pushed up, and Tobb ringing the bell
// of the notification opt-in.
#include "art/Canvas.h"

namespace zibbo {

class PromptPainter {
 public:
  enum class RateUsPicture { Enjoying, Sorry, Rate };

  static constexpr int kRibbonWidth = 200, kRibbonHeight = 76;
  static constexpr int kPictureWidth = 360, kPictureHeight = 250;

  static Canvas ribbon(bool video);
  static Canvas rateUs(RateUsPicture picture);
  // The continue offer: the ceiling pushed back up over three relieved pieces.
  static Canvas pushUp();
  // The notification opt-in: Tobb beside a ringing golden bell with its red dot.
  static Canvas notifications();
};

}  // namespace zibbo
