#pragma once
// Passes drawing on to another backend, moving every text piece by a pixel offset and painting
// it in one colour (keeping each piece's own transparency): the shadow and outline passes of
// sprite texts, which must not show the rich text's colours.
#include "engine/RenderBackend.h"

namespace zibbo {

class TintedTextBackend : public RenderBackend {
 public:
  TintedTextBackend(RenderBackend& inner, Color color, Vec2 offsetPixels)
      : inner_(inner), color_(color), offset_(offsetPixels) {}

  void beginFrame(int width, int height) override { inner_.beginFrame(width, height); }
  void beginCamera(const CameraPass& pass) override { inner_.beginCamera(pass); }
  void drawSprite(const SpriteDraw& draw) override { inner_.drawSprite(draw); }
  void drawLine(const LineDraw& draw) override { inner_.drawLine(draw); }
  void drawText(const TextDraw& draw) override;
  void setClip(const Rect* targetRect) override { inner_.setClip(targetRect); }
  void endFrame() override { inner_.endFrame(); }
  const TextMeasurer& measurer() const override { return inner_.measurer(); }
  bool readPixels(Image& out) override { return inner_.readPixels(out); }

 private:
  RenderBackend& inner_;
  Color color_;
  Vec2 offset_;
};

}  // namespace zibbo
