#pragma once
// One frame's drawing, kept: every call the frame renderer made, with the pixels each may
// touch. A display compares a frame with the one it shows and draws again only what changed:
// nothing when nothing did, else the few rectangles where calls differ.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/FixedAdvanceMeasurer.h"
#include "engine/RenderBackend.h"

namespace zibbo {

class DrawList : public RenderBackend {
 public:
  // Text is measured (for layout and for what it covers) by `measurer`, which must outlive the
  // list: the one of the backend the list is replayed on. None: a fixed advance.
  explicit DrawList(const TextMeasurer* measurer = nullptr) : measurer_(measurer) {}

  void beginFrame(int width, int height) override;
  void beginCamera(const CameraPass& pass) override;
  void drawSprite(const SpriteDraw& draw) override;
  void drawLine(const LineDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void setClip(const Rect* targetRect) override;
  void endFrame() override;
  const TextMeasurer& measurer() const override { return measurer_ ? *measurer_ : fixed_; }
  bool readPixels(Image&) override { return false; }

  int width() const { return width_; }
  int height() const { return height_; }
  // Calls kept, cameras and clips included.
  std::size_t size() const { return count_; }
  void clear();

  // Makes the same calls on `backend`: the whole frame, or only inside `areas`.
  void replay(RenderBackend& backend) const;
  void replay(RenderBackend& backend, std::span<const PixelRect> areas) const;

  // Where this frame's pixels may differ from those of `shown`, as at most `maxAreas`
  // rectangles; empty when it draws exactly the same, nothing when it is of another size.
  std::optional<std::vector<PixelRect>> changesSince(const DrawList& shown, std::size_t maxAreas = 8) const;

  // The clip of a camera's viewport limited to a rectangle of the target (none: the viewport).
  static PixelRect clipFor(const PixelRect& viewport, const Rect* target);
  // Merges overlapping rectangles, then the closest pairs until at most `maxAreas` remain.
  static void mergeAreas(std::vector<PixelRect>& areas, std::size_t maxAreas);

 private:
  enum class Op : std::uint8_t { Camera, Clip, Sprite, Line, Text };
  struct Item {
    Op op = Op::Camera;
    PixelRect clip;      // in effect for the call
    PixelRect bounds;    // the pixels it may change, within the clip (of text: see boundsOf)
    bool draws = false;  // may change any pixel at all
    std::uint64_t hash = 0;
    CameraPass pass;
    bool clipped = false;  // a clip call limiting to `clipTarget`
    Rect clipTarget;
    SpriteDraw sprite;                   // its sprite is read only while the frame is replayed
    std::shared_ptr<const Image> image;  // keeps its address from naming another image
    int spriteX = 0, spriteY = 0, spriteWidth = 0, spriteHeight = 0;
    TextDraw text;
    std::string textStorage;
    std::vector<Vec2> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    bool loop = false;
    const Renderer* source = nullptr;
  };

  Item& next(Op op);
  PixelRect boundsOf(const Item& item) const;
  bool sameDrawing(const Item& a, const Item& b) const;
  void replayCalls(RenderBackend& backend) const;

  const TextMeasurer* measurer_;
  FixedAdvanceMeasurer fixed_;
  int width_ = 0, height_ = 0;
  bool begun_ = false;
  PixelRect viewport_, clip_;
  // Items beyond `count_` are spare, kept for their storage.
  std::vector<Item> items_;
  std::size_t count_ = 0;
};

}  // namespace zibbo
