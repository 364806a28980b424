/*
 * Fits the view to the safe area and switches the other cameras off, keeping references to them so
 * that OnDestroy can switch them back on.
 */
#include "gameplay/screen/CinematicsCamera.h"

#include "engine/Camera.h"
#include "engine/World.h"

namespace zibbo {

void CinematicsCamera::Awake() {
  Camera* camera = GetComponent<Camera>();
  if (!camera) return;
  camera->setOrthographicSize(kOrthographicSize);
  const float width = camera->pixelWidth(), height = camera->pixelHeight();
  const Rect safe = world().input().safeArea;
  // The rectangle is in shares of the screen: a safe area starting at 100 on a height of 2000
  // gives 0.05.
  if (width > 0 && height > 0)
    camera->setRect({safe.x / width, safe.y / height, safe.width / width, safe.height / height});
  for (Camera* other : Camera::allCameras(world()))
    if (other != camera) {
      other->setCullingMask(other->cullingMask() & ~(1u << kLayer));
      other->setEnabled(false);
      resting_.emplace_back(other);
    }
}

void CinematicsCamera::OnDestroy() {
  for (const Ref<Camera>& c : resting_)
    if (Camera* camera = c.get()) camera->setEnabled(true);
  resting_.clear();
}

}  // namespace zibbo
