/*
 * Checks that LinearStretch gives the same pixels as SDL's linear stretch, also when it makes just
 * a rectangle of the result. For each pair of sizes SDL stretches a region of random pixels once;
 * LinearStretch then makes the whole target and four random parts of it from the same region, and
 * each output pixel must match exactly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/sdl/LinearStretch.h"

namespace zibbo {
namespace {

// Owns one 32-bit SDL surface and frees it with the object.
struct Surface {
  SDL_Surface* s;
  Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  std::uint32_t& at(int x, int y) {
    // The pitch is in bytes and may include padding, so the row is found in bytes before the cast
    // to pixels. Coordinates are not checked.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
  }
};

// SDL's own linear stretch of the whole picture is the reference: every part made alone
// equals the same part of it, whatever the sizes (the play screen's large pictures among them).
TEST(LinearStretch, AnyPartEqualsSdlsWholeStretch) {
  struct Case {
    int sw, sh, w, h;
  };
  // Source width and height, then target width and height. Among them are enlarging, shrinking,
  // one axis growing while the other shrinks, a single-pixel target and equal sizes.
  const Case cases[] = {{296, 520, 624, 1097}, {186, 285, 523, 802}, {576, 362, 540, 339}, {112, 112, 61, 61},
                        {22, 20, 22, 400},     {64, 64, 490, 42},    {2, 2, 3, 3},         {2, 2, 1, 1},
                        {30, 2, 66, 5},        {25, 12, 12, 25},     {300, 7, 13, 700},    {5, 5, 5, 5}};
  // The fixed seed gives the same sizes, pixels and parts on every run, so a failure can be
  // repeated.
  std::mt19937 random(7);
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Random sources run from 2 to 201 pixels a side and targets from 1 to 500, so no source here is
  // narrower or lower than two pixels.
  for (int i = 0; i < 60; ++i)
    all.push_back({2 + static_cast<int>(random() % 200), 2 + static_cast<int>(random() % 200),
                   1 + static_cast<int>(random() % 500), 1 + static_cast<int>(random() % 500)});
  for (const Case& c : all) {
    // A source inside a larger picture, as a sprite inside its atlas.
    Surface atlas(c.sw + 7, c.sh + 5);
    for (int y = 0; y < atlas.s->h; ++y)
      for (int x = 0; x < atlas.s->w; ++x) atlas.at(x, y) = static_cast<std::uint32_t>(random());
    Surface whole(c.w, c.h);
    // The region starts at (3, 2) and leaves a margin on all four sides. The margin holds random
    // pixels too, so reading past the region's edge is likely to show in the result.
    SDL_Rect from{3, 2, c.sw, c.sh}, to{0, 0, c.w, c.h};
    ASSERT_EQ(SDL_SoftStretchLinear(atlas.s, &from, whole.s, &to), 0) << SDL_GetError();
    // The address of that region's first pixel: two rows down, then three pixels of four bytes. It
    // must stay in step with the offset in `from`.
    const auto* source = static_cast<const std::uint8_t*>(atlas.s->pixels) + 2 * atlas.s->pitch + 3 * 4;
    // One object makes all the parts in turn, so anything it kept from an earlier part must not
    // alter a later one.
    LinearStretch stretch;
    std::vector<LinearStretch::Part> parts{{0, 0, c.w, c.h}};
    for (int k = 0; k < 4; ++k) {
      const int x = static_cast<int>(random() % c.w), y = static_cast<int>(random() % c.h);
      // The size is limited by what remains after x and y, so the part stays within the target:
      // with a width of 22 and x = 20, it is 1 or 2 wide.
      parts.push_back({x, y, 1 + static_cast<int>(random() % (c.w - x)), 1 + static_cast<int>(random() % (c.h - y))});
    }
    for (const LinearStretch::Part& p : parts) {
      std::vector<std::uint32_t> out(static_cast<std::size_t>(p.width) * p.height);
      stretch.run(source, atlas.s->pitch, {c.sw, c.sh}, {c.w, c.h}, p, reinterpret_cast<std::uint8_t*>(out.data()),
                  p.width * 4);
      // Mismatches are counted and reported once, since a whole target can hold over 600,000
      // pixels.
      int wrong = 0;
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
          wrong += out[static_cast<std::size_t>(y) * p.width + x] != whole.at(p.x + x, p.y + y);
      EXPECT_EQ(wrong, 0) << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h << ", part at " << p.x << "," << p.y
                          << " of " << p.width << "x" << p.height;
    }
  }
}

}  // namespace
}  // namespace zibbo
