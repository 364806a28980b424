/*
 * Measures how far two RGBA pictures differ and draws where they do. Both steps judge a pixel by
 * its worst single channel, so with equal sizes and tolerance the pixels counted are the ones
 * painted red.
 */
#include "support/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

namespace zibbo::test {

namespace {
int pixelDelta(const std::uint8_t* p, const std::uint8_t* q) {
  int worst = 0;
  for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
  return worst;
}
}  // namespace

ImageDifference ImageCompare::compare(const Image& a, const Image& b, int channelTolerance) {
  ImageDifference d;
  d.sameSize = a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
  // Without equal sizes no pixel is examined, so callers test sameSize before trusting the counts.
  if (!d.sameSize) return d;
  d.total = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
  for (std::size_t i = 0; i < d.total; ++i) {
    const int delta = pixelDelta(&a.rgba[i * 4], &b.rgba[i * 4]);
    d.largestDelta = std::max(d.largestDelta, delta);
    // A delta of exactly the tolerance passes, though it still raises largestDelta.
    if (delta > channelTolerance) ++d.differing;
  }
  return d;
}

Image ImageCompare::highlight(const Image& expected, const Image& actual, int channelTolerance) {
  Image out(expected.width, expected.height);
  // Unequal sizes give only the dimmed expected picture, as actual may lack the same coordinates.
  const bool comparable = expected.width == actual.width && expected.height == actual.height;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      const std::uint8_t* e = expected.pixel(x, y);
      std::uint8_t* o = out.pixel(x, y);
      if (comparable && pixelDelta(e, actual.pixel(x, y)) > channelTolerance) {
        o[0] = 255;
        o[1] = 0;
        o[2] = 0;
      } else {
        // Quarter brightness, 200 becoming 50, lets the red stand out.
        for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(e[c] / 4);
      }
      o[3] = 255;
    }
  return out;
}

}  // namespace zibbo::test
