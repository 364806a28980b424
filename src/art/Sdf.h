#pragma once
// Shapes as signed distance functions in pixels (negative inside), y down as image rows run.
// The painter turns a distance into coverage, so every edge is anti-aliased for free and
// shapes combine by min/max. Each shape also knows the box it can touch.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/Vec.h"

namespace zibbo::sdf {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  static Box join(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }
  static Box meet(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  }
};

inline float len(float x, float y) { return std::sqrt(x * x + y * y); }

struct Circle {
  float cx, cy, r;
  float operator()(float x, float y) const { return len(x - cx, y - cy) - r; }
  Box bounds() const { return {cx - r, cy - r, cx + r, cy + r}; }
};

// Close to the true distance near the edge, which is all the coverage needs.
struct Ellipse {
  float cx, cy, rx, ry, angle;  // radians, clockwise on screen
  Ellipse(float centreX, float centreY, float radiusX, float radiusY, float turn = 0)
      : cx(centreX),
        cy(centreY),
        rx(radiusX),
        ry(radiusY),
        angle(turn),
        c_(std::cos(turn)),
        s_(std::sin(turn)),
        irx_(1.0f / radiusX),
        iry_(1.0f / radiusY) {}
  float operator()(float x, float y) const {
    float px = x - cx, py = y - cy;
    if (angle != 0) {
      const float qx = c_ * px + s_ * py;
      py = -s_ * px + c_ * py;
      px = qx;
    }
    const float k0 = len(px * irx_, py * iry_);
    const float k1 = len(px * irx_ * irx_, py * iry_ * iry_);
    if (k1 <= 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
  }
  Box bounds() const {
    const float r = std::max(rx, ry);
    return {cx - r, cy - r, cx + r, cy + r};
  }

 private:
  float c_, s_, irx_, iry_;
};

struct RoundRect {
  float cx, cy, hw, hh, radius;
  float operator()(float x, float y) const {
    const float qx = std::abs(x - cx) - hw + radius;
    const float qy = std::abs(y - cy) - hh + radius;
    return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  }
  Box bounds() const { return {cx - hw, cy - hh, cx + hw, cy + hh}; }
};

// A segment with round ends: strokes, limbs, brows.
struct Capsule {
  float ax, ay, bx, by, r;
  float operator()(float x, float y) const {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float dd = dx * dx + dy * dy;
    const float h = dd > 0 ? std::clamp((px * dx + py * dy) / dd, 0.0f, 1.0f) : 0.0f;
    return len(px - dx * h, py - dy * h) - r;
  }
  Box bounds() const {
    return {std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r};
  }
};

// A stroked circular arc from angle a0 to a1 (radians, clockwise on screen from +x, a1 > a0).
struct Arc {
  float cx, cy, radius, a0, a1, halfWidth;
  Arc(float centreX, float centreY, float r, float from, float to, float half)
      : cx(centreX),
        cy(centreY),
        radius(r),
        a0(from),
        a1(to),
        halfWidth(half),
        c0_(std::cos(from)),
        s0_(std::sin(from)),
        c1_(std::cos(to)),
        s1_(std::sin(to)) {}
  float operator()(float x, float y) const {
    const float px = x - cx, py = y - cy;
    // Inside the sweep when clockwise of the start ray and anticlockwise of the end ray.
    const bool afterStart = c0_ * py - s0_ * px >= 0.0f, beforeEnd = c1_ * py - s1_ * px <= 0.0f;
    const bool within = a1 - a0 <= std::numbers::pi_v<float> ? (afterStart && beforeEnd) : (afterStart || beforeEnd);
    if (within) return std::abs(len(px, py) - radius) - halfWidth;
    const float e0 = len(px - radius * c0_, py - radius * s0_);
    const float e1 = len(px - radius * c1_, py - radius * s1_);
    return std::min(e0, e1) - halfWidth;
  }
  Box bounds() const {
    const float r = radius + halfWidth;
    return {cx - r, cy - r, cx + r, cy + r};
  }

 private:
  float c0_, s0_, c1_, s1_;
};

// Everything on one side of a line: the side the normal (nx, ny) points away from.
struct HalfPlane {
  float px, py, nx, ny;
  float operator()(float x, float y) const { return (x - px) * nx + (y - py) * ny; }
  Box bounds() const { return {-1e6f, -1e6f, 1e6f, 1e6f}; }
};

struct Polygon {
  std::vector<Vec2> points;
  float operator()(float x, float y) const {
    const std::size_t n = points.size();
    float d = (x - points[0].x) * (x - points[0].x) + (y - points[0].y) * (y - points[0].y);
    float sign = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const float ex = points[j].x - points[i].x, ey = points[j].y - points[i].y;
      const float wx = x - points[i].x, wy = y - points[i].y;
      const float ee = ex * ex + ey * ey;
      const float h = ee > 0 ? std::clamp((wx * ex + wy * ey) / ee, 0.0f, 1.0f) : 0.0f;
      const float bx = wx - ex * h, by = wy - ey * h;
      d = std::min(d, bx * bx + by * by);
      const bool c1 = y >= points[i].y, c2 = y<points[j].y, c3 = ex * wy> ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  }
  Box bounds() const {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vec2& p : points) b = Box::join(b, {p.x, p.y, p.x, p.y});
    return b;
  }

