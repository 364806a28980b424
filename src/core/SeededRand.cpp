#include "core/SeededRand.h"

#include <cmath>

namespace zibbo {

namespace {
// 2^-31, exact in single precision.
constexpr float kScale = 4.656612873077392578125e-10f;
}  // namespace

std::uint32_t SeededRand::nextInt() {
  // The product wraps to 32 bits before the modulus, as the game always did.
  const std::uint32_t p = state_ * 16807u;
  state_ = p % 2147483647u;
  return state_;
}

float SeededRand::nextFloat() {
  const float s = static_cast<float>(nextInt());
  return s * kScale;
}

std::int32_t SeededRand::nextIntRange(float min, float max) {
  const float lo = min + (-0.4999f);
  const float hi = max + 0.4999f;
  const float f = nextFloat();
  const float span = hi - lo;
  const float scaled = span * f;
  const float v = lo + scaled;
  // Round half to even, exactly on the single-precision value.
  return static_cast<std::int32_t>(std::nearbyint(v));
}

float SeededRand::nextDoubleRange(float min, float max) {
  const float f = nextFloat();
  const float span = max - min;
  const float scaled = span * f;
  return scaled + min;
}

}  // namespace zibbo
