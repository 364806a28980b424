#pragma once
// A pulsing sprite that also wiggles: each larger step turns it one way, each normal step
// back, so its angle runs 0, +2, 0, -2, 0 ... in step with the pulse, from 0 at every enable.
#include "frontend/panels/FlashingSpriteScript.h"

namespace zibbo {

class FlashingAndRotatingSpriteScript : public FlashingSpriteScript {
 public:
  int rotateDirection = 1;
  float rotationAmount = 2.0f;  // degrees a step

  void OnEnable() override;

 protected:
  void onEnlarged() override;
  void onNormal() override;

 private:
  void turn();
};

}  // namespace zibbo
