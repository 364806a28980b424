/*
 * Plain value types for points, colours and rectangles, passed by copy and without checks on their
 * contents. The operators return new values and leave their operands alone. Comparisons are exact
 * per component, so two results that differ only by rounding are not equal.
 */
#pragma once
// Small vector and colour types of the engine, single precision like the rules.
#include <cmath>
#include <cstdint>

namespace zibbo {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  // The factor goes on the right only; there is no overload for a float on the left.
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  // Scales z as well, which a uniform scale in 3D needs.
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  Vec2 xy() const { return {x, y}; }
};

// Colour with components 0..1.
struct Color {
  // A default colour is opaque white, not transparent black.
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
  static Color fromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    // Dividing by a float keeps the fraction: 51 becomes 0.2 and 255 exactly 1.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  // Returns a changed copy; the colour it is called on stays as it was.
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// A rectangle by its lower-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // All four edges count as inside, so a point on the shared edge of two touching rectangles is in
  // both. A negative width or height contains nothing.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  friend bool operator==(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }
};

}  // namespace zibbo
