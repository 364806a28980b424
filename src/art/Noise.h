#pragma once
// Smooth value noise from a seed, the same on every machine: stone grain, clouds, sparkle
// placement.
#include <cstdint>

namespace zibbo {

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : seed_(seed) {}

  // -1..1 for any integer lattice point.
  float lattice(int x, int y) const;
  // -1..1, smooth between lattice points one unit apart.
  float value(float x, float y) const;
  // Sum of `octaves` octaves, each twice as fine and half as strong; about -1..1.
  float fractal(float x, float y, int octaves) const;

  // A whole number from a hash of the seed and the inputs, for deterministic scatter.
  static std::uint32_t hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
  // 0..1 from the same hash.
  static float unit(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

 private:
  std::uint32_t seed_;
};

}  // namespace zibbo
