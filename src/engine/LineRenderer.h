#pragma once
// Draws a polyline through its points, its width and colour going from the start values to
// the end values along its length.
#include <vector>

#include "engine/Renderer.h"
#include "engine/Vec.h"

namespace zibbo {

class LineRenderer : public Renderer {
 public:
  const std::vector<Vec3>& positions() const { return positions_; }
  void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
  std::size_t positionCount() const { return positions_.size(); }
  void SetPosition(std::size_t index, Vec3 point);
  // World points, or points in the object's local space.
  bool useWorldSpace() const { return useWorldSpace_; }
  void setUseWorldSpace(bool world) { useWorldSpace_ = world; }
  // Closes the line from the last point back to the first.
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  // World units, whatever the object's scale.
  float startWidth() const { return startWidth_; }
  void setStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void setEndWidth(float w) { endWidth_ = w; }
  Color startColor() const { return startColor_; }
  void setStartColor(Color c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void setEndColor(Color c) { endColor_ = c; }

  void render(const RenderView& view, RenderBackend& backend) override;

 private:
  std::vector<Vec3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 0.1f, endWidth_ = 0.1f;
  Color startColor_ = Color::white(), endColor_ = Color::white();
  std::vector<Vec2> points_;  // scratch, reused frame to frame
  std::vector<float> widths_;
  std::vector<Color> colors_;
};

}  // namespace zibbo
