#pragma once
// Stretches 32-bit pixels with linear filtering exactly as SDL's software renderer does (its
// fixed-point steps, 7-bit weights and rounding), but can make any part of the stretched picture
// on its own: a frame that repaints a few small areas stretches a large picture only there, and
// its pixels equal those of the whole picture stretched at once. That spares keeping a stretched
// copy of every large picture.
#include <cstdint>
#include <vector>

namespace zibbo {

class LinearStretch {
 public:
  struct Size {
    int width, height;
  };
  struct Part {
    int x, y, width, height;  // within the stretched picture
  };
  // Writes `part` of `source` (each side at least 2 pixels) stretched to `size` to `out`, whose
  // rows are `outPitch` bytes apart; `source` points at the top-left source pixel, its rows
  // `sourcePitch` bytes apart. The part must lie inside the stretched picture.
  void run(const std::uint8_t* source, int sourcePitch, Size sourceSize, Size size, const Part& part, std::uint8_t* out,
           int outPitch);

 private:
  // Where along one axis each stretched pixel reads: the first source pixel of its pair and
  // the weight of the second, in 128ths.
  struct Tap {
    int index;
    int weight;
  };
  struct Axis {
    Axis(int sourceSize, int size);
    Tap tap(int i) const;
    int source;
    std::int64_t step, start;
  };
  // `count` pixels of two source rows blended into `blended_`, the lower weighing `weight`.
  void blendRows(const std::uint8_t* upper, const std::uint8_t* lower, int count, int weight);
  // One pixel from two neighbouring columns of `blended_`, the right weighing `weight`.
  static std::uint32_t blendColumns(const std::uint16_t* left, int weight);

  // Kept from run to run, so that a frame's many small parts allocate nothing.
  std::vector<Tap> columns_;
  std::vector<std::uint16_t> blended_;  // a row blended down: blue, green, red, alpha of each pixel
};

}  // namespace zibbo
