#pragma once
// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel, rows top first.
// Procedural art draws into these; the renderer uploads them as textures, and the game's own
// renderer then lets their pixels go (the size stays): a picture is held once.
#include <cstdint>
#include <functional>
#include <vector>

namespace zibbo {

struct Image {
  int width = 0;
  int height = 0;
  // width * height * 4; empty once released. Mutable so that a shared, otherwise unchanging
  // picture can give its pixels up.
  mutable std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  bool hasPixels() const { return !empty() && rgba.size() == static_cast<std::size_t>(width) * height * 4; }
  // Makes the very same pixels again, for a picture that is let go until it is first drawn.
  std::function<std::vector<std::uint8_t>()> remake;

  // Main thread only, once nothing will read the pixels again (unless they can be remade).
  void releasePixels() const { std::vector<std::uint8_t>().swap(rgba); }
  // The pixels, remade if they were let go and can be; false when there are none.
  bool ensurePixels() const {
    if (!hasPixels() && remake && !empty()) rgba = remake();
    return hasPixels();
  }
  std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace zibbo
