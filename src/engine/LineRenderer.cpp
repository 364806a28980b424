/*
 * Converts the line's points to target pixels, gives each a width and colour by its distance along
 * the line, and passes the backend one draw. The draw only views the scratch vectors, which the
 * next render overwrites, so a backend that needs them later must copy them.
 */
#include "engine/LineRenderer.h"

#include <stdexcept>

#include "engine/RenderBackend.h"
#include "engine/RenderView.h"
#include "engine/Transform.h"

namespace zibbo {

namespace {
Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void LineRenderer::SetPosition(std::size_t index, Vec3 point) {
  if (index >= positions_.size()) throw std::logic_error("LineRenderer:SetPosition");
  positions_[index] = point;
}

void LineRenderer::render(const RenderView& view, RenderBackend& backend) {
  if (positions_.size() < 2) return;
  const Transform& t = transform();
  points_.clear();
  for (const Vec3& p : positions_) points_.push_back(view.toTarget(useWorldSpace_ ? p : t.transformPoint(p)));

  // Width and colour follow the distance along the line, as a fraction of its length.
  const std::size_t n = points_.size();
  const std::size_t closing = loop_ ? 1 : 0;
  float total = 0;
  // For a loop the closing side counts too: a square's corners get the fractions 0, 0.25, 0.5 and
  // 0.75.
  for (std::size_t i = 1; i < n + closing; ++i) total += (points_[i % n] - points_[i - 1]).length();
  widths_.assign(n, 0.0f);
  colors_.assign(n, startColor_);
  float along = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) along += (points_[i] - points_[i - 1]).length();
    // Points all in one spot have no length between them, so the index decides; n is at least 2
    // here, so the divisor is not zero.
    const float f = total > 0.0f ? along / total : static_cast<float>(i) / static_cast<float>(n - 1);
    widths_[i] = (startWidth_ + (endWidth_ - startWidth_) * f) * view.pixelsPerUnit();
    colors_[i] = lerp(startColor_, endColor_, f);
  }
  LineDraw d;
  d.points = points_;
  d.widths = widths_;
  d.colors = colors_;
  d.loop = loop_;
  d.source = this;
  backend.drawLine(d);
}

}  // namespace zibbo
