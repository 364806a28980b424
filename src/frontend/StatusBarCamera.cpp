/*
 * Raises the fitted camera by its growth in half height: from 4.8 to 5.33 it rises 0.53, and the
 * bottom edge stays.
 */
#include "frontend/StatusBarCamera.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace zibbo {

void StatusBarCamera::afterFit(Camera& camera, float size) {
  Transform& t = camera.transform();
  const Vec3 p = t.localPosition();
  t.setLocalPosition({p.x, p.y + (size - kBaseSize), p.z});
}

}  // namespace zibbo
