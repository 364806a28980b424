#pragma once
// Compares two pictures pixel by pixel within a per-channel tolerance (picture tests).
#include <cstddef>

#include "engine/Image.h"

namespace zibbo::test {

struct ImageDifference {
  bool sameSize = false;
  std::size_t differing = 0;  // pixels with a channel beyond the tolerance
  std::size_t total = 0;
  int largestDelta = 0;  // over all channels of all pixels
  double fraction() const { return total ? static_cast<double>(differing) / static_cast<double>(total) : 1.0; }
};

class ImageCompare {
 public:
  static ImageDifference compare(const Image& a, const Image& b, int channelTolerance);
  // The expected picture dimmed, with the differing pixels in red.
  static Image highlight(const Image& expected, const Image& actual, int channelTolerance);
};

}  // namespace zibbo::test
