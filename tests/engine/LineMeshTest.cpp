/*
 * Checks the triangles built for a line: its extent, its corners, and input that gives no proper
 * line. A helper lays one width and one colour over the points, builds the mesh and returns its
 * vertices and indices. The tests then look at bounds, single vertices and counts, not at a drawn
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/LineMesh.h"

namespace zibbo {
namespace {

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;
};

// The static vectors are overwritten by the next call. That is harmless to meshes returned
// earlier, since each has its own vertices and indices.
Mesh build(std::vector<Vec2> points, float width, bool loop = false, Color color = Color::white()) {
  static std::vector<Vec2> p;
  static std::vector<float> w;
  static std::vector<Color> c;
  p = points;
  w.assign(points.size(), width);
  c.assign(points.size(), color);
  LineDraw d;
  d.points = p;
  d.widths = w;
  d.colors = c;
  d.loop = loop;
  Mesh m;
  LineMesh::build(d, 1.0f, m.vertices, m.indices);
  return m;
}

// Vertices with alpha 0 are the outer rim where the soft edge fades out. Leaving them out gives
// the solid body; counting them gives the full extent. Without matching vertices the size comes
// out negative.
Rect bounds(const Mesh& m, bool opaqueOnly) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const MeshVertex& v : m.vertices) {
    if (opaqueOnly && v.color.a == 0) continue;
    x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool hasVertexNear(const Mesh& m, Vec2 p) {
  for (const MeshVertex& v : m.vertices)
    if (std::fabs(v.position.x - p.x) < 1e-4f && std::fabs(v.position.y - p.y) < 1e-4f) return true;
  return false;
}

TEST(LineMesh, StraightLineIsItsWidthWithASoftEdgeAllRound) {
  // Half the width on either side of y 10 gives 8 to 12. The soft rim adds one pixel all round, at
  // the two ends as well.
  const Mesh m = build({{10, 10}, {30, 10}}, 4);
  EXPECT_EQ(bounds(m, true), (Rect{10, 8, 20, 4}));
  EXPECT_EQ(bounds(m, false), (Rect{9, 7, 22, 6}));
  EXPECT_EQ(m.indices.size() % 3, 0u);
  // Each index must point at an existing vertex.
  for (int i : m.indices) ASSERT_LT(static_cast<std::size_t>(i), m.vertices.size());
}

TEST(LineMesh, CornersAreMitredAndSharpTurnsLimited) {
  const Mesh corner = build({{0, 0}, {10, 0}, {10, 10}}, 2);
  EXPECT_TRUE(hasVertexNear(corner, {9, 1}));    // inside of the turn
  EXPECT_TRUE(hasVertexNear(corner, {11, -1}));  // outside, the mitre's tip
  // The line turns back almost on itself, at about 0.0001 radians. An unlimited mitre at half
  // width 1 would reach some 20000 pixels out, so the bound of 20 fails unless the mitre is cut.
  const Mesh back = build({{0, 0}, {10, 0}, {0, 0.001f}}, 2);
  for (const MeshVertex& v : back.vertices) {
    ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    EXPECT_LT(std::fabs(v.position.x), 20.0f);
  }
}

TEST(LineMesh, DegenerateInputsAndLoops) {
  // A single point, or two equal ones, has no direction and so gives no triangles.
  EXPECT_TRUE(build({{5, 5}}, 2).indices.empty());
  EXPECT_TRUE(build({{5, 5}, {5, 5}}, 2).indices.empty());
  // Repeated points are dropped, not turned into spikes.
  EXPECT_EQ(build({{0, 0}, {10, 0}, {10, 0}, {20, 0}}, 2).vertices.size(),
            build({{0, 0}, {10, 0}, {20, 0}}, 2).vertices.size());
  // A closed square: four joins, no end caps.
  const Mesh square = build({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, true);
  // Four vertices at each of the four joins. Each side, the closing one included, is three strips
  // of two triangles, which makes 18 indices.
  EXPECT_EQ(square.vertices.size(), 16u);
  EXPECT_EQ(square.indices.size(), 4u * 18u);
  // Hairlines draw a pixel wide and fainter.
  const Mesh thin = build({{0, 0}, {10, 0}}, 0.25f);
  // A quarter of a pixel is widened to one, and the alpha is lowered to make up for it.
  EXPECT_EQ(bounds(thin, true).height, 1.0f);
  for (const MeshVertex& v : thin.vertices) EXPECT_LE(v.color.a, 0.5f);
}

}  // namespace
}  // namespace zibbo
