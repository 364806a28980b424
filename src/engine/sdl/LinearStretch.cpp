/*
 * Stretches a part of a 32-bit picture in two passes: down, then across. run() works out with Axis
 * which pair of source columns each output pixel reads. For each output row it then has
 * blendRows() merge two source rows into blended_, from which blendColumns() makes each pixel.
 * Both helpers have an SSE2 form and a plain one that use the same weights and shifts. The member
 * buffers are rewritten by each run, so one object cannot serve two runs at once.
 */
#include "engine/sdl/LinearStretch.h"

#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zibbo {

namespace {

// 16.16 fixed point, and weights of 7 bits.
constexpr std::int64_t kOne = 1 << 16;
// Two weighings by up to 128 take a channel to at most 255 * 128 * 128, and the closing shift by
// 14 brings that back to 255. After the first weighing the peak is 32640, which still fits a
// signed 16-bit lane, as the multiply-add in blendColumns() needs.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

}  // namespace

// Going from 4 pixels to 2 gives step 131072 (2.0) and start 32768 (0.5), so the two pixels read
// at 0.5 and 2.5. Going from 2 to 4 gives step 0.5 and start -0.25.
LinearStretch::Axis::Axis(int sourceSize, int size)
    : source(sourceSize),
      // The centre of stretched pixel i, in source pixels, less half a pixel: the step is cut to
      // 16.16, the start rounded, and each pixel's place is the start plus i steps.
      step((static_cast<std::int64_t>(sourceSize) << 16) / size),
      start((kOne / 2 * sourceSize + size / 2) / size - kOne / 2) {}

// With 2 pixels stretched to 4, the places -0.25, 0.25, 0.75 and 1.25 become {0, 0}, {0, 32}, {0,
// 96} and {0, 128}. The index never exceeds source - 2, so the second pixel of the pair exists
// even where its weight is 0.
LinearStretch::Tap LinearStretch::Axis::tap(int i) const {
  const std::int64_t at = start + step * i;
  if (at < 0) return {0, 0};
  const int index = static_cast<int>(at >> 16);
  // Past the last pair: the last pixel, all of it.
  if (index > source - 2) return {source - 2, kWeightOne};
  // The top 7 bits of the fraction, cut and not rounded: 0.5 is 32768, and 32768 >> 9 is 64.
  return {index, static_cast<int>((at >> (16 - kWeightBits)) & (kWeightOne - 1))};
}

#if defined(__SSE2__)

void LinearStretch::blendRows(const std::uint8_t* upper, const std::uint8_t* lower, int count, int weight) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wu = _mm_set1_epi16(static_cast<short>(kWeightOne - weight));
  const __m128i wl = _mm_set1_epi16(static_cast<short>(weight));
  int c = 0;
  // Two pixels a step: 8 bytes are widened to eight 16-bit channels.
  for (; c + 2 <= count; c += 2) {
    const __m128i u = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + c * 4)), zero);
    const __m128i l = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + c * 4)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&blended_[static_cast<std::size_t>(c) * 4]),
                     _mm_add_epi16(_mm_mullo_epi16(u, wu), _mm_mullo_epi16(l, wl)));
  }
  // An odd last pixel is loaded as 4 bytes, so nothing past the end of either row is read.
  for (; c < count; ++c) {
    std::uint32_t u = 0, l = 0;
    std::memcpy(&u, upper + c * 4, 4);
    std::memcpy(&l, lower + c * 4, 4);
    const __m128i v =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(u)), zero), wu),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(l)), zero), wl));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&blended_[static_cast<std::size_t>(c) * 4]), v);
  }
}

std::uint32_t LinearStretch::blendColumns(const std::uint16_t* left, int weight) {
  // Both columns' channels side by side, each pair weighed and summed in one step.
  const __m128i both = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
  // Interleaves the channels as left, right, left, right, so that one multiply-add weighs each
  // pair.
  const __m128i pairs = _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8));
  const __m128i weights = _mm_set1_epi32(
      static_cast<int>(static_cast<std::uint32_t>(kWeightOne - weight) | static_cast<std::uint32_t>(weight) << 16));
  // Both weighings are undone here at once, 7 bits each, without rounding.
  const __m128i sums = _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 2 * kWeightBits);
  const __m128i words = _mm_packs_epi32(sums, sums);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

#else

void LinearStretch::blendRows(const std::uint8_t* upper, const std::uint8_t* lower, int count, int weight) {
  const int wu = kWeightOne - weight;
  for (int i = 0; i < count * 4; ++i)
    blended_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(upper[i] * wu + lower[i] * weight);
}

std::uint32_t LinearStretch::blendColumns(const std::uint16_t* left, int weight) {
  std::uint32_t pixel = 0;
  for (int ch = 0; ch < 4; ++ch)
    pixel |= static_cast<std::uint32_t>((left[ch] * (kWeightOne - weight) + left[ch + 4] * weight) >> (2 * kWeightBits))
             << (8 * ch);
  return pixel;
}

#endif

void LinearStretch::run(const std::uint8_t* source, int sourcePitch, Size sourceSize, Size size, const Part& part,
                        std::uint8_t* out, int outPitch) {
  // Each tap needs a pair of source pixels, and a stretched size of 0 would divide by zero in
  // Axis.
  if (sourceSize.width < 2 || sourceSize.height < 2 || size.width < 1 || size.height < 1)
    throw std::logic_error("LinearStretch:size");
  // Must come before columns_.front(), which is undefined on an empty vector.
  if (part.width <= 0 || part.height <= 0) return;
  if (part.x < 0 || part.y < 0 || part.x + part.width > size.width || part.y + part.height > size.height)
    throw std::logic_error("LinearStretch:part");
  const Axis across(sourceSize.width, size.width), down(sourceSize.height, size.height);
  columns_.resize(static_cast<std::size_t>(part.width));
  for (int x = 0; x < part.width; ++x) columns_[static_cast<std::size_t>(x)] = across.tap(part.x + x);
  const int first = columns_.front().index;
  // Taps never go backwards, so the first and last bound the source columns needed; the 2 takes in
  // the last pair's right column. With 4 pixels stretched to 2, the indices 0 and 2 give 4
  // columns.
  const int count = columns_.back().index + 2 - first;
  blended_.resize(static_cast<std::size_t>(count) * 4);
  for (int y = 0; y < part.height; ++y) {
    // The two source rows blended down first, each source column once; as SDL does, the
    // result keeps all its bits (15 a channel) until the row's pixels are made.
    const Tap row = down.tap(part.y + y);
    const auto* upper = source + static_cast<std::ptrdiff_t>(row.index) * sourcePitch + first * 4;
    const auto* lower = upper + sourcePitch;
    blendRows(upper, lower, count, row.weight);
    // Rows of `out` count from the part's own top-left corner, not the whole picture's.
    auto* to = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * outPitch);
    for (int x = 0; x < part.width; ++x) {
      const Tap& t = columns_[static_cast<std::size_t>(x)];
      to[x] = blendColumns(&blended_[static_cast<std::size_t>(t.index - first) * 4], t.weight);
    }
  }
}

}  // namespace zibbo
