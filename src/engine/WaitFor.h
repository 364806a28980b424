#pragma once
// Frame-count waits for routines.
#include "engine/Routine.h"

namespace zibbo {

class WaitFor {
 public:
  // Waits `frameCount` frames; a count of 0 or less ends at once.
  static Routine Frames(int frameCount);
};

}  // namespace zibbo
