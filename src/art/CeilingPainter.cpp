/*
 * Builds the ceiling's two pictures from distance-field shapes, stacked back to front so that
 * later fills cover earlier ones. Neither method keeps state, so they can be called in any order.
 * Sizes come from the world-unit constants times a pixel density for each picture, and the layout
 * inside is mostly in fractions of the resulting canvas. Only the plate is animated, through the
 * phase of its stripes.
 */
#include "art/CeilingPainter.h"

#include <stdexcept>

#include "art/Palette.h"

namespace zibbo {

namespace {
using namespace sdf;

// Diagonal stripes: distance to the nearest band edge, bands `period` wide, shifted by `phase`.
struct Stripes {
  // With period 40 and phase 0, x + y = 20 gives -10 (inside), 0 gives 10 (outside) and the edges
  // fall at 10 and 30, so ink takes half of each period.
  float period, phase;
  float operator()(float x, float y) const {
    const float u = x + y + phase;
    // floor keeps m from 0 up to the period for negative u too: u = -10 with period 40 gives 30.
    const float m = u - period * std::floor(u / period);
    return std::abs(m - period * 0.5f) - period * 0.25f;
  }
  // Stripes have no end of their own; the intersection with the band is what limits them.
  Box bounds() const { return {-1e6f, -1e6f, 1e6f, 1e6f}; }
};
}  // namespace

Canvas CeilingPainter::plate(int frame) const {
  if (frame < 0 || frame >= kFrames) throw std::logic_error("CeilingPainter:plate");
  const float ppu = kPlatePixelsPerUnit;
  Canvas c(static_cast<int>(kWidth * ppu), static_cast<int>(kPlateHeight * ppu));
  const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
  const Color ink = Palette::ink();
  const Color steel = Palette::hex(0x8E96B8);
  // The slab fills the top 84% of the height, and the bumpers hang below it.
  const RoundRect slab{W * 0.5f, H * 0.42f, W * 0.5f, H * 0.42f, H * 0.12f};
  c.fill(slab, ink);
  c.fill(Offset<RoundRect>{slab, -3.0f},
         paint::Linear(
             Gradient({{0.0f, Palette::shade(steel, 0.5f)}, {0.5f, steel}, {1.0f, Palette::shade(steel, -0.4f)}}), 0, 0,
             0, H * 0.84f));
  // The hazard band: yellow and ink stripes that step a third of a period each frame.
  const float period = H * 0.7f;
  const RoundRect band{W * 0.5f, H * 0.42f, W * 0.5f - 10.0f, H * 0.17f, 3.0f};
  c.fill(band, Palette::hex(0xFFC531));
  // Phases are 0, 1/3 and 2/3 of a period. A fourth step would equal the first, so the three
  // frames loop without a jump.
  c.fill(band & Stripes{period, period * static_cast<float>(frame) / kFrames}, ink);
  c.fill(Outline<RoundRect>{band, 2.5f}, ink);
  c.fill(RoundRect{W * 0.5f, H * 0.12f, W * 0.5f - 8.0f, 2.0f, 2.0f}, Palette::cream().withAlpha(0.6f));
  // Bumpers along the bottom edge, one per column.
  for (int i = 0; i < 9; ++i) {
    // Bumper 4 sits in the middle and the others step 63 pixels to either side, from x = 58 to 562
    // on the 620 pixel plate.
    const float x = W * 0.5f + (static_cast<float>(i) - 4.0f) * 0.63f * ppu;
    const RoundRect bump{x, H * 0.86f, 0.2f * ppu, H * 0.12f, H * 0.1f};
    c.fill(bump, ink);
    c.fill(Offset<RoundRect>{bump, -2.5f},
           paint::Linear(Gradient(Palette::shade(steel, 0.3f), Palette::shade(steel, -0.5f)), 0, H * 0.75f, 0, H));
  }
  for (float x : {14.0f, W - 14.0f}) {
    const Circle bolt{x, H * 0.42f, 5.0f};
    c.fill(Offset<Circle>{bolt, 1.5f}, ink);
    c.fill(bolt, paint::Radial(Gradient(Palette::cream(), steel), x - 1.5f, H * 0.42f - 1.5f, 6.0f));
  }
  return c;
}

Canvas CeilingPainter::shaft() const {
  const float ppu = kShaftPixelsPerUnit;
  Canvas c(static_cast<int>(kWidth * ppu), static_cast<int>(kShaftHeight * ppu));
  const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
  const Color wall = Palette::hex(0x3A3F5C);
  c.fill(
      RoundRect{W * 0.5f, H * 0.5f, W * 0.5f - 2.0f, H * 0.5f, 0},
      paint::Linear(Gradient({{0.0f, Palette::shade(wall, -0.55f)}, {1.0f, Palette::shade(wall, 0.1f)}}), 0, 0, 0, H));
  // Two pistons and cross girders.
  for (float x : {W * 0.22f, W * 0.78f}) {
    const RoundRect rod{x, H * 0.5f, 0.22f * ppu, H * 0.5f, 0};
    c.fill(rod, paint::Linear(Gradient({{0.0f, Palette::shade(wall, -0.3f)},
                                        {0.4f, Palette::shade(wall, 0.55f)},
                                        {1.0f, Palette::shade(wall, -0.4f)}}),
                              x - 0.22f * ppu, 0, x + 0.22f * ppu, 0));
  }
  // Counting up from the bottom keeps the lowest girder 0.6 units above the plate, whatever the
  // shaft's height.
  for (float y = H - 0.6f * ppu; y > 0; y -= 1.3f * ppu)
    c.fill(RoundRect{W * 0.5f, y, W * 0.5f - 2.0f, 0.08f * ppu, 1.0f}, Palette::shade(wall, -0.35f));
  // The cut-out is taller than the canvas, so only the left and right edges keep an ink line and
  // none crosses the top or bottom.
  c.fill(RoundRect{W * 0.5f, H * 0.5f, W * 0.5f, H * 0.5f, 0} -
             RoundRect{W * 0.5f, H * 0.5f, W * 0.5f - 3.0f, H * 0.5f + 4, 0},
         Palette::ink());
  return c;
}

}  // namespace zibbo
