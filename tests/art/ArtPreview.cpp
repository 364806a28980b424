/*
 * Helpers for looking at painted art outside the game: a folder taken from the environment, a PNG
 * writer, and two ways to compose a picture, a blocky enlargement and a filtered, rotated
 * placement. Composing works in memory only; savePng writes the file and reports a failure on
 * stderr and by returning false.
 */
#include "art/ArtPreview.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace zibbo::test {

std::string previewFolder() {
  const char* dir = std::getenv("ZIBBO_ART_PREVIEW");
  return dir ? dir : "";
}

bool savePng(const Image& image, const std::string& path) {
  // The surface borrows the image's pixels, four bytes each, without copying them, so the image
  // must stay alive until SDL_FreeSurface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::cerr << "surface: " << SDL_GetError() << "\n";
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) std::cerr << "png " << path << ": " << IMG_GetError() << "\n";
  SDL_FreeSurface(surface);
  return ok;
}

Image zoom(const Image& image, int x, int y, int width, int height, int factor) {
  Image out(width * factor, height * factor);
  for (int oy = 0; oy < out.height; ++oy)
    for (int ox = 0; ox < out.width; ++ox) {
      // Integer division repeats source pixels: with factor 4, output columns 0 to 3 all read
      // column x. Places outside the image are skipped.
      const int sx = x + ox / factor, sy = y + oy / factor;
      if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
      const std::uint8_t* from = image.pixel(sx, sy);
      std::uint8_t* to = out.pixel(ox, oy);
      for (int k = 0; k < 4; ++k) to[k] = from[k];
    }
  return out;
}

void blit(Canvas& target, const Sprite& sprite, float worldX, float worldY, float ppu, float left, float top,
          float scale, float degrees) {
  const Image& image = *sprite.image();
  const float k = scale * ppu / sprite.pixelsPerUnit();  // target pixels per sprite pixel
  // World y grows upward and canvas y downward, hence top - worldY; with left -2 and ppu 100,
  // worldX 1 lands on column 300.
  const float px = (worldX - left) * ppu, py = (top - worldY) * ppu;
  const float pivotX = sprite.pivot().x * static_cast<float>(sprite.width());
  const float pivotY = (1.0f - sprite.pivot().y) * static_cast<float>(sprite.height());
  const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  // With its pivot inside, no corner of the sprite is farther away than its diagonal, so this box
  // holds any rotation.
  const float reach = k * std::hypot(static_cast<float>(sprite.width()), static_cast<float>(sprite.height()));
  for (int y = std::max(0, static_cast<int>(py - reach)); y < std::min(target.height(), static_cast<int>(py + reach));
       ++y)
    for (int x = std::max(0, static_cast<int>(px - reach)); x < std::min(target.width(), static_cast<int>(px + reach));
         ++x) {
      // Back from the target pixel to the sprite pixel (screen y is down, rotation anticlockwise).
      const float dx = (static_cast<float>(x) + 0.5f - px) / k, dy = (static_cast<float>(y) + 0.5f - py) / k;
      const float u = c * dx - s * dy + pivotX, v = s * dx + c * dy + pivotY;
      // Pixel centres lie at halves, so u = 10.75 becomes 10.25 and mixes columns 10 and 11 by
      // 0.75 and 0.25.
      const float fu = u - 0.5f, fv = v - 0.5f;
      const int iu = static_cast<int>(std::floor(fu)), iv = static_cast<int>(std::floor(fv));
      PremulColor sum{};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          const int sx = iu + i, sy = iv + j;
          if (sx < 0 || sy < 0 || sx >= sprite.width() || sy >= sprite.height()) continue;
          const float w = (i ? fu - static_cast<float>(iu) : 1.0f - (fu - static_cast<float>(iu))) *
                          (j ? fv - static_cast<float>(iv) : 1.0f - (fv - static_cast<float>(iv)));
          const std::uint8_t* p = image.pixel(sprite.x() + sx, sprite.y() + sy);
          // Colour is weighted by alpha before it is summed, so clear pixels do not tint the
          // edges.
          const float al = p[3] / 255.0f * w;
          sum = {sum.r + p[0] / 255.0f * al, sum.g + p[1] / 255.0f * al, sum.b + p[2] / 255.0f * al, sum.a + al};
        }
      if (sum.a > 0) Canvas::blendInto(target.at(x, y), sum, 1.0f, Blend::Over);
    }
}

}  // namespace zibbo::test
