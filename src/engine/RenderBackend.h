#pragma once
// What the frame renderer asks of a drawing backend (SDL, or a recording fake in tests). All
// coordinates are pixels of the render target from its top-left corner, y down.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "engine/Image.h"
#include "engine/Vec.h"

namespace zibbo {

class Camera;
class Renderer;
class Sprite;
class TextMeasurer;

// Whole pixels of the render target, from its top-left corner, y down.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(width) * height; }
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  PixelRect intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  PixelRect unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return {x0, y0, std::max(right(), o.right()) - x0, std::max(bottom(), o.bottom()) - y0};
  }
  bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct CameraPass {
  const Camera* camera = nullptr;
  int x = 0, y = 0, width = 0, height = 0;  // the viewport; drawing is clipped to it
  bool clear = true;
  Color background;
};

struct SpriteDraw {
  const Sprite* sprite = nullptr;
  // Where the sprite rectangle's top-left, top-right, bottom-right and bottom-left land.
  std::array<Vec2, 4> corners;
  Color tint;
  const Renderer* source = nullptr;
};

struct LineDraw {
  std::span<const Vec2> points;
  std::span<const float> widths;  // full width at each point
  std::span<const Color> colors;  // at each point
  bool loop = false;
  const Renderer* source = nullptr;
};

struct TextDraw {
  std::string_view text;  // one line's piece of one style
  float pixelSize = 0;    // em height
  bool bold = false;
  bool underline = false;
  Color color;
  Vec2 position;       // top-left of the piece's line box (its ascent above the baseline)
  float rotation = 0;  // degrees, counter-clockwise on screen, about `position`
  const Renderer* source = nullptr;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Starts a frame of that size, cleared to black.
  virtual void beginFrame(int width, int height) = 0;
  // Starts a frame that draws only inside `areas`, over the frame the target holds (the rest
  // of it stays as it is); the same calls follow as for a whole frame. A backend that keeps no
  // pixels draws the whole frame.
  virtual void beginPartialFrame(int width, int height, std::span<const PixelRect> /*areas*/) {
    beginFrame(width, height);
  }
  virtual void beginCamera(const CameraPass& pass) = 0;
  virtual void drawSprite(const SpriteDraw& draw) = 0;
  virtual void drawLine(const LineDraw& draw) = 0;
  virtual void drawText(const TextDraw& draw) = 0;
  // Limits what follows to a rectangle of the target within the camera's viewport; none: the
  // whole viewport again. A new camera pass ends any clip.
  virtual void setClip(const Rect* /*targetRect*/) {}
  virtual void endFrame() = 0;
  // Sizes are in pixels.
  virtual const TextMeasurer& measurer() const = 0;
  // The frame last drawn; false when the backend keeps no pixels.
  virtual bool readPixels(Image& out) = 0;
};

}  // namespace zibbo
