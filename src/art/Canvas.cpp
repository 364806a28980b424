/*
 * Combines painted canvases and turns them into bytes. Pixels stay premultiplied floats through
 * all the blending, with colour no greater than alpha, so layers add up without rounding between
 * them; only writeTo divides the alpha out and rounds, once, at the end.
 */
#include "art/Canvas.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "art/Noise.h"

namespace zibbo {

// A size of zero is allowed and gives a canvas on which the loops do nothing. The sides are
// widened before multiplying so that the product cannot overflow an int.
Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  if (width < 0 || height < 0) throw std::logic_error("Canvas:create");
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), PremulColor{});
}

void Canvas::draw(const Canvas& source, int x, int y, float opacity, Blend blend) {
  // Clips in the source's coordinates. A source 100 wide drawn at x = -10 on a canvas 50 wide uses
  // its columns 10 to 59; with no overlap the ranges are empty and nothing is drawn.
  const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
  const int sx1 = std::min(source.width_, width_ - x), sy1 = std::min(source.height_, height_ - y);
  for (int sy = sy0; sy < sy1; ++sy) {
    const PremulColor* from = &source.pixels_[static_cast<std::size_t>(sy) * source.width_];
    PremulColor* to = &pixels_[static_cast<std::size_t>(sy + y) * width_ + x];
    for (int sx = sx0; sx < sx1; ++sx)
      if (from[sx].a > 0.0f) blendInto(to[sx], from[sx], opacity, blend);
  }
}

void Canvas::drawScaled(const Canvas& source, float centreX, float centreY, float scale, float opacity) {
  // Written this way round so that a NaN scale is turned away as well.
  if (!(scale > 0.0f)) return;
  const float scx = static_cast<float>(source.width_) * 0.5f, scy = static_cast<float>(source.height_) * 0.5f;
  // Beyond its border the source counts as clear, which makes the scaled edges fade out instead of
  // ending in a hard step.
  const auto sample = [&source](int x, int y) {
    if (x < 0 || y < 0 || x >= source.width_ || y >= source.height_) return PremulColor{};
    return source.at(x, y);
  };
  // Only the pixels the scaled picture can reach, a pixel of slack round them.
  const int x0 = std::max(0, static_cast<int>(std::floor(centreX - (scx + 1.0f) * scale)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(centreY - (scy + 1.0f) * scale)) - 1);
  const int x1 = std::min(width_, static_cast<int>(std::ceil(centreX + (scx + 1.0f) * scale)) + 1);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(centreY + (scy + 1.0f) * scale)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Maps the centre of the target pixel back into the source. For a source 4 wide at scale 2
      // centred on 4, pixel 0 lands at -0.25: a quarter of the clear outside and three quarters of
      // source pixel 0.
      const float sx = (static_cast<float>(x) + 0.5f - centreX) / scale + scx - 0.5f;
      const float sy = (static_cast<float>(y) + 0.5f - centreY) / scale + scy - 0.5f;
      // floor and not a plain cast, which would turn -0.25 into 0 and make the weight negative.
      const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
      const PremulColor top = PremulColor::lerp(sample(ix, iy), sample(ix + 1, iy), fx);
      const PremulColor bottom = PremulColor::lerp(sample(ix, iy + 1), sample(ix + 1, iy + 1), fx);
      const PremulColor p = PremulColor::lerp(top, bottom, fy);
      if (p.a > 0.0f) blendInto(at(x, y), p, opacity, Blend::Over);
    }
}

void Canvas::grain(float amount, float scale, std::uint32_t seed) {
  const Noise noise(seed);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      PremulColor& p = at(x, y);
      if (p.a <= 0.0f) continue;
      const float k = 1.0f + amount * noise.fractal(static_cast<float>(x) / scale, static_cast<float>(y) / scale, 3);
      p.r = std::min(p.r * k, p.a);
      p.g = std::min(p.g * k, p.a);
      p.b = std::min(p.b * k, p.a);
    }
}

namespace {

// A 4 x 4 ordered dither, within half a step either way: smooth gradients come out without
// bands, and colours that fall on a whole step are left as they are.
constexpr float kDither[4][4] = {{-0.46875f, 0.03125f, -0.34375f, 0.15625f},
                                 {0.28125f, -0.21875f, 0.40625f, -0.09375f},
                                 {-0.28125f, 0.21875f, -0.40625f, 0.09375f},
                                 {0.46875f, -0.03125f, 0.34375f, -0.15625f}};

// Unpremultiplies one pixel to bytes: the start-up's hottest loop. Both versions do the same
// operations in the same order, so they give the same bytes.
inline void writePixel(const PremulColor& p, std::uint8_t* to, float dither) {
  const float a = std::min(std::max(p.a, 0.0f), 1.0f);
  // Alpha this low rounds to byte 0, so the colour is dropped too, and a division by zero is
  // avoided.
  const float inv = a > 0.5f / 255.0f ? 255.0f / a : 0.0f;
#if defined(__SSE2__)
  static_assert(sizeof(PremulColor) == 4 * sizeof(float));
  // Colour 0.25 at alpha 0.5 is scaled by 510 to 127.5, the straight value; alpha itself is scaled
  // by 255 alone.
  const __m128 scale = _mm_setr_ps(inv, inv, inv, 255.0f);
  const __m128 rgba = _mm_setr_ps(p.r, p.g, p.b, a);
  const __m128 v = _mm_min_ps(_mm_max_ps(_mm_mul_ps(rgba, scale), _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const float round = 0.5f + dither;
  // The conversion truncates, so the added half does the rounding. Alpha gets no dither, which
  // keeps even coverage even. The most a colour can reach is 255 + 0.96875, still byte 255.
  const __m128i n = _mm_cvttps_epi32(_mm_add_ps(v, _mm_setr_ps(round, round, round, 0.5f)));
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(n, n), _mm_setzero_si128());
  const int word = _mm_cvtsi128_si32(bytes);
  // The target need not be aligned for an int, so the four bytes are copied.
  std::memcpy(to, &word, 4);
#else
  const float v[4] = {p.r * inv, p.g * inv, p.b * inv, a * 255.0f};
  for (int k = 0; k < 4; ++k)
    to[k] = static_cast<std::uint8_t>(std::min(std::max(v[k], 0.0f), 255.0f) + (k < 3 ? 0.5f + dither : 0.5f));
#endif
}

}  // namespace

// Unlike draw, this does not clip: a canvas that would stick out throws before anything is
// written.
void Canvas::writeTo(Image& image, int x, int y) const {
  if (x < 0 || y < 0 || x + width_ > image.width || y + height_ > image.height)
    throw std::logic_error("Canvas:writeTo");
  for (int row = 0; row < height_; ++row) {
    const PremulColor* from = &pixels_[static_cast<std::size_t>(row) * width_];
    std::uint8_t* to = image.pixel(x, y + row);
    // The pattern follows the position in the image, not in the canvas. The same canvas written
    // elsewhere may therefore differ by a step in some colour bytes.
    const float* dither = kDither[(y + row) & 3];
    for (int i = 0; i < width_; ++i) writePixel(from[i], to + 4 * i, dither[(x + i) & 3]);
  }
}

Image Canvas::toImage() const {
  Image image(width_, height_);
  writeTo(image, 0, 0);
  return image;
}

}  // namespace zibbo
