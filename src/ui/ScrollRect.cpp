/*
 * Moves a content rectangle under a viewport by drag, inertia and spring. A drag records where
 * pointer and content started, and each move places the content anew from those, softened beyond
 * the ends. LateUpdate measures the speed while the drag lasts; after the release it coasts on
 * that speed or pulls the content back to its end. Both paths use offsetFor to learn how far the
 * content is out of range, and setContentPosition to move it and tell the listeners.
 */
#include "ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/RectTransform.h"
#include "ui/UiRoot.h"

namespace zibbo {

namespace {

// How far a drag beyond an end moves the content: less and less the farther it goes.
float rubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result nears viewSize but never reaches it. With a view of 100, a pull of 100 gives (1 - 1
  // / 1.55) * 100, about 35.5, and the sign follows the pull.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

const Camera* ScrollRect::eventCamera(const PointerEventData& data) const {
  if (data.pressEventCamera) return data.pressEventCamera;
  if (const UiRoot* root = UiRoot::of(gameObject()); root && root->camera()) return root->camera();
  return Camera::forLayer(world(), gameObject().layer());
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
  const RectTransform* v = viewport();
  if (!v) return {};
  const Rect r = v->rect();
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
  const RectTransform* c = content_.get();
  const RectTransform* v = viewport();
  if (!c || !v) return {};
  const Rect r = c->rect();
  const Vec3 a = v->transform().inverseTransformPoint(c->transform().transformPoint({r.x, r.y, 0}));
  const Vec3 b = v->transform().inverseTransformPoint(c->transform().transformPoint({r.xMax(), r.yMax(), 0}));
  Bounds out{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  // Content smaller than the view counts as the view's size, grown about its pivot.
  const Bounds view = viewBounds();
  // The pivot decides which end stays put: content 60 high in a view of 100 with pivot y 1 keeps
  // its top, and its bottom goes down by the missing 40.
  const Vec2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = at(view.size(), axis) - at(out.size(), axis);
    if (excess > 0) {
      at(out.min, axis) -= excess * at(pivot, axis);
      at(out.max, axis) += excess * (1.0f - at(pivot, axis));
    }
  }
  return out;
}

Vec2 ScrollRect::offsetFor(Vec2 delta) const {
  Vec2 offset{};
  const Bounds view = viewBounds();
  Bounds content = contentBounds();
  content.min = content.min + delta;
  content.max = content.max + delta;
  const bool scrolls[2] = {horizontal_, vertical_};
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls[axis]) continue;
    // In range, minOffset is at least 0 and maxOffset at most 0. With a view of 0..100 and content
    // at 10..310, minOffset is -10: a gap at the left, closed by moving the content back by 10.
    const float minOffset = at(view.min, axis) - at(content.min, axis);
    const float maxOffset = at(view.max, axis) - at(content.max, axis);
    // Vertically the top end wins, horizontally the left end.
    if (axis == 0) {
      if (minOffset < -0.001f)
        at(offset, axis) = minOffset;
      else if (maxOffset > 0.001f)
        at(offset, axis) = maxOffset;
    } else {
      if (maxOffset > 0.001f)
        at(offset, axis) = maxOffset;
      else if (minOffset < -0.001f)
        at(offset, axis) = minOffset;
    }
  }
  return offset;
}

void ScrollRect::setContentPosition(Vec2 position) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vec2 p = c->anchoredPosition();
  if (horizontal_) p.x = position.x;
  if (vertical_) p.y = position.y;
  // Listeners hear only real moves, so a drag along a locked axis stays silent.
  if (p == c->anchoredPosition()) return;
  c->setAnchoredPosition(p);
  onValueChanged_.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

// A press stops the coasting content, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  const RectTransform* v = viewport();
  const Camera* cam = eventCamera(data);
  if (!v || !content_ || !cam) return;
  pointerStart_ = v->screenToLocal(data.position, *cam);
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  const RectTransform* v = viewport();
  const Camera* cam = eventCamera(data);
  if (!dragging_ || !v || !content_ || !cam) return;
  const Vec2 local = v->screenToLocal(data.position, *cam);
  // Measured from the start of the drag rather than from the last move, so the softening below
  // does not build up from one move to the next.
  Vec2 position = contentStart_ + (local - pointerStart_);
  // The bounds are taken where the content is now, so offsetFor needs the step from there, not the
  // position itself.
  const Vec2 offset = offsetFor(position - content_->anchoredPosition());
  position = position + offset;
  const Bounds view = viewBounds();
  // Adding the offset put the content exactly at its end; this lets it out again by the softened
  // amount. Pulled 100 too far in a view of 100, it rests about 35.5 beyond the end.
  if (offset.x != 0) position.x -= rubberDelta(offset.x, view.size().x);
  if (offset.y != 0) position.y -= rubberDelta(offset.y, view.size().y);
  setContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  const float dt = world().time().deltaTime;
  const Vec2 offset = offsetFor({});
  if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // Each axis is handled by itself: one can spring back while the other coasts. Out of range
      // the spring replaces the speed, so the content does not run on after it returns.
      if (at(offset, axis) != 0) {
        // Springs back to the end, the whole way within a few elasticity times.
        const float k = 1.0f - std::exp(-dt / std::max(0.01f, elasticity_ * 0.35f));
        // With elasticity 0.1 and a frame of 1/60 s, k is about 0.38, so an offset of 10 shrinks
        // to about 6.2. A share of the rest never quite arrives, so the last half unit is taken in
        // one step.
        const float step = std::fabs(at(offset, axis)) < 0.5f ? at(offset, axis) : at(offset, axis) * k;
        at(position, axis) += step;
        at(velocity_, axis) = 0;
      } else if (inertia_) {
        // Raising the rate to the frame time makes the slowdown independent of the frame rate: at
        // 0.135, a speed of 1000 is 135 after one second. Below 1 unit per second it is cut to
        // zero so that coasting ends.
        at(velocity_, axis) *= std::pow(decelerationRate_, dt);
        if (std::fabs(at(velocity_, axis)) < 1.0f) at(velocity_, axis) = 0;
        at(position, axis) += at(velocity_, axis) * dt;
      } else {
        at(velocity_, axis) = 0;
      }
    }
    setContentPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0 && hasPrevious_) {
    const Vec2 now = (c->anchoredPosition() - previousPosition_) * (1.0f / dt);
    // Blends in a part of each frame's speed, about a sixth at 60 frames per second, so a single
    // uneven frame hardly changes the throw at release.
    const float k = std::min(1.0f, dt * 10.0f);
    velocity_ = velocity_ + (now - velocity_) * k;
  }
  // Kept up outside drags too; otherwise the first frame of a drag would count all movement since
  // the last one as speed.
  previousPosition_ = c->anchoredPosition();
  hasPrevious_ = true;
}

