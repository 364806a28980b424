#pragma once
// What fills a shape, by pixel position: one colour, or a gradient laid out linearly, radially
// (optionally squashed into an ellipse) or around a centre.
#include <cmath>
#include <numbers>
#include <utility>

#include "art/Gradient.h"
#include "art/PremulColor.h"

namespace zibbo::paint {

struct Solid {
  PremulColor color;
  explicit Solid(Color c) : color(PremulColor::from(c)) {}
  PremulColor operator()(float, float) const { return color; }
};

struct Linear {
  Gradient gradient;
  float x0, y0, dx, dy;  // direction scaled so that t runs 0..1 from start to end
  Linear(Gradient g, float fromX, float fromY, float toX, float toY) : gradient(std::move(g)), x0(fromX), y0(fromY) {
    const float ex = toX - fromX, ey = toY - fromY, ee = ex * ex + ey * ey;
    dx = ee > 0 ? ex / ee : 0;
    dy = ee > 0 ? ey / ee : 0;
  }
  PremulColor operator()(float x, float y) const { return gradient.at((x - x0) * dx + (y - y0) * dy); }
};

struct Radial {
  Gradient gradient;
  float cx, cy, irx, iry;
  Radial(Gradient g, float centreX, float centreY, float radiusX, float radiusY)
      : gradient(std::move(g)), cx(centreX), cy(centreY), irx(1.0f / radiusX), iry(1.0f / radiusY) {}
  Radial(Gradient g, float centreX, float centreY, float radius)
      : Radial(std::move(g), centreX, centreY, radius, radius) {}
  PremulColor operator()(float x, float y) const {
    const float u = (x - cx) * irx, v = (y - cy) * iry;
    return gradient.at(std::sqrt(u * u + v * v));
  }
};

// Around (cx, cy), t = 0 at `angle` going clockwise on screen.
struct Conic {
  Gradient gradient;
  float cx, cy, angle;
  Conic(Gradient g, float centreX, float centreY, float startAngle)
      : gradient(std::move(g)), cx(centreX), cy(centreY), angle(startAngle) {}
  PremulColor operator()(float x, float y) const {
    float a = std::atan2(y - cy, x - cx) - angle;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    a -= twoPi * std::floor(a / twoPi);
    return gradient.at(a / twoPi);
  }
};

}  // namespace zibbo::paint
