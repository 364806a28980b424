/*
 * Hashes a seed and whole numbers into repeatable values and builds smooth noise from them:
 * `fractal` sums calls to `value`, which blends four `lattice` values drawn from the hash. Nothing
 * but the seed is stored.
 */
#include "art/Noise.h"

#include <cmath>

namespace zibbo {

std::uint32_t Noise::hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float Noise::unit(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The 24 bits kept fit a float exactly, so the result stays below 1.
  return static_cast<float>(hash(a, b, c) >> 8) / 16777216.0f;
}

float Noise::lattice(int x, int y) const {
  return unit(seed_, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) * 2.0f - 1.0f;
}

float Noise::value(float x, float y) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float u = x - fx, v = y - fy;
  // This easing is flat at 0 and 1, so neighbouring cells join without a crease.
  u = u * u * (3.0f - 2.0f * u);
  v = v * v * (3.0f - 2.0f * v);
  const float a = lattice(ix, iy), b = lattice(ix + 1, iy);
  const float c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
  const float top = a + (b - a) * u, bottom = c + (d - c) * u;
  return top + (bottom - top) * v;
}

float Noise::fractal(float x, float y, int octaves) const {
  float sum = 0, amplitude = 0.5f, frequency = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * value(x * frequency, y * frequency);
    frequency *= 2.0f;
    amplitude *= 0.5f;
  }
  // Three octaves weigh 0.875 together, doubled to 1.75 at the extreme.
  return sum * 2.0f;
}

}  // namespace zibbo
