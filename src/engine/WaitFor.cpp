/*
 * Counts the frames down inside a routine that suspends once for each.
 */
#include "engine/WaitFor.h"

namespace zibbo {

Routine WaitFor::Frames(int frameCount) {
  while (frameCount > 0) {
    co_await WaitNextFrame();
    --frameCount;
  }
}

}  // namespace zibbo
