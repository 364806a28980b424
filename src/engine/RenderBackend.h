#pragma once
// What the frame renderer asks of a drawing backend (SDL, or a recording fake in tests). All
// coordinates are pixels of the render target from its top-left corner, y down.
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
