#pragma once
// The frame clock the world advances: seconds of frame time, real time and the frame count.
#include <cstdint>

namespace zibbo {

struct FrameTime {
  float deltaTime = 0.0f;
  double time = 0.0;      // sum of frame times
  double realtime = 0.0;  // real seconds since start
  std::uint64_t frameCount = 0;
};

}  // namespace zibbo
