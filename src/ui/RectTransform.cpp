/*
 * Turns anchors, pivot, anchored position and size delta into a stored size and the object's local
 * position. Most setters store their values and call apply, which reads the parent's stored size,
 * places this object and then goes down through the children, so a parent is settled before what
 * lies in it. The rectangle and the hit tests are worked out from the stored size and are as fresh
 * as the last apply.
 */
#include "ui/RectTransform.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace zibbo {

void RectTransform::setAnchorMin(Vec2 a) {
  anchorMin_ = a;
  apply();
}

void RectTransform::setAnchorMax(Vec2 a) {
  anchorMax_ = a;
  apply();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  apply();
}

void RectTransform::setPivot(Vec2 p) {
  pivot_ = p;
  apply();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  if (p == anchoredPosition_) return;
  anchoredPosition_ = p;
  // Children sit relative to the pivot, so a move leaves their places as they are.
  applyPosition();
}

void RectTransform::setSizeDelta(Vec2 s) {
  sizeDelta_ = s;
  apply();
}

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::setOffsets(Vec2 min, Vec2 max) {
  // The reverse of offsetMin and offsetMax: corners at x 10 and 110 with pivot 0.25 give size
  // delta 100 and anchored position 35.
  sizeDelta_ = max - min;
  anchoredPosition_ = {min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y};
  apply();
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // Insets count inwards, so the right and top ones are negated. Left 10 and right 20 give a size
  // delta of -30, which in a parent 400 wide makes 370.
  setOffsets({left, bottom}, {-right, -top});
}

void RectTransform::place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  apply();
}

void RectTransform::setSize(Vec2 size) {
  // With no parent rectangle the span is zero and the size delta becomes the size itself.
  const Vec2 parent = parentRectTransform() ? parentRectTransform()->size() : Vec2{};
  sizeDelta_ = {size.x - parent.x * (anchorMax_.x - anchorMin_.x), size.y - parent.y * (anchorMax_.y - anchorMin_.y)};
  apply();
}

Rect RectTransform::rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

RectTransform* RectTransform::parentRectTransform() const {
  GameObject* p = gameObject().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  const RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::worldRect() const {
  const Rect r = rect();
  const Vec3 a = transform().transformPoint({r.x, r.y, 0});
  const Vec3 b = transform().transformPoint({r.xMax(), r.yMax(), 0});
  // A negative scale swaps the two corners, hence the minimum and the absolute differences.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 RectTransform::screenToLocal(Vec2 screen, const Camera& camera) const {
  const Vec3 w = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
  // The object's own depth replaces the camera point's, so the point lies in its plane before it
  // is made local.
  const Vec3 l = transform().inverseTransformPoint({w.x, w.y, transform().position().z});
  return {l.x, l.y};
}

bool RectTransform::containsScreenPoint(Vec2 screen, const Camera& camera) const {
  return rect().contains(screenToLocal(screen, camera));
}

void RectTransform::applyPosition() {
  const RectTransform* parent = parentRectTransform();
  if (!parent) return;
  const Rect pr = parent->rect();
  // The reference point lies between the anchors at the pivot's fraction. In a parent 400 wide
  // with a centred pivot, anchors 0.25 and 0.75 and pivot 0.5 give -200 + 400 * 0.5 = 0.
  const float rx = pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x);
  const float ry = pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
  const Vec3 old = transform().localPosition();
  transform().setLocalPosition({rx + anchoredPosition_.x, ry + anchoredPosition_.y, old.z});
}

void RectTransform::apply(bool children) {
  const RectTransform* parent = parentRectTransform();
  if (parent) {
    const Vec2 ps = parent->size();
    size_ = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  } else {
    size_ = sizeDelta_;
  }
  applyPosition();
  if (!children) return;
  // The children read size_, so it must be set before this loop. A child without a layout
  // rectangle ends the descent on its branch.
  for (GameObject* child : gameObject().children())
    if (auto* rt = child->GetComponent<RectTransform>()) rt->apply(true);
}

}  // namespace zibbo
