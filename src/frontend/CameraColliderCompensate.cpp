/*
 * Offsets the collider by its position times one minus orthographic size over base size.
 */
#include "frontend/CameraColliderCompensate.h"

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zibbo {

void CameraColliderCompensate::LateUpdate() {
  if (init_) return;
  init_ = true;
  const Camera* camera = Camera::forLayer(world(), gameObject().layer());
  auto* collider = GetComponent<BoxCollider2D>();
  if (!camera || !collider || !(baseSize_ > 0.0f)) return;
  const float s = camera->orthographicSize();
  const Vec3 p = transform().position();
  // Size 6 over base 4.8 with x at 2 gives 2 - 2.5 = -0.5.
  collider->setOffset({p.x - s * p.x / baseSize_, p.y - s * p.y / baseSize_});
}

}  // namespace zibbo
