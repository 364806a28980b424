/*
 * Switches the covered cameras off while this component is enabled, and back on when it is
 * disabled or destroyed.
 */
#include "frontend/startup/SplashCover.h"

#include "engine/Camera.h"

namespace zibbo {

void SplashCover::OnEnable() { setCovering(true); }

void SplashCover::OnDisable() { setCovering(false); }

void SplashCover::OnDestroy() { setCovering(false); }

void SplashCover::setCovering(bool covering) {
  for (const Ref<Camera>& camera : covered)
    if (Camera* c = camera.get()) c->setEnabled(!covering);
}

}  // namespace zibbo
