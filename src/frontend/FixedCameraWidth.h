#pragma once
// Fits an orthographic camera, once when its object first becomes active, to a visible width
// of 6.4 world units inside the screen's safe area, with a 9:16 column on screens wider than
// that. The UI roots are fitted first, so that they read the screen before the camera
// narrows to its column; the screen placements follow the camera afterwards.
#include "engine/Component.h"
#include "engine/Vec.h"

namespace zibbo {

class Camera;

class FixedCameraWidth : public Component {
 public:
  static constexpr float kBaseSize = 5.12f;

  struct Fit {
    Rect viewport;
    float size = 0;
  };
  // The viewport and size for base size `base`, safe area `safeArea` (screen pixels), the
  // camera's pixel size before fitting and the screen's size.
  static Fit Compute(float base, Rect safeArea, float pixelWidth, float pixelHeight, int screenWidth, int screenHeight);

  void Awake() override;

 protected:
  virtual float baseSize() const { return kBaseSize; }
  // After the camera took its new size.
  virtual void afterFit(Camera& /*camera*/, float /*size*/) {}
};

}  // namespace zibbo
