#pragma once
// A slider of the 2D toolkit: a knob on a track with a filled part, its value 0..1 set by a tap
// on the track or by dragging, unless the global input block is on.
#include "engine/Handle.h"
#include "ui/SpriteControl.h"
#include "ui/UiListeners.h"

namespace zibbo {

class Camera;
class GameObject;
class UiImage;

class SpriteSlider : public SpriteControl {
 public:
  // A slider `width` long (world units) with a knob `height` tall.
  static SpriteSlider& Create(GameObject& parent, std::string name, float width, float height);

  float value() const { return value_; }
  // Clamped to 0..1; listeners hear a change only when `notify`.
  void setValue(float value, bool notify = false);
  UiListeners<float>& onValueChanged() { return onValueChanged_; }
  float width() const { return width_; }

  unsigned handledEvents() const override { return PointerDown | InitializePotentialDrag | BeginDrag | Drag; }
  void OnPointerDown(PointerEventData& data) override { follow(data); }
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnBeginDrag(PointerEventData& data) override { follow(data); }
  void OnDrag(PointerEventData& data) override { follow(data); }

 private:
  void follow(const PointerEventData& data);
  void show();

  float value_ = 0;
  float width_ = 1;
  float height_ = 0.3f;
  Ref<GameObject> knob_;
  Ref<UiImage> fill_;
  UiListeners<float> onValueChanged_;
};

}  // namespace zibbo
