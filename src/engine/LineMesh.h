#pragma once
// Triangles for a thick polyline: mitred joins (limited on sharp turns) and a soft edge that
// fades to transparent over `feather` pixels on every side, so lines look smooth without
// multisampling.
#include <vector>

#include "engine/RenderBackend.h"
#include "engine/Vec.h"

namespace zibbo {

struct MeshVertex {
  Vec2 position;
  Color color;
};

class LineMesh {
 public:
  // Appends to `vertices` and `indices` (three per triangle).
  static void build(const LineDraw& line, float feather, std::vector<MeshVertex>& vertices, std::vector<int>& indices);
};

}  // namespace zibbo
