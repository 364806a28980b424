#pragma once
// The layout rectangle of a retained-mode UI object inside its parent's rectangle: two anchors
// (fractions of the parent's rectangle), a pivot (fraction of its own), the pivot's offset from
// the anchors and the size beyond the anchors' span. It places its object: the object's local
// position is the pivot, relative to the parent's pivot. An object whose parent has no layout
// rectangle is a root: its size is its size delta and its position is left alone.
#include "engine/Component.h"
#include "engine/Vec.h"

namespace zibbo {

class Camera;

class RectTransform : public Component {
 public:
  RectTransform() = default;

  void Awake() override { apply(); }

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMin(Vec2 a);
  void setAnchorMax(Vec2 a);
  void setAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p);
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vec2 p);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s);
  // The lower-left and upper-right corners relative to their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsets(Vec2 min, Vec2 max);

  // Placements: stretched over the parent with insets, or at one anchor point with a size.
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
  // Keeps the anchors and changes the size delta so the rectangle has that size.
  void setSize(Vec2 size);

  Vec2 size() const { return size_; }
  // In local units around the pivot.
  Rect rect() const;
  Rect parentRect() const;
  // The rectangle in world units (scale followed, rotation not).
  Rect worldRect() const;
  // A screen point on this rectangle's plane as the camera sees it, in local units.
  Vec2 screenToLocal(Vec2 screen, const Camera& camera) const;
  bool containsScreenPoint(Vec2 screen, const Camera& camera) const;

  // Places this object again, and with `children` everything laid out inside it.
  void apply(bool children = true);
  // The layout rectangle of the object's parent, or none.
  RectTransform* parentRectTransform() const;

 private:
  void applyPosition();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  Vec2 size_{100, 100};
};

}  // namespace zibbo
