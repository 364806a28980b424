#pragma once
// A second board-seed hand-off, which the play screen consults before GameSetup's seed.
#include <cstdint>

namespace zibbo {

class MenuComm {
 public:
  static std::uint32_t seed;
  // When set, the play screen seeds its boards from `seed`. No menu sets it.
  static bool used;

  static void Reset();

  MenuComm() = delete;
};

}  // namespace zibbo
