#pragma once
// The camera fitting of screens laid out for a view 6.0 units wide whose bottom edge must stay
// where it is: after fitting, the camera moves up by what its size grew.
#include "frontend/FixedCameraWidth.h"

namespace zibbo {

class StatusBarCamera : public FixedCameraWidth {
 public:
  static constexpr float kBaseSize = 4.8f;

 protected:
  float baseSize() const override { return kBaseSize; }
  void afterFit(Camera& camera, float size) override;
};

}  // namespace zibbo
