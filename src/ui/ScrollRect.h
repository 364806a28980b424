#pragma once
// A scroll view of the retained-mode UI: its content (a layout rectangle inside the viewport)
// follows drags along the axes it scrolls, runs on with inertia after a release, stretches
// elastically beyond its ends and springs back. The positions along each axis run 0..1
// (vertically 0 at the bottom, 1 at the top).
#include "engine/Component.h"
#include "engine/Handle.h"
#include "ui/RectTransform.h"
#include "ui/UiEventHandler.h"
#include "ui/UiListeners.h"

namespace zibbo {

class Camera;

class ScrollRect : public Component, public UiEventHandler {
 public:
  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* content) { content_ = content; }
  // Its own rectangle unless set.
  RectTransform* viewport() const;
  void setViewport(RectTransform* viewport) { viewport_ = viewport; }

  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  // The share of speed kept after one second of coasting.
  float decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(float rate) { decelerationRate_ = rate; }
  // Seconds, roughly, that springing back from beyond an end takes.
  float elasticity() const { return elasticity_; }
  void setElasticity(float seconds) { elasticity_ = seconds; }

  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float value);
  UiListeners<Vec2>& onValueChanged() { return onValueChanged_; }

  unsigned handledEvents() const override { return InitializePotentialDrag | BeginDrag | Drag | EndDrag; }
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void LateUpdate() override;

 protected:
  // The camera that turns the gesture's screen points into the viewport's units.
  const Camera* eventCamera(const PointerEventData& data) const;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  // Content and viewport in the viewport's local units; content at least the viewport's size.
  Bounds viewBounds() const;
  Bounds contentBounds() const;
  // How far the content, moved by `delta`, must go back to be within its ends.
  Vec2 offsetFor(Vec2 delta) const;
  void setContentPosition(Vec2 position);
  float normalized(int axis) const;
  void setNormalized(int axis, float value);

  Ref<RectTransform> content_, viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float elasticity_ = 0.1f;
  bool dragging_ = false;
  Vec2 velocity_{};
  Vec2 pointerStart_{}, contentStart_{}, previousPosition_{};
  bool hasPrevious_ = false;
  UiListeners<Vec2> onValueChanged_;
};

}  // namespace zibbo
