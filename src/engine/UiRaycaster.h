#pragma once
// What is under the pointer: the objects whose active colliders contain a screen point, as
// seen by the cameras that draw their layers, top first (the camera drawn last, then the
// object's renderer in reverse drawing order). The UI kit builds its hit tests on this.
#include <vector>

#include "engine/Vec.h"

namespace zibbo {

class Camera;
class GameObject;
class World;

struct RaycastHit {
  GameObject* gameObject = nullptr;
  Camera* camera = nullptr;
  Vec3 worldPoint;  // at the object's depth
};

class UiRaycaster {
 public:
  // Each object once, with the topmost camera that sees it there. An object without a
  // renderer of its own or below it sorts as layer 0, order 0 at its own depth.
  static std::vector<RaycastHit> RaycastAll(const World& world, Vec2 screenPoint);
};

}  // namespace zibbo
