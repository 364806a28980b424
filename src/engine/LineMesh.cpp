/*
 * Turns a polyline into triangles: each kept point yields a strip of four vertices across the
 * line, clear, solid, solid, clear, and neighbouring strips are joined by three quads, so the
 * colour fades out over the two outer ones. An open line also gets a transparent strip beyond each
 * end. Output is appended and indices count from the vertices already there, so several lines can
 * share one pair of buffers.
 */
#include "engine/LineMesh.h"

#include <algorithm>
#include <cmath>

namespace zibbo {

namespace {

constexpr float kMiterLimit = 4.0f;

Vec2 normalized(Vec2 v) {
  const float l = v.length();
  return l > 0.0f ? Vec2{v.x / l, v.y / l} : Vec2{};
}

Vec2 perpendicular(Vec2 d) { return {-d.y, d.x}; }

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

void LineMesh::build(const LineDraw& line, float feather, std::vector<MeshVertex>& vertices,
                     std::vector<int>& indices) {
  const std::size_t count = std::min({line.points.size(), line.widths.size(), line.colors.size()});
  // Points on top of each other give no direction; keep the first of each run.
  std::vector<std::size_t> keep;
  for (std::size_t i = 0; i < count; ++i)
    if (keep.empty() || (line.points[i] - line.points[keep.back()]).length() > 1e-3f) keep.push_back(i);
  bool loop = line.loop;
  // A closed line may repeat its first point at the end, and the repeat would give a segment of no
  // length. A, B, A shrinks to two points here and is then drawn open.
  if (loop && keep.size() > 2 && (line.points[keep.back()] - line.points[keep.front()]).length() <= 1e-3f)
    keep.pop_back();
  if (keep.size() < 3) loop = false;
  const std::size_t n = keep.size();
  if (n < 2) return;
  auto point = [&](std::size_t i) { return line.points[keep[i]]; };

  const std::size_t segments = loop ? n : n - 1;
  std::vector<Vec2> dirs(segments);
  for (std::size_t i = 0; i < segments; ++i) dirs[i] = normalized(point((i + 1) % n) - point(i));

  const int base = static_cast<int>(vertices.size());
  auto addStrip = [&](Vec2 p, Vec2 side, float half, Color c) {
    const Color clear = c.withAlpha(0.0f);
    vertices.push_back({p + side * (half + feather), clear});
    vertices.push_back({p + side * half, c});
    vertices.push_back({p - side * half, c});
    vertices.push_back({p - side * (half + feather), clear});
  };
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 side;
    if (!loop && i == 0) {
      side = perpendicular(dirs.front());
    } else if (!loop && i == n - 1) {
      side = perpendicular(dirs.back());
    } else {
      const Vec2 before = perpendicular(dirs[(i + segments - 1) % segments]);
      const Vec2 after = perpendicular(dirs[i % segments]);
      const Vec2 m = normalized(before + after);
      const float cosHalf = dot(m, after);
      // A join is stretched by 1/cosHalf to keep the width: a right-angle turn has cosHalf 0.707
      // and reaches 1.41 times as far. A line doubling back on itself has no usable middle
      // direction, so it takes the side of the segment before.
      side = cosHalf > 1e-3f ? m * std::min(1.0f / cosHalf, kMiterLimit) : before;
    }
    float half = line.widths[keep[i]] * 0.5f;
    Color c = line.colors[keep[i]];
    // Thinner than a pixel: a pixel wide, fainter.
    if (half < 0.5f) {
      // Width 0.5 gives half 0.25, so alpha is halved; width 0 becomes fully clear.
      c.a *= std::max(0.0f, half * 2.0f);
      half = 0.5f;
    }
    addStrip(point(i), side, half, c);
  }
  auto quad = [&](int a, int b, int c, int d) { indices.insert(indices.end(), {a, b, c, a, c, d}); };
  auto joinStrips = [&](int from, int to) {
    for (int k = 0; k < 3; ++k) quad(from + k, from + k + 1, to + k + 1, to + k);
  };
  for (std::size_t i = 0; i < segments; ++i)
    joinStrips(base + static_cast<int>(i) * 4, base + static_cast<int>((i + 1) % n) * 4);
  if (loop) return;

  // Soft ends: each end strip again, pushed out by the feather and fully transparent.
  auto cap = [&](int strip, Vec2 outward) {
    const int first = static_cast<int>(vertices.size());
    for (int k = 0; k < 4; ++k) {
      // Copied by value, since push_back can move the vector's storage.
      MeshVertex v = vertices[static_cast<std::size_t>(strip + k)];
      v.position = v.position + outward * feather;
      v.color.a = 0;
      vertices.push_back(v);
    }
    joinStrips(strip, first);
  };
  cap(base, dirs.front() * -1.0f);
  cap(base + static_cast<int>(n - 1) * 4, dirs.back());
}

}  // namespace zibbo
