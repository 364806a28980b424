#pragma once
// A sprite that pulses for attention: a little larger, then its own size, each for a while,
// for as long as it blinks. The pulse starts each time the component is enabled and ends when
// it or its object is disabled, so enabling it again never runs two.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace zibbo {

class FlashingSpriteScript : public Component {
 public:
  bool isBlinking = true;
  float imageScale = 1.02f;
  float timeToScale = 0.75f;  // seconds at each size
  // Transforms scale uniformly: one factor stands for the three axes.
  float originalScale = 1.0f;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Called as the sprite takes each size.
  virtual void onEnlarged() {}
  virtual void onNormal() {}

 private:
  Routine pulse();
  RoutineId routine_ = 0;
};

}  // namespace zibbo
