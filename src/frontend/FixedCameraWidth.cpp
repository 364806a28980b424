/*
 * Turns the safe area and the screen size into a camera viewport and an orthographic size, which
 * is half the visible height. Compute does the arithmetic without touching the scene; Awake
 * gathers its input, applies the result and ends with the afterFit hook.
 */
#include "frontend/FixedCameraWidth.h"

#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/FixedUIRootWidth.h"
#include "ui/ScreenPlacement.h"

namespace zibbo {

FixedCameraWidth::Fit FixedCameraWidth::Compute(float base, Rect r, float pw, float ph, int screenWidth,
                                                int screenHeight) {
  Fit fit;
  // The negated comparisons also catch NaN; such input gives the full viewport and the unchanged
  // base size, and no division by zero follows.
  if (!(pw > 0) || !(ph > 0) || screenWidth <= 0 || screenHeight <= 0) return {{0, 0, 1, 1}, base};
  const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
  fit.viewport = {r.x / pw, r.y / ph, r.width / pw, r.height / ph};
  float aspect = fit.viewport.height > 0 ? (fit.viewport.width * sw) / (fit.viewport.height * sh) : 1.0f;
  // On a full 1920x1080 screen the aspect is 1.778, so w is 0.316 and the column starts at 0.342.
  const float w = 0.5625f / aspect;
  if (w < 1.0f) {
    fit.viewport = {(1.0f - w) / 2.0f, 0.0f, w, 1.0f};
    aspect = (w * sw) / sh;
  }
  // With base 5.12 and aspect 0.5625 the size is 3.2 / 0.5625 = 5.69; the half width is then 3.2.
  fit.size = base * 0.625f * (aspect < 1.0f ? 1.0f / aspect : aspect);
  return fit;
}

void FixedCameraWidth::Awake() {
  Camera* camera = GetComponent<Camera>();
  if (!camera) {
    log::warning(gameObject().name() + ": camera fitting without a camera");
    return;
  }
  FixedUIRootWidth::FitAll(world());
  const float base = baseSize();
  camera->setOrthographicSize(base);
  const InputSnapshot& in = world().input();
  const Fit fit =
      Compute(base, in.safeArea, camera->pixelWidth(), camera->pixelHeight(), in.screenWidth, in.screenHeight);
  camera->setRect(fit.viewport);
  camera->setOrthographicSize(fit.size);
  ScreenPlacement::RecomputeAll(world());
  afterFit(*camera, fit.size);
}

}  // namespace zibbo
