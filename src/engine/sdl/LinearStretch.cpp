#include "engine/sdl/LinearStretch.h"

#include <stdexcept>

namespace zibbo {

namespace {

// 16.16 fixed point, and weights of 7 bits.
constexpr std::int64_t kOne = 1 << 16;
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

}  // namespace

LinearStretch::Tap LinearStretch::tap(int sourceSize, int size, int i) {
  // The centre of stretched pixel i, in source pixels, less half a pixel; the step is cut to
  // 16.16, the start rounded, and each pixel's place is the start plus i steps.
  const std::int64_t step = (static_cast<std::int64_t>(sourceSize) << 16) / size;
  const std::int64_t start = (kOne / 2 * sourceSize + size / 2) / size - kOne / 2;
  const std::int64_t at = start + step * i;
  if (at < 0) return {0, 0};
  const int index = static_cast<int>(at >> 16);
  // Past the last pair: the last pixel, all of it.
  if (index > sourceSize - 2) return {sourceSize - 2, kWeightOne};
  return {index, static_cast<int>((at >> (16 - kWeightBits)) & (kWeightOne - 1))};
}

void LinearStretch::run(const std::uint8_t* source, int sourcePitch, Size sourceSize, Size size, const Part& part,
                        std::uint8_t* out, int outPitch) {
  if (sourceSize.width < 2 || sourceSize.height < 2 || size.width < 1 || size.height < 1)
    throw std::logic_error("LinearStretch:size");
  if (part.width <= 0 || part.height <= 0) return;
  if (part.x < 0 || part.y < 0 || part.x + part.width > size.width || part.y + part.height > size.height)
    throw std::logic_error("LinearStretch:part");
  columns_.resize(static_cast<std::size_t>(part.width));
  for (int x = 0; x < part.width; ++x)
    columns_[static_cast<std::size_t>(x)] = tap(sourceSize.width, size.width, part.x + x);
  const int first = columns_.front().index;
  const int count = columns_.back().index + 2 - first;
  blended_.resize(static_cast<std::size_t>(count) * 2);
  for (int y = 0; y < part.height; ++y) {
    // The two source rows blended down first, each source column once; as SDL does, the
    // result keeps all its bits (15 a channel) until the row's pixels are made.
    const Tap row = tap(sourceSize.height, size.height, part.y + y);
    const auto* upper =
        reinterpret_cast<const std::uint32_t*>(source + static_cast<std::ptrdiff_t>(row.index) * sourcePitch);
    const auto* lower =
        reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(upper) + sourcePitch);
    const std::uint32_t wu = static_cast<std::uint32_t>(kWeightOne - row.weight),
                        wl = static_cast<std::uint32_t>(row.weight);
    for (int c = 0; c < count; ++c) {
      const std::uint32_t u = upper[first + c], l = lower[first + c];
      // Blue and red in one word, green and alpha in another: 16 bits each, never carrying over.
      blended_[static_cast<std::size_t>(c) * 2] = (u & 0x00ff00ffu) * wu + (l & 0x00ff00ffu) * wl;
      blended_[static_cast<std::size_t>(c) * 2 + 1] = ((u >> 8) & 0x00ff00ffu) * wu + ((l >> 8) & 0x00ff00ffu) * wl;
    }
    auto* to = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * outPitch);
    for (int x = 0; x < part.width; ++x) {
      const Tap& t = columns_[static_cast<std::size_t>(x)];
      const std::uint32_t* left = &blended_[static_cast<std::size_t>(t.index - first) * 2];
      const std::uint32_t wl = static_cast<std::uint32_t>(kWeightOne - t.weight),
                          wr = static_cast<std::uint32_t>(t.weight);
      const auto channel = [&](int word, int shift) {
        return (((left[word] >> shift) & 0xffffu) * wl + ((left[word + 2] >> shift) & 0xffffu) * wr) >>
               (2 * kWeightBits);
      };
      to[x] = channel(0, 0) | channel(1, 0) << 8 | channel(0, 16) << 16 | channel(1, 16) << 24;
    }
  }
}

}  // namespace zibbo
