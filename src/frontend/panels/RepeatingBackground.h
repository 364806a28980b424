#pragma once
// One of a pair of tiles as tall as the main camera's view, scrolling up without end; unlike
// the title screen's sky it starts afresh in every scene.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class Camera;

class RepeatingBackground : public Component {
 public:
  float speed = 0;  // world units a second
  bool isBg1 = false;
  Ref<Camera> cam;  // the main camera unless set
  float top = 0;
  float bottom = 0;

  void Awake() override;
  void Update() override;
};

}  // namespace zibbo
