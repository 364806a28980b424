#pragma once
// One camera's view of the world during a frame: where world points land on the render target.
#include "engine/Vec.h"

namespace zibbo {

class Camera;

class RenderView {
 public:
  RenderView(const Camera& camera, int targetWidth, int targetHeight);

  const Camera& camera() const { return *camera_; }
  // Target pixels from the top-left corner, y down.
  Vec2 toTarget(Vec3 world) const {
    return {centerX_ + (world.x - eye_.x) * pixelsPerUnit_, centerY_ - (world.y - eye_.y) * pixelsPerUnit_};
  }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The viewport on the target, y down.
  Rect viewport() const { return viewport_; }
  int targetWidth() const { return targetWidth_; }
  int targetHeight() const { return targetHeight_; }

 private:
  const Camera* camera_;
  int targetWidth_, targetHeight_;
  Vec3 eye_;
  float pixelsPerUnit_ = 0;
  float centerX_ = 0, centerY_ = 0;
  Rect viewport_;
};

}  // namespace zibbo
