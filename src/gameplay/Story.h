#pragma once
// The Story mode's script: its position, ten phases of three steps.
#include <cstdint>

namespace zibbo {

class Story {
 public:
  static constexpr std::int32_t NUM_OF_STEPS_PER_PHASE = 3;
  static constexpr std::int32_t MIXED_MODE_PHASE = 9;

  void reset() { phase = step = 0; }
  bool getMixMode() const { return phase == MIXED_MODE_PHASE; }

  std::int32_t phase = 0;
  std::int32_t step = 0;
};

}  // namespace zibbo
