#pragma once
// The camera of the scene "Cinematics": a fixed view of the film (half its height 4.8 units)
// over the screen's safe area, drawn over the play screen. The other cameras leave the films'
// layer to it, and rest while it shows: the chapter covers the screen, so drawing the play
// screen beneath would be wasted.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class Camera;

class CinematicsCamera : public Component {
 public:
  static constexpr float kOrthographicSize = 4.8f;
  static constexpr int kLayer = 30;
  static constexpr float kDepth = 200;

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Ref<Camera>> resting_;
};

}  // namespace zibbo
