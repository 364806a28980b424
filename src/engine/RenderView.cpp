/*
 * Works out once, from the camera's position and pixel rectangle, the scale and centre that
 * toTarget uses; later camera moves need a new view.
 */
#include "engine/RenderView.h"

#include "engine/Camera.h"

namespace zibbo {

RenderView::RenderView(const Camera& camera, int targetWidth, int targetHeight)
    : camera_(&camera), targetWidth_(targetWidth), targetHeight_(targetHeight), eye_(camera.transform().position()) {
  const Rect r = camera.pixelRect();
  pixelsPerUnit_ = r.height / (2.0f * camera.orthographicSize());
  centerX_ = r.x + r.width * 0.5f;
  // Flips y: a rectangle at y 0, 480 high, on a 960 target has its centre at 720 and its top at
  // 480.
  centerY_ = static_cast<float>(targetHeight) - (r.y + r.height * 0.5f);
  viewport_ = {r.x, static_cast<float>(targetHeight) - r.yMax(), r.width, r.height};
}

}  // namespace zibbo
