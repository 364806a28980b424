#pragma once
// Paints the profile pictures the desktop social network hands out: a round badge in a soft
// colour with one of the characters on it, looking pleased, one for each of its people.
#include "art/Canvas.h"

namespace zibbo {

class AvatarPainter {
 public:
  static constexpr int kSize = 128;  // pixels
  static constexpr int kCount = 6;   // the player and five friends

  // Picture `index` (taken modulo kCount).
  static Canvas paint(int index);
};

}  // namespace zibbo