float ScrollRect::normalized(int axis) const {
  const Bounds view = viewBounds(), content = contentBounds();
  const float hidden = at(content.size(), axis) - at(view.size(), axis);
  // Content that fits has nothing hidden to divide by, so the answer is just one end or the other.
  if (hidden <= 0.001f) return at(view.min, axis) > at(content.min, axis) ? 1.0f : 0.0f;
  return (at(view.min, axis) - at(content.min, axis)) / hidden;
}

void ScrollRect::setNormalized(int axis, float value) {
  RectTransform* c = content_.get();
  if (!c) return;
  const Bounds view = viewBounds(), content = contentBounds();
  const float hidden = at(content.size(), axis) - at(view.size(), axis);
  // The reverse of normalized: with a view of 0..100 and content 300 long, 0.25 puts the content's
  // lower end at -50. The value is not clamped; on a scrolling axis LateUpdate springs an excess
  // back.
  const float wantedMin = at(view.min, axis) - value * std::max(0.0f, hidden);
  Vec2 p = c->anchoredPosition();
  at(p, axis) += wantedMin - at(content.min, axis);
  if (p == c->anchoredPosition()) return;
  c->setAnchoredPosition(p);
  onValueChanged_.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

float ScrollRect::horizontalNormalizedPosition() const { return normalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float value) { setNormalized(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return normalized(1); }
void ScrollRect::setVerticalNormalizedPosition(float value) { setNormalized(1, value); }

}  // namespace zibbo
