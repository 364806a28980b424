/*
 * Paints a set's play background, the menus' sky tile with its star layer, and the fog clouds,
 * each on a fresh Canvas from back to front. Sizes are given in world units and multiplied by
 * kPixelsPerUnit, except for the fog, which is measured in pixels. Lights, stars and puffs are
 * scattered by Noise::unit from a seed, the item's number and a channel number; a separate channel
 * for each property keeps position, size and strength from following one another. The painters
 * share no state beyond the chosen set.
 */
#include "art/BackgroundPainter.h"

#include <numbers>

#include "art/Noise.h"
#include "art/Palette.h"

namespace zibbo {

namespace {
using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;

// Distance to the edges of a honeycomb of hexagons `size` across the flats, everywhere at once.
struct HexLattice {
  float size;
  float operator()(float x, float y) const {
    // Pointy hexagons repeat every size across and every size times the square root of 3 down,
    // with a second grid of centres shifted by half of both. For size 22 that is 22 by about 38.1,
    // shifted by 11 and 19.05.
    const float sx = size, sy = size * 1.7320508f;
    // The nearer of the two interleaved grids' cell centres.
    auto local = [&](float ox, float oy) {
      const float u = x - ox, v = y - oy;
      // Rounding finds the nearest centre of this grid; what remains is the offset from it.
      const float cu = u - sx * std::round(u / sx), cv = v - sy * std::round(v / sy);
      return Vec2{cu, cv};
    };
    const Vec2 a = local(0, 0), b = local(sx * 0.5f, sy * 0.5f);
    const Vec2 p = (a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y) ? a : b;
    // Distance from the centre to the hexagon's edge, pointy side up.
    const float qx = std::abs(p.x), qy = std::abs(p.y);
    // Taking absolute values folds the hexagon into one quadrant, where only the upright side and
    // one slanted side are left. The larger projection tells which of them is nearer.
    const float edge = std::max(qx, qx * 0.5f + qy * 0.8660254f);
    // Runs from 0 on a cell's edge to size / 2 at its centre, so it is the Outline round it that
    // makes lines of the lattice.
    return size * 0.5f - edge;
  }
  // The pattern has no end, so the box is just very large; Canvas::fill cuts it down to the
  // canvas.
  Box bounds() const { return {-1e6f, -1e6f, 1e6f, 1e6f}; }
};
}  // namespace

// The canvas is 296 x 520 pixels and the walls stand at x = 28 and 268, three units either side of
// the middle at 148. The first fill covers everything, so the later layers only tint what is
// there.
Canvas BackgroundPainter::backdrop() const {
  const float ppu = kPixelsPerUnit;
  Canvas c(static_cast<int>(kWidth * ppu), static_cast<int>(kHeight * ppu));
  const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
  const RoundRect all{W * 0.5f, H * 0.5f, W * 0.5f, H * 0.5f, 0};
  const float wallL = W * 0.5f - 3.0f * ppu, wallR = W * 0.5f + 3.0f * ppu;
  const std::uint32_t seed = classic() ? 11u : 23u;

  if (classic()) {
    // Dusk over candy hills: violet sky, soft bokeh, a few twinkles.
    c.fill(all, paint::Linear(Gradient({{0.0f, Palette::hex(0x24155A)},
                                        {0.5f, Palette::hex(0x3B2A8F)},
                                        {0.8f, Palette::hex(0x5A3AA8)},
                                        {1.0f, Palette::hex(0x2A1E66)}}),
                              0, 0, 0, H));
    // The feather of 0.6 r softens the rim on both sides: a light with r = 20 is full up to 14
    // pixels from its centre and gone at 26.
    for (int i = 0; i < 28; ++i) {
      const float x = Noise::unit(seed, i, 1) * W, y = Noise::unit(seed, i, 2) * H;
      const float r = (0.15f + 0.55f * Noise::unit(seed, i, 3)) * ppu;
      const Color tint =
          i % 3 == 0 ? Palette::hex(0xFF8FD0) : (i % 3 == 1 ? Palette::hex(0x8FD8FF) : Palette::hex(0xFFE08F));
      c.fill(Circle{x, y, r}, tint.withAlpha(0.08f + 0.1f * Noise::unit(seed, i, 4)), Blend::Over, r * 0.6f);
    }
    // Channels 5 to 7 are not those of the lights above, so a twinkle does not sit on the light of
    // the same number. The factor 0.7 keeps twinkles off the lowest part, where the hills rise.
    for (int i = 0; i < 22; ++i) {
      const float x = Noise::unit(seed, i, 5) * W, y = Noise::unit(seed, i, 6) * H * 0.7f;
      const float r = (0.04f + 0.08f * Noise::unit(seed, i, 7)) * ppu;
      c.fill(Polygon::star(x, y, r * 2.2f, r * 0.5f, 4, -kPi / 2), Palette::cream().withAlpha(0.55f));
    }
    // Rolling hills at the bottom, behind the launcher.
    c.fill(Circle{W * 0.2f, H * 1.08f, 2.6f * ppu}, Palette::hex(0x6B3FB0, 0.8f));
    // The centre lies below the picture, at y = 572, and the radius is 112, so only a cap from y =
    // 460 down shows.
    c.fill(Circle{W * 0.85f, H * 1.1f, 2.8f * ppu}, Palette::hex(0x5A33A0, 0.85f));
    // The well the pieces hang in, a shade darker, framed by glossy tubes.
    c.fill(RoundRect{W * 0.5f, H * 0.5f, 3.0f * ppu, H * 0.5f + 10, 0}, Palette::hex(0x120A30, 0.28f));
    // A tube is 3.6 pixels to either side of its wall line and runs 10 pixels past the top and
    // bottom, so its rounded ends fall outside the picture.
    for (float x : {wallL, wallR}) {
      const RoundRect tube{x, H * 0.5f, 0.09f * ppu, H * 0.5f + 10, 0.09f * ppu};
      c.fill(tube, paint::Linear(Gradient({{0.0f, Palette::hex(0xB07CFF)},
                                           {0.45f, Palette::hex(0xF2E6FF)},
                                           {1.0f, Palette::hex(0x6A3FC0)}}),
                                 x - 0.09f * ppu, 0, x + 0.09f * ppu, 0));
      c.fill(RoundRect{x, H * 0.5f, 0.25f * ppu, H * 0.5f, 0}, Palette::hex(0xC9A8FF, 0.12f), Blend::Behind, 6.0f);
    }
    return c;
  }
  // Modern: flat bands of teal to indigo, a faint hexagon lattice, inked walls.
  c.fill(
      all,
      paint::Linear(
          Gradient({{0.0f, Palette::hex(0x1F8FB0)}, {0.55f, Palette::hex(0x2F5FB0)}, {1.0f, Palette::hex(0x35318C)}}),
          0, 0, 0, H));
  // Cells of 22 pixels across, at 7 percent, so that the lattice stays behind the pieces.
  c.fill(Outline<HexLattice>{HexLattice{0.55f * ppu}, 1.2f}, Palette::cream().withAlpha(0.07f));
  for (int i = 0; i < 9; ++i) {
    const float x = Noise::unit(seed, i, 1) * W, y = Noise::unit(seed, i, 2) * H;
    const float r = (0.5f + 1.0f * Noise::unit(seed, i, 3)) * ppu;
    c.fill(Circle{x, y, r}, Palette::cream().withAlpha(0.05f));
  }
  // Darkens just the strip between the wall lines, before the walls are drawn over its edges.
  c.fill(RoundRect{W * 0.5f, H * 0.5f, 3.0f * ppu, H * 0.5f + 10, 0}, Palette::hex(0x0A1440, 0.2f));
  for (float x : {wallL, wallR}) {
    const RoundRect wall{x, H * 0.5f, 0.08f * ppu, H * 0.5f + 10, 0};
    // The ink goes first and 2 pixels wider; the wall then covers its middle and leaves an
    // outline.
    c.fill(Offset<RoundRect>{wall, 2.0f}, Palette::ink());
    c.fill(wall, Palette::hex(0x35D0C8));
  }
  return c;
}

Canvas BackgroundPainter::menuTile() {
  const float ppu = kPixelsPerUnit;
  Canvas c(static_cast<int>(kTileWidth * ppu), static_cast<int>(kTileHeight * ppu));
  // H is the canvas height in whole pixels, 409 for 10.24 x 40 = 409.6. The copies below must
  // shift by this and not by the exact figure, or the seam would show.
  const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
  // Even in colour from top to bottom, with every light drawn again a tile above and below,
  // so that two tiles stacked show no seam.
  c.fill(RoundRect{W * 0.5f, H * 0.5f, W * 0.5f, H * 0.5f, 0},
         paint::Linear(
             Gradient({{0.0f, Palette::hex(0x2C1D6B)}, {0.5f, Palette::hex(0x34247A)}, {1.0f, Palette::hex(0x2C1D6B)}}),
             0, 0, W, 0));
  constexpr std::uint32_t seed = 77;
  for (int i = 0; i < 26; ++i) {
    const float x = Noise::unit(seed, i, 1) * W, y = Noise::unit(seed, i, 2) * H;
    const float r = (0.12f + 0.5f * Noise::unit(seed, i, 3)) * ppu;
    const Color tint =
        i % 3 == 0 ? Palette::hex(0xFF8FD0) : (i % 3 == 1 ? Palette::hex(0x8FD8FF) : Palette::hex(0xFFE08F));
    // A light at y = 5 spills over the top edge; its copy at y = 414 paints the missing part at
    // the bottom. No light reaches further than one tile, so one copy each way is enough.
    for (float dy : {-H, 0.0f, H})
      c.fill(Circle{x, y + dy, r}, tint.withAlpha(0.07f + 0.1f * Noise::unit(seed, i, 4)), Blend::Over, r * 0.6f);
  }
  for (int i = 0; i < 30; ++i) {
    const float x = Noise::unit(seed, i, 5) * W, y = Noise::unit(seed, i, 6) * H;
    const float r = (0.03f + 0.07f * Noise::unit(seed, i, 7)) * ppu;
    for (float dy : {-H, 0.0f, H})
      c.fill(Polygon::star(x, y + dy, r * 2.2f, r * 0.5f, 4, -kPi / 2), Palette::cream().withAlpha(0.6f));
  }
  return c;
}

// No ground is filled, so all but the stars stays transparent and the layer beneath shows through.
Canvas BackgroundPainter::menuStars() {
  const float ppu = kPixelsPerUnit;
  Canvas c(static_cast<int>(kTileWidth * ppu), static_cast<int>(kTileHeight * ppu));
  const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
  constexpr std::uint32_t seed = 131;
  for (int i = 0; i < 40; ++i) {
    const float x = Noise::unit(seed, i, 1) * W, y = Noise::unit(seed, i, 2) * H;
    const float r = (0.02f + 0.04f * Noise::unit(seed, i, 3)) * ppu;
    // Worked out once for the three copies, which must match in strength to join across the seam.
    const float alpha = 0.25f + 0.35f * Noise::unit(seed, i, 4);
    for (float dy : {-H, 0.0f, H}) {
      if (i % 4 == 0)
        c.fill(Polygon::star(x, y + dy, r * 2.0f, r * 0.45f, 4, -kPi / 2), Palette::cream().withAlpha(alpha));
      else
        c.fill(Circle{x, y + dy, r}, Palette::cream().withAlpha(alpha), Blend::Over, 1.5f);
    }
  }
  return c;
}

Canvas BackgroundPainter::fog(bool red) const {
  Canvas c(kFogSize, kFogSize);
  const float S = static_cast<float>(kFogSize);
  const Color tint = red ? Palette::hex(0xFF6F9A) : Palette::hex(0x6FA8FF);
  // Four different seeds, 3, 5, 13 and 15, so each colour in each set has a cloud of its own
  // shape.
  const std::uint32_t seed = (red ? 5u : 3u) + (classic() ? 0u : 10u);
  // With the feather as wide as r, a puff is full only to r / 2 and fades out at 1.5 r. Overlaps
  // build up: one puff gives alpha 0.16, two about 0.29, and all nine together about 0.79.
  for (int i = 0; i < 9; ++i) {
    const float a = 2.0f * kPi * Noise::unit(seed, i, 1), d = S * 0.25f * Noise::unit(seed, i, 2);
    const float r = S * (0.14f + 0.1f * Noise::unit(seed, i, 3));
    c.fill(Circle{S * 0.5f + std::cos(a) * d, S * 0.5f + std::sin(a) * d, r}, tint.withAlpha(0.16f), Blend::Over, r);
  }
  return c;
}

}  // namespace zibbo
