/*
 * Draws numbers from one 64-bit state that each step advances under the mutex, so a seed fixes the
 * sequence for a given order of calls. Both range methods discard raw values at or above the
 * largest multiple of their step count that fits 64 bits, since a plain remainder would favour the
 * low results.
 */
#include "engine/RandomSource.h"

#include <algorithm>
#include <random>

namespace zibbo {

std::uint64_t RandomSource::entropySeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

void RandomSource::seed(std::uint64_t seed) {
  std::lock_guard lock(mutex_);
  state_ = seed;
}

// SplitMix64: small, fast and the same on every machine (std:: distributions are not).
std::uint64_t RandomSource::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float RandomSource::range(float min, float max) {
  constexpr std::uint64_t kSteps = 1ull << 24;
  std::uint64_t k;
  {
    std::lock_guard lock(mutex_);
    // kSteps + 1 equally likely steps, so that both 0 and 1 can come out.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % (kSteps + 1);
    do k = next();
    while (k >= limit);
    k %= kSteps + 1;
  }
  // The ends come back exactly as given, without rounding.
  if (k == 0) return min;
  if (k == kSteps) return max;
  const double t = static_cast<double>(k) / static_cast<double>(kSteps);
  const float v = static_cast<float>(min + (static_cast<double>(max) - min) * t);
  // Rounding to float must not step outside the ends, which may come in either order.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

int RandomSource::rangeInt(int min, int max) {
  if (max <= min) return min;
  // Widened first, as max - min can overflow int: from -2000000000 to 2000000000 the span is
  // 4000000000.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  std::uint64_t k;
  {
    std::lock_guard lock(mutex_);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    do k = next();
    while (k >= limit);
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(k % span));
}

}  // namespace zibbo
