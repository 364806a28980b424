#pragma once
// The small deterministic generator behind every board, piece sequence and mood change.
// Its arithmetic is part of the game: the daily game's boards must match on every machine.
#include <cstdint>

namespace zibbo {

class SeededRand {
 public:
  SeededRand() = default;
  explicit SeededRand(std::uint32_t state) { setSeed(state); }

  // The whole state, as saved games store it. A state of 0 would jam the generator for good,
  // so it is taken as 1.
  std::uint32_t seed() const { return state_; }
  void setSeed(std::uint32_t state) { state_ = state == 0 ? 1u : state; }

  std::uint32_t nextInt();
  float nextFloat();
  // Both ends included; callers pass whole numbers.
  std::int32_t nextIntRange(float min, float max);
  float nextDoubleRange(float min, float max);

 private:
  std::uint32_t state_ = 1;
};

}  // namespace zibbo
