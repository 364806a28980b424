#pragma once
// Moves a button's touch area to where the button shows after its camera's size changed from
// the size it was laid out for: once, on its first late update.
#include "engine/Component.h"

namespace zibbo {

class CameraColliderCompensate : public Component {
 public:
  static constexpr float kBaseSize = 4.8f;

  bool init() const { return init_; }
  float baseSize() const { return baseSize_; }
  void setBaseSize(float size) { baseSize_ = size; }

  void LateUpdate() override;

 private:
  bool init_ = false;
  float baseSize_ = kBaseSize;
};

}  // namespace zibbo
