/*
 * Draws the menu's icons by combining signed-distance shapes with |, - and & and filling them onto
 * a square canvas. `all` ties resource paths to the painting functions, which take no input and
 * share nothing but constants, so they can run in any order. Small helpers paint what several
 * icons have in common: an arrow head, the note, the speaker, a slash, and a dark rim with a
 * shadow. Within one picture the order of the fills matters, because later ones cover, cut or tint
 * what is already there. `classic` borrows a finished body and face from PiecePainter instead.
 */
#include "art/MenuIconPainter.h"

#include <cmath>
#include <numbers>

#include "art/Palette.h"
#include "art/PiecePainter.h"

namespace zibbo {

namespace {
using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;
// S is 112 and C is 56. Plain numbers in the shapes below are pixels on that same grid, with y
// growing downwards, so changing kSize would not scale them.
constexpr float S = MenuIconPainter::kSize;
constexpr float C = S * 0.5f;
const Color kWhite = Color::white();

// A soft dark edge under a shape, so a picture reads on light and dark faces alike.
template <Shape Sh>
void shadowed(Canvas& c, const Sh& shape, Color colour) {
  // Shadow, rim and colour must go in this order: each covers the middle of the one before,
  // leaving a 3-pixel ink edge and the shadow showing below it.
  c.fill(Moved<Sh>{shape, 0, 3}, Palette::ink().withAlpha(0.3f), Blend::Over, 5.0f);
  c.fill(Offset<Sh>{shape, 3.0f}, Palette::ink());
  c.fill(shape, colour);
}

Canvas blank() { return Canvas(MenuIconPainter::kSize, MenuIconPainter::kSize); }

Canvas chevron(bool left) {
  Canvas c = blank();
  // The sign mirrors the arrow about the centre. Pointing right, its arms start at x = 42 and meet
  // at 72; pointing left, they start at 70 and meet at 40.
  const float d = left ? -1.0f : 1.0f;
  const auto shape = Capsule{C - d * 14, C - 28, C + d * 16, C, 10} | Capsule{C + d * 16, C, C - d * 14, C + 28, 10};
  c.fill(shape, kWhite);
  return c;
}

// The music note, the speaker, and a slash over either when switched off.
Polygon speakerBody() { return Polygon{{{22, 44}, {40, 44}, {62, 24}, {62, 88}, {40, 68}, {22, 68}}}; }

void slash(Canvas& c) {
  const Capsule bar{24, 92, 90, 20, 6};
  // The wider bar is erased first, which leaves a clear gap of 4 pixels around the red one. The
  // glyph must already be on the canvas, or there is nothing to cut.
  c.fill(Offset<Capsule>{bar, 4}, kWhite, Blend::Erase);
  c.fill(bar, Palette::hex(0xEE2D48));
}

Canvas note() {
  Canvas c = blank();
  // The stems span x 46 to 54 and 86 to 94, so their outer sides line up with the slanted beam's
  // ends at 46 and 94, and their tops at y 18 and 8 meet its corners.
  const auto shape = Ellipse{38, 80, 15, 11, -0.4f} | Ellipse{78, 70, 15, 11, -0.4f} | RoundRect{50, 50, 4, 32, 2} |
                     RoundRect{90, 40, 4, 32, 2} | Polygon{{{46, 18}, {94, 8}, {94, 24}, {46, 34}}};
  c.fill(shape, kWhite);
  return c;
}

Canvas speaker() {
  Canvas c = blank();
  c.fill(speakerBody(), kWhite);
  return c;
}

}  // namespace

// The entries hold function pointers, so building the list paints nothing; a picture is made when
// its pointer is called. The paths view string literals and stay valid for the whole run.
std::vector<std::pair<std::string_view, Canvas (*)()>> MenuIconPainter::all() {
  return {{"Nav/daily", &daily},
          {"Nav/arcade", &arcade},
          {"Nav/home", &home},
          {"Nav/more", &more},
          {"Icons/settings", &settings},
          {"Icons/check", &check},
          {"Icons/plus", &plus},
          {"Icons/arrow left", &arrowLeft},
          {"Icons/arrow right", &arrowRight},
          {"Icons/music on", &musicOn},
          {"Icons/music off", &musicOff},
          {"Icons/sound on", &soundOn},
          {"Icons/sound off", &soundOff},
          {"Icons/lock", &lock},
          {"Icons/gift", &gift},
          {"Icons/clock", &clock},
          {"Icons/trophy", &trophy},
          {"Icons/unlimited life", &unlimitedLife},
          {"Icons/classic", &classic}};
}

Canvas MenuIconPainter::daily() {
  Canvas c = blank();
  const RoundRect page{C, C + 6, 40, 38, 9};
  // The cut-out makes a frame 8 pixels wide at the sides. It is subtracted rather than painted
  // over, so the sheet stays transparent under the tint.
  c.fill(page - RoundRect{C, C + 14, 32, 24, 3}, kWhite);
  c.fill(RoundRect{C, C - 20, 40, 12, 6}, kWhite);
  for (float x : {C - 20, C + 20}) c.fill(Capsule{x, C - 40, x, C - 26, 5}, kWhite);
  // Today marked on the sheet.
  c.fill(RoundRect{C + 12, C + 20, 9, 8, 2}, kWhite);
  // Three day marks at x = 40, 54 and 68.
  for (int i = 0; i < 3; ++i) c.fill(RoundRect{C - 16 + 14.0f * static_cast<float>(i), C + 2, 5, 4, 1.5f}, kWhite);
  return c;
}

Canvas MenuIconPainter::arcade() {
  Canvas c = blank();
  const auto pad = Capsule{C - 26, C + 4, C + 26, C + 4, 24};
  // Cross and buttons are holes in the pad, so they show whatever lies behind the icon.
  const auto holes = RoundRect{C - 26, C + 4, 12, 4, 2} | RoundRect{C - 26, C + 4, 4, 12, 2} |
                     Circle{C + 20, C - 2, 5} | Circle{C + 32, C + 10, 5};
  c.fill(pad - holes, kWhite);
  return c;
}

Canvas MenuIconPainter::home() {
  Canvas c = blank();
  const auto roof = Polygon{{{C, 14}, {C + 46, 54}, {C + 36, 60}, {C, 28}, {C - 36, 60}, {C - 46, 54}}};
  // The door reaches y = 98 while the walls end at 96, so it is open at the bottom. It is cut from
  // the walls before the roof is joined on.
  const auto walls = Polygon{{{C - 30, 54}, {C, 30}, {C + 30, 54}, {C + 30, 96}, {C - 30, 96}}};
  c.fill(roof | (walls - RoundRect{C, 84, 10, 14, 4}), kWhite);
  c.fill(RoundRect{C + 26, 30, 6, 12, 2}, kWhite);
  return c;
}

Canvas MenuIconPainter::more() {
  Canvas c = blank();
  for (int i = 0; i < 4; ++i) {
    // The parity of i picks the column and i < 2 the row: (36, 36), (76, 36), (36, 76), (76, 76).
    // The last cell becomes a plus.
    const float x = C + (i % 2 == 0 ? -20.0f : 20.0f), y = C + (i < 2 ? -20.0f : 20.0f);
    if (i == 3)
      c.fill(RoundRect{x, y, 16, 4, 2} | RoundRect{x, y, 4, 16, 2}, kWhite);
    else
      c.fill(RoundRect{x, y, 15, 15, 5}, kWhite);
  }
  return c;
}

Canvas MenuIconPainter::settings() {
  Canvas c = blank();
  const Polygon teeth = Polygon::star(C, C, 44, 32, 8, -kPi / 2);
  // The disc's radius of 34 is larger than the star's inner 32, so it fills the sharp valleys, and
  // the smooth union rounds the corners that remain.
  const auto gear = SmoothUnion<Polygon, Circle>{teeth, Circle{C, C, 34}, 6};
  c.fill(gear - Circle{C, C, 14}, kWhite);
  return c;
}

Canvas MenuIconPainter::check() {
  Canvas c = blank();
  // Both strokes share the point (46, 80), so their round ends form the joint.
  c.fill(Capsule{24, 58, 46, 80, 11} | Capsule{46, 80, 88, 34, 11}, kWhite);
  return c;
}

Canvas MenuIconPainter::plus() {
  Canvas c = blank();
  c.fill(RoundRect{C, C, 36, 11, 6} | RoundRect{C, C, 11, 36, 6}, kWhite);
  return c;
}

Canvas MenuIconPainter::arrowLeft() { return chevron(true); }
Canvas MenuIconPainter::arrowRight() { return chevron(false); }

Canvas MenuIconPainter::musicOn() { return note(); }

Canvas MenuIconPainter::musicOff() {
  Canvas c = note();
  slash(c);
  return c;
}

Canvas MenuIconPainter::soundOn() {
  Canvas c = speaker();
  // The waves are centred on the cone's wide edge at x = 62 and open about 46 degrees up and down
  // from level.
  c.fill(Arc{62, C, 18, -0.8f, 0.8f, 4.5f} | Arc{62, C, 32, -0.8f, 0.8f, 4.5f}, kWhite);
  return c;
}

Canvas MenuIconPainter::soundOff() {
  Canvas c = speaker();
  c.fill(Capsule{74, 42, 94, 70, 5} | Capsule{74, 70, 94, 42, 5}, kWhite);
  return c;
}

Canvas MenuIconPainter::lock() {
  Canvas c = blank();
  const Color gold = Palette::gold();
  // With y downwards, the angles from pi to 2 pi give the upper half of the circle.
  const Arc shackle{C, 48, 20, kPi, 2 * kPi, 6};
  c.fill(Offset<Arc>{shackle, 3}, Palette::ink());
  c.fill(shackle, Palette::hex(0xC8CEDE));
  // The legs run down to y = 66 while the body starts at 48, so the body has to be painted after
  // them to hide their ends.
  c.fill(RoundRect{C - 20, 56, 6, 10, 2} | RoundRect{C + 20, 56, 6, 10, 2}, Palette::hex(0xC8CEDE));
  const RoundRect body{C, 74, 32, 26, 8};
  shadowed(c, body, gold);
  // Atop shades the gold already there without spreading past it, so the rim's outer edge stays
  // sharp.
  c.fill(body, paint::Linear(Gradient(Palette::shade(gold, 0.4f), Palette::shade(gold, -0.3f)), 0, 48, 0, 100),
         Blend::Atop);
  c.fill(Circle{C, 70, 7} | RoundRect{C, 82, 3.5f, 9, 2}, Palette::shade(gold, -0.7f));
  return c;
}

Canvas MenuIconPainter::gift() {
  Canvas c = blank();
  const Color red = Palette::hex(0xEE2D48);
  const RoundRect box{C, 72, 36, 28, 5};
  const RoundRect lid{C, 44, 42, 11, 5};
  // Box and lid overlap, so filling their union gives one rim around both and no ink line between
  // them.
  shadowed(c, box | lid, red);
  c.fill(box, paint::Linear(Gradient(Palette::shade(red, 0.3f), Palette::shade(red, -0.35f)), 0, 40, 0, 100),
         Blend::Atop);
  const Color ribbon = Palette::gold();
  c.fill(RoundRect{C, 70, 7, 31, 1} | RoundRect{C, 44, 43, 4, 1}, ribbon);
  c.fill(Ellipse{C - 15, 26, 14, 8, 0.5f} - Ellipse{C - 15, 26, 7, 3, 0.5f}, ribbon);
  c.fill(Ellipse{C + 15, 26, 14, 8, -0.5f} - Ellipse{C + 15, 26, 7, 3, -0.5f}, ribbon);
  // The knot comes last to cover the inner ends of the bows.
  c.fill(Circle{C, 32, 6}, Palette::shade(ribbon, -0.2f));
  return c;
}

Canvas MenuIconPainter::clock() {
  Canvas c = blank();
  const Circle face{C, C + 4, 40};
  shadowed(c, face, Palette::cream());
  c.fill(Outline<Circle>{face, 6}, Palette::hex(0xEE2D48));
  // Both hands start at the centre of the face, where the red hub painted next hides their joint.
  c.fill(Capsule{C, C + 4, C, C - 22, 4.5f} | Capsule{C, C + 4, C + 20, C + 12, 4.5f}, Palette::ink());
  c.fill(Circle{C, C + 4, 5}, Palette::hex(0xEE2D48));
  c.fill(RoundRect{C, 12, 10, 6, 3}, Palette::hex(0xEE2D48));
  return c;
}

Canvas MenuIconPainter::trophy() {
  Canvas c = blank();
  const Color gold = Palette::gold();
  const auto cup = Polygon{{{C - 32, 18}, {C + 32, 18}, {C + 26, 52}, {C + 10, 66}, {C - 10, 66}, {C - 26, 52}}};
  const auto handles = Outline<Circle>{Circle{C - 32, 38, 13}, 7} | Outline<Circle>{Circle{C + 32, 38, 13}, 7};
  const auto stand = RoundRect{C, 76, 7, 12, 2} | RoundRect{C, 92, 26, 8, 3};
  shadowed(c, cup | stand, gold);
  // Behind lets the handles come after the cup and still lie under it, which keeps the cup's rim
  // whole.
  c.fill(handles, Palette::shade(gold, -0.2f), Blend::Behind);
  c.fill(cup, paint::Linear(Gradient(Palette::shade(gold, 0.5f), Palette::shade(gold, -0.3f)), C - 30, 0, C + 30, 0),
         Blend::Atop);
  c.fill(Polygon::star(C, 40, 12, 5, 5, -kPi / 2), Palette::cream());
  return c;
}

Canvas MenuIconPainter::unlimitedLife() {
  Canvas c = blank();
  const Color gold = Palette::gold();
  const Heart heart{C, C - 3, S * 0.6f};
  shadowed(c, heart, gold);
  c.fill(
      heart,
      paint::Radial(Gradient({{0.0f, Palette::shade(gold, 0.6f)}, {0.5f, gold}, {1.0f, Palette::shade(gold, -0.4f)}}),
                    C - 14, C - 16, S * 0.6f),
      Blend::Atop);
  // The sign of the endless period on the heart.
  const auto loop = Outline<Circle>{Circle{C - 13, C - 6, 10}, 6} | Outline<Circle>{Circle{C + 13, C - 6, 10}, 6};
  c.fill(loop, Palette::shade(gold, -0.65f));
  return c;
}

Canvas MenuIconPainter::classic() {
  const PiecePainter painter(ZibboSet::Classic);
  // This canvas has PiecePainter's cell size, not kSize. The face goes onto the finished body, and
  // frame 1 is the neutral mood with the eyes blinking.
  Canvas c = painter.body(ZibboTypeEnum::ZIBBO_TYPE_SOLVI);
  painter.face(c, ZibboTypeEnum::ZIBBO_TYPE_SOLVI, 1);
  return c;
}

}  // namespace zibbo
