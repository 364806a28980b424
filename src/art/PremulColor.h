#pragma once
// A colour with its alpha multiplied in: what the painter blends, so that gradients and
// soft edges never pick up dark fringes from transparent stops.
#include <algorithm>

#include "engine/Vec.h"

namespace zibbo {

struct PremulColor {
  float r = 0, g = 0, b = 0, a = 0;

  static PremulColor from(Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {c.r * a, c.g * a, c.b * a, a};
  }
  Color straight() const {
    if (a <= 0.0f) return Color::clear();
    return {r / a, g / a, b / a, a};
  }
  PremulColor scaled(float k) const { return {r * k, g * k, b * k, a * k}; }
  static PremulColor lerp(PremulColor p, PremulColor q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
};

}  // namespace zibbo
