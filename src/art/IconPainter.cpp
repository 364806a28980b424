/*
 * Draws each icon on a fresh square canvas and returns it, keeping no state between calls. Goodies
 * that are board pieces come straight from PiecePainter, boosters wrap such a piece with
 * booster(), and the danger bar and push roof are composed here from badge() and arrow(). Fills
 * run from back to front, shadow, dark rim, body, then highlights, so their order is the layering.
 */
#include "art/IconPainter.h"

#include <numbers>
#include <stdexcept>

#include "art/Palette.h"
#include "art/PiecePainter.h"

namespace zibbo {

namespace {
using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;
// Measures built on S follow kSize, but the bare pixel offsets in the painters below are fitted to
// 112 and stay put if it changes.
constexpr float S = IconPainter::kSize;
constexpr float C = S * 0.5f;

// A round badge for goodies that are not pieces.
void badge(Canvas& c, Color base) {
  const Circle disc{C, C, S * 0.42f};
  c.fill(Moved<Circle>{disc, 0, 3}, Palette::ink().withAlpha(0.35f), Blend::Over, 6.0f);
  c.fill(Offset<Circle>{disc, 3.5f}, Palette::ink());
  c.fill(disc,
         paint::Radial(Gradient(Palette::shade(base, 0.45f), Palette::shade(base, -0.3f)), C - 10, C - 14, S * 0.5f));
  c.fill(Ellipse{C - 12, C - 24, 18, 8, -0.5f}, Palette::cream().withAlpha(0.45f));
}

// cy is where the head meets the shaft, not the middle of the arrow. Canvas y grows downwards, so
// up means d = -1: with size 17 and cy = 60 the tip is at 43 and the shaft runs from about 59 to
// 76. That small overlap keeps the union free of a gap.
void arrow(Canvas& c, float cx, float cy, float size, bool up, Color colour) {
  const float d = up ? -1.0f : 1.0f;
  const auto shape = Polygon{{{cx, cy + d * size}, {cx + size * 0.8f, cy}, {cx - size * 0.8f, cy}}} |
                     RoundRect{cx, cy - d * size * 0.45f, size * 0.32f, size * 0.5f, 2.0f};
  // The outline grows from the union, so no ink line cuts between head and shaft.
  c.fill(Offset<decltype(shape)>{shape, 3.0f}, Palette::ink());
  c.fill(shape, colour);
}

// A goodie bought before the game: its piece inside a golden ring with a plus.
Canvas booster(Canvas piece) {
  Canvas c(IconPainter::kSize, IconPainter::kSize);
  c.fill(Circle{C, C, S * 0.47f}, Palette::hex(0xFFE27A, 0.6f), Blend::Over, 10.0f);
  c.fill(Outline<Circle>{Circle{C, C, S * 0.44f}, 7.0f},
         paint::Linear(Gradient(Palette::hex(0xFFF2B0), Palette::hex(0xE09A1A)), 0, 0, 0, S));
  // Taking the narrower band out of the wider one leaves two thin ink lines, one along each edge
  // of the golden ring.
  c.fill(Outline<Circle>{Circle{C, C, S * 0.44f}, 9.5f} - Outline<Circle>{Circle{C, C, S * 0.44f}, 6.5f},
         Palette::ink().withAlpha(0.8f));
  Canvas small(IconPainter::kSize, IconPainter::kSize);
  // The loop below reads up to kSize - 1 both ways, so the piece is first put on a canvas of
  // exactly that size.
  small.draw(piece, 0, 0);
  // The piece drawn a little smaller inside the ring.
  const float k = 0.8f;
  for (int y = 0; y < IconPainter::kSize; ++y)
    for (int x = 0; x < IconPainter::kSize; ++x) {
      // Works backwards from each target pixel to its source, so shrinking leaves no holes. The
      // centre stays put, while x = 0 maps to -13, fails the range test and leaves the ring
      // showing there.
      const int sx = static_cast<int>(C + (static_cast<float>(x) + 0.5f - C) / k);
      const int sy = static_cast<int>(C + (static_cast<float>(y) + 0.5f - C) / k);
      if (sx >= 0 && sy >= 0 && sx < IconPainter::kSize && sy < IconPainter::kSize)
        Canvas::blendInto(c.at(x, y), small.at(sx, sy), 1.0f, Blend::Over);
    }
  // The green disc reaches 89.6 + 15.7 = 105.3 and its rim 108.3, which still fits the 112 pixels.
  const Circle plus{S * 0.8f, S * 0.8f, S * 0.14f};
  c.fill(Offset<Circle>{plus, 3.0f}, Palette::ink());
  c.fill(plus, Palette::uiGreen());
  c.fill(RoundRect{plus.cx, plus.cy, 9, 2.8f, 1.5f} | RoundRect{plus.cx, plus.cy, 2.8f, 9, 1.5f}, Palette::cream());
  return c;
}
}  // namespace

// Plain and booster goodies share the same New-set art, so a change to a piece shows in both.
Canvas IconPainter::goodie(GoodieTypes type) {
  const PiecePainter modern(ZibboSet::New);
  switch (type) {
    case GoodieTypes::BOMB:
      return modern.rock();
    case GoodieTypes::WILDCARD:
      return modern.wildcard();
    case GoodieTypes::JOKER:
      return modern.joker();
    case GoodieTypes::BOMB_BOOSTER:
      return booster(modern.rock());
    case GoodieTypes::WILDCARD_BOOSTER:
      return booster(modern.wildcard());
    case GoodieTypes::JOKER_BOOSTER:
      return booster(modern.joker());
    case GoodieTypes::DANGERBAR: {
      Canvas c(kSize, kSize);
      badge(c, Palette::hex(0x3CCB5A));
      const Capsule tube{C - 26, C + 14, C + 26, C + 14, 9};
      c.fill(Offset<Capsule>{tube, 3.0f}, Palette::ink());
      c.fill(tube, paint::Linear(Gradient({{0.0f, Palette::hex(0x3CCB5A)},
                                           {0.6f, Palette::hex(0xFFD23F)},
                                           {1.0f, Palette::hex(0xEE2D48)}}),
                                 C - 26, 0, C + 26, 0));
      // The arrow's tip lies at y = 58 and the tube's top at 61, which leaves just the three
      // pixels its outline needs.
      arrow(c, C, C - 14, 16, false, Palette::cream());
      return c;
    }
    case GoodieTypes::PUSHROOF: {
      Canvas c(kSize, kSize);
      badge(c, Palette::hex(0xFFC531));
      const RoundRect plate{C, C - 20, 30, 8, 3};
      c.fill(Offset<RoundRect>{plate, 3.0f}, Palette::ink());
      c.fill(plate, Palette::hex(0xB8BED6));
      // Five slanted stripes, 12 pixels apart; intersecting each with the plate keeps their round
      // ends from spilling over its edge.
      for (int i = -2; i <= 2; ++i)
        c.fill(Capsule{C + 12.0f * static_cast<float>(i) - 3, C - 14, C + 12.0f * static_cast<float>(i) + 3, C - 26,
                       2.2f} &
                   plate,
               Palette::ink());
      arrow(c, C, C + 4, 17, true, Palette::cream());
      return c;
    }
  }
  // The switch has no default, so a value outside its cases ends up here instead of returning an
  // empty picture.
  throw std::logic_error("IconPainter:goodie");
}

// goodie() paints with the New set only, so the Classic pieces have their own entries; the row
// builder is that set's joker.
Canvas IconPainter::classicStone() { return PiecePainter(ZibboSet::Classic).rock(); }
Canvas IconPainter::classicRowBuilder() { return PiecePainter(ZibboSet::Classic).joker(); }
Canvas IconPainter::classicWildcard() { return PiecePainter(ZibboSet::Classic).wildcard(); }

Canvas IconPainter::coin() {
  Canvas c(kSize, kSize);
  const Color gold = Palette::gold();
  const Circle rim{C, C, S * 0.4f};
  c.fill(Moved<Circle>{rim, 0, 4}, Palette::ink().withAlpha(0.35f), Blend::Over, 6.0f);
  c.fill(Offset<Circle>{rim, 3.5f}, Palette::shade(gold, -0.65f));
  // The gradient spans 45 pixels either side of the centre, matching the rim's radius of 44.8, so
  // both end shades are reached.
  c.fill(rim, paint::Linear(Gradient(Palette::shade(gold, 0.45f), Palette::shade(gold, -0.35f)), 0, C - 45, 0, C + 45));
  const Circle face{C, C, S * 0.31f};
  c.fill(face,
         paint::Radial(Gradient(Palette::shade(gold, 0.55f), Palette::shade(gold, -0.1f)), C - 10, C - 12, S * 0.4f));
  // Starting at -90 degrees puts the first point at the top, because y grows downwards.
  const Polygon star = Polygon::star(C, C + 2, S * 0.2f, S * 0.09f, 5, -kPi / 2);
  c.fill(Moved<Polygon>{star, 0, 2.5f}, Palette::shade(gold, -0.5f).withAlpha(0.7f), Blend::Over, 2.0f);
  c.fill(star, paint::Linear(Gradient(Palette::cream(), Palette::shade(gold, 0.3f)), 0, C - 20, 0, C + 20));
  c.fill(Ellipse{C - 16, C - 22, 12, 5, -0.6f}, Palette::cream().withAlpha(0.7f));
  return c;
}

Canvas IconPainter::life() {
  Canvas c(kSize, kSize);
  const Color red = Palette::hex(0xF23E5C);
  const Heart heart{C, C - 3, S * 0.6f};
  c.fill(Moved<Heart>{heart, 0, 4}, Palette::ink().withAlpha(0.35f), Blend::Over, 6.0f);
  c.fill(Offset<Heart>{heart, 3.5f}, Palette::shade(red, -0.65f));
  // The gradient's centre sits up and to the left, under the two highlights, so both suggest the
  // same light.
  c.fill(heart,
         paint::Radial(Gradient({{0.0f, Palette::shade(red, 0.55f)}, {0.5f, red}, {1.0f, Palette::shade(red, -0.4f)}}),
                       C - 14, C - 16, S * 0.6f));
  c.fill(Ellipse{C - 20, C - 14, 10, 6, -0.7f}, Palette::cream().withAlpha(0.8f));
  c.fill(Circle{C - 8, C - 22, 3.0f}, Palette::cream().withAlpha(0.7f));
  return c;
}

}  // namespace zibbo
