#pragma once
// The engine's general random source, for choices that need not follow from a game's seed
// (booster cells, fireworks). Not the game's SeededRand. The App seeds it from --random-seed,
// a fixed value when headless, otherwise from entropy. Safe to call from any thread.
#include <cstdint>
#include <mutex>

namespace zibbo {

class RandomSource {
 public:
  static constexpr std::uint64_t kHeadlessSeed = 20260101;

  explicit RandomSource(std::uint64_t seed = kHeadlessSeed) : state_(seed) {}
  static std::uint64_t entropySeed();

  void seed(std::uint64_t seed);
  // Uniform between the two ends, both included (either order).
  float range(float min, float max);
  // Uniform in [min, max); min when max <= min.
  int rangeInt(int min, int max);
  // A uniform value in [0, 1], both ends included.
  float value() { return range(0.0f, 1.0f); }

 private:
  std::uint64_t next();  // with mutex_ held
  std::mutex mutex_;
  std::uint64_t state_;
};

}  // namespace zibbo