  // A star of `tips` points, the first pointing at `angle` (radians, clockwise from +x).
  static Polygon star(float cx, float cy, float outer, float inner, int tips, float angle) {
    Polygon p;
    for (int i = 0; i < tips * 2; ++i) {
      const float a = angle + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(tips);
      const float r = i % 2 == 0 ? outer : inner;
      p.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
  }
  static Polygon regular(float cx, float cy, float r, int sides, float angle) {
    Polygon p;
    for (int i = 0; i < sides; ++i) {
      const float a = angle + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
      p.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
  }
  // Points given in a unit square (0..1), placed into a box.
  static Polygon fitted(std::initializer_list<Vec2> unit, float x, float y, float w, float h) {
    Polygon p;
    for (const Vec2& u : unit) p.points.push_back({x + u.x * w, y + u.y * h});
    return p;
  }
};

// A heart whose tip is at the bottom; `size` is its height.
struct Heart {
  float cx, cy, size;
  float operator()(float x, float y) const {
    // The classic construction works in units with the tip at the origin and y up.
    float px = std::abs(x - cx) / size;
    float py = (cy + size * 0.5f - y) / size;
    float d;
    if (py + px > 1.0f) {
      d = len(px - 0.25f, py - 0.75f) - std::numbers::sqrt2_v<float> / 4.0f;
    } else {
      const float a = (px - 0.0f) * (px - 0.0f) + (py - 1.0f) * (py - 1.0f);
      const float m = 0.5f * std::max(px + py, 0.0f);
      const float b = (px - m) * (px - m) + (py - m) * (py - m);
      d = std::sqrt(std::min(a, b)) * (px - py > 0 ? 1.0f : -1.0f);
    }
    return d * size;
  }
  Box bounds() const { return {cx - size * 0.62f, cy - size * 0.6f, cx + size * 0.62f, cy + size * 0.55f}; }
};

// Combinators -------------------------------------------------------------------------------

template <class A, class B>
struct Union {
  A a;
  B b;
  float operator()(float x, float y) const { return std::min(a(x, y), b(x, y)); }
  Box bounds() const { return Box::join(a.bounds(), b.bounds()); }
};

// A union that melts the two shapes together over `k` pixels.
template <class A, class B>
struct SmoothUnion {
  A a;
  B b;
  float k;
  float operator()(float x, float y) const {
    const float da = a(x, y), db = b(x, y);
    const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
    return db + (da - db) * h - k * h * (1.0f - h);
  }
  Box bounds() const { return Box::join(a.bounds(), b.bounds()).grown(k * 0.25f); }
};

template <class A, class B>
struct Intersect {
  A a;
  B b;
  float operator()(float x, float y) const { return std::max(a(x, y), b(x, y)); }
  Box bounds() const { return Box::meet(a.bounds(), b.bounds()); }
};

template <class A, class B>
struct Subtract {
  A a;
  B b;
  float operator()(float x, float y) const { return std::max(a(x, y), -b(x, y)); }
  Box bounds() const { return a.bounds(); }
};

// Grows (by > 0) or shrinks the shape.
template <class A>
struct Offset {
  A a;
  float by;
  float operator()(float x, float y) const { return a(x, y) - by; }
  Box bounds() const { return a.bounds().grown(std::max(by, 0.0f)); }
};

// The band of `width` pixels centred on the shape's edge.
template <class A>
struct Outline {
  A a;
  float width;
  float operator()(float x, float y) const { return std::abs(a(x, y)) - width * 0.5f; }
  Box bounds() const { return a.bounds().grown(width * 0.5f); }
};

// The shape moved by (dx, dy).
template <class A>
struct Moved {
  A a;
  float dx, dy;
  float operator()(float x, float y) const { return a(x - dx, y - dy); }
  Box bounds() const {
    const Box b = a.bounds();
    return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
  }
};

template <class A>
struct Rotated {
  A a;
  float cx, cy, angle;  // radians, clockwise on screen
  Rotated(A shape, float centreX, float centreY, float turn)
      : a(std::move(shape)), cx(centreX), cy(centreY), angle(turn), c_(std::cos(turn)), s_(std::sin(turn)) {}
  float operator()(float x, float y) const {
    const float px = x - cx, py = y - cy;
    return a(cx + c_ * px + s_ * py, cy - s_ * px + c_ * py);
  }
  Box bounds() const {
    const Box b = a.bounds();
    const float r = std::max(
        {len(b.x0 - cx, b.y0 - cy), len(b.x1 - cx, b.y0 - cy), len(b.x0 - cx, b.y1 - cy), len(b.x1 - cx, b.y1 - cy)});
    return {cx - r, cy - r, cx + r, cy + r};
  }

 private:
  float c_, s_;
};

template <class S>
concept Shape = requires(const S& s, float x) {
  { s(x, x) } -> std::convertible_to<float>;
  { s.bounds() } -> std::convertible_to<Box>;
};

template <Shape A, Shape B>
Union<A, B> operator|(A a, B b) {
  return {std::move(a), std::move(b)};
}
template <Shape A, Shape B>
Intersect<A, B> operator&(A a, B b) {
  return {std::move(a), std::move(b)};
}
template <Shape A, Shape B>
Subtract<A, B> operator-(A a, B b) {
  return {std::move(a), std::move(b)};
}

}  // namespace zibbo::sdf
