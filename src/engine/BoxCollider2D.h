#pragma once
// A rectangle of its object that the pointer can hit, in the object's local units (so it
// follows the object's position, scale and rotation).
#include "engine/Component.h"
#include "engine/Vec.h"

namespace zibbo {

class BoxCollider2D : public Component {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : size_(size), offset_(offset) {}

  Vec2 size() const { return size_; }
  void setSize(Vec2 size) { size_ = size; }
  // The centre of the rectangle from the object's origin.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset) { offset_ = offset; }

  bool OverlapPoint(Vec2 worldPoint) const;

 private:
  Vec2 size_{1, 1};
  Vec2 offset_{};
};

}  // namespace zibbo
