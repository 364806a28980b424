#pragma once
// A premultiplied float picture that procedural art paints on: shapes given as distance
// functions are filled with coverage-based anti-aliasing (a wider feather gives soft shadows
// and glows), canvases are composited, and the result is written into an engine Image.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Paint.h"
#include "art/PremulColor.h"
#include "art/Sdf.h"
#include "engine/Image.h"

namespace zibbo {

enum class Blend {
  Over,    // paint on top
  Atop,    // paint on top, only where something is already painted (shading, details)
  Behind,  // paint under what is there
  Erase,   // cut away
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  PremulColor& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const PremulColor& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void clear() { std::fill(pixels_.begin(), pixels_.end(), PremulColor{}); }

  // Fills the shape. Its edge fades over `feather` pixels (1: a crisp anti-aliased edge).
  template <sdf::Shape S, class P>
  void fill(const S& shape, const P& paint, Blend blend = Blend::Over, float feather = 1.0f, float opacity = 1.0f) {
    const sdf::Box b = sdf::Box::meet(shape.bounds().grown(feather + 1.0f),
                                      {0, 0, static_cast<float>(width_), static_cast<float>(height_)});
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.y1)));
    const float inv = 1.0f / feather;
    for (int y = y0; y < y1; ++y) {
      PremulColor* row = &pixels_[static_cast<std::size_t>(y) * width_];
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = x0; x < x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float d = shape(px, py);
        // A distance changes by at most about one a pixel, so a pixel far outside or far
        // inside vouches for its next neighbours: skip them, or fill them without asking.
        const float run = (std::abs(d) - 0.5f * feather) * kStepTrust;
        const int more = run >= 2.0f ? std::min(static_cast<int>(run) - 1, x1 - 1 - x) : 0;
        if (d >= 0.5f * feather) {
          x += more;
          continue;
        }
        if (d <= -0.5f * feather) {
          for (const int end = x + more; x <= end; ++x)
            blendInto(row[x], paint(static_cast<float>(x) + 0.5f, py), opacity, blend);
          --x;
          continue;
        }
        const float cover = std::clamp(0.5f - d * inv, 0.0f, 1.0f) * opacity;
        if (cover <= 0.0f) continue;
        blendInto(row[x], paint(px, py), cover, blend);
      }
    }
  }
  template <sdf::Shape S>
  void fill(const S& shape, Color color, Blend blend = Blend::Over, float feather = 1.0f) {
    fill(shape, paint::Solid(color), blend, feather);
  }

  // Draws another canvas with its top-left at (x, y).
  void draw(const Canvas& source, int x, int y, float opacity = 1.0f, Blend blend = Blend::Over);
  // Draws another canvas `scale` times its size with its centre at (centreX, centreY),
  // sampled bilinearly.
  void drawScaled(const Canvas& source, float centreX, float centreY, float scale, float opacity = 1.0f);
  // Multiplies colour (not alpha) by 1 + amount × noise, for paper or stone grain.
  void grain(float amount, float scale, std::uint32_t seed);

  // Writes the picture, straight alpha, into `image` with its top-left at (x, y).
  void writeTo(Image& image, int x, int y) const;
  Image toImage() const;

  static void blendInto(PremulColor& d, PremulColor s, float cover, Blend blend) {
    s = s.scaled(cover);
    switch (blend) {
      case Blend::Over: {
        const float k = 1.0f - s.a;
        d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
        break;
      }
      case Blend::Atop: {
        const float k = 1.0f - s.a;
        d = {s.r * d.a + d.r * k, s.g * d.a + d.g * k, s.b * d.a + d.b * k, d.a};
        break;
      }
      case Blend::Behind: {
        const float k = 1.0f - d.a;
        d = {d.r + s.r * k, d.g + s.g * k, d.b + s.b * k, d.a + s.a * k};
        break;
      }
      case Blend::Erase: {
        const float k = 1.0f - s.a;
        d = d.scaled(k);
        break;
      }
    }
  }

 private:
  // How far a distance is trusted to predict the next pixels; below 1 because some shapes'
  // distances are only close to true ones.
  static constexpr float kStepTrust = 0.7f;

  int width_ = 0;
  int height_ = 0;
  std::vector<PremulColor> pixels_;
};

}  // namespace zibbo
