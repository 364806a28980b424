#pragma once
// A backend that keeps every call instead of drawing, for tests of what is drawn and in what
// order. Text measures with a fixed advance.
#include <string>
#include <vector>

#include "engine/FixedAdvanceMeasurer.h"
#include "engine/RenderBackend.h"

namespace zibbo {

class RecordingRenderBackend : public RenderBackend {
 public:
  enum class Kind { BeginFrame, Camera, Sprite, Line, Text, EndFrame };
  struct Call {
    Kind kind = Kind::BeginFrame;
    const Camera* camera = nullptr;  // the pass a draw belongs to
    const Renderer* source = nullptr;
    CameraPass pass;
    SpriteDraw sprite;
    TextDraw textDraw;  // its text is in `text`
    std::string text;
    std::vector<Vec2> points;
    std::vector<float> widths;
    std::vector<Color> colors;
  };

  void beginFrame(int width, int height) override;
  void beginCamera(const CameraPass& pass) override;
  void drawSprite(const SpriteDraw& draw) override;
  void drawLine(const LineDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void endFrame() override;
  const TextMeasurer& measurer() const override { return measurer_; }
  bool readPixels(Image&) override { return false; }

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> draws() const;  // sprites, lines and texts only
  // Names of the objects drawn, in order; with `cameras`, each pass's camera object first as
  // "camera:NAME".
  std::vector<std::string> drawnNames(bool cameras = false) const;
  void clear() { calls_.clear(); }
  int frameWidth() const { return width_; }
  int frameHeight() const { return height_; }

 private:
  std::vector<Call> calls_;
  const Camera* camera_ = nullptr;
  FixedAdvanceMeasurer measurer_;
  int width_ = 0, height_ = 0;
};

}  // namespace zibbo
