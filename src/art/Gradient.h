#pragma once
// Colour stops along 0..1, looked up through a small table so that gradients cost one read a
// pixel. Interpolation is premultiplied, so fading to transparent keeps the hue.
#include <array>
#include <initializer_list>
#include <utility>

#include "art/PremulColor.h"
#include "engine/Vec.h"

namespace zibbo {

class Gradient {
 public:
  struct Stop {
    float at;
    Color color;
  };

  Gradient(std::initializer_list<Stop> stops);
  Gradient(Color from, Color to) : Gradient({{0.0f, from}, {1.0f, to}}) {}

  PremulColor at(float t) const {
    const float u = t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : t);
    return table_[static_cast<std::size_t>(u * (kSize - 1) + 0.5f)];
  }

 private:
  static constexpr std::size_t kSize = 256;
  std::array<PremulColor, kSize> table_;
};

}  // namespace zibbo
