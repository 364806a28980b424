/*
 * Paints the launcher as separate pictures: the fixed console, the cannon that turns on it and the
 * marker that slides along its meter. Each method makes its own canvas and depends only on the set
 * and its arguments, so calls may come in any order. The pictures must still agree with each
 * other: the cannon's drawing and its pivot share one constant, and the meter's ends come from
 * values(). Within a picture, later fills cover earlier ones.
 */
#include "art/LauncherPainter.h"

#include <numbers>
#include <stdexcept>

#include "art/Palette.h"

namespace zibbo {

namespace {

using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfWidth = 3.2f;  // the console is a little wider than the walls
constexpr float kBottom = -6.7f;    // below the tallest screen
// kCannonPivotUp is the height of the turning point above the picture's bottom edge; cannon()
// centres the turret on it and cannonPivot() reports it.
constexpr float kCannonWidth = 1.1f, kCannonHeight = 1.7f, kCannonPivotUp = 0.55f;

// Turns world units into canvas pixels. World y grows upwards and canvas y downwards, so y() flips
// the axis and counts from the console's top edge: at 90 pixels a unit the cannon's (-0.03, -3.47)
// lands near (285, 71).
struct Frame {
  float ppu;
  float x(float wx) const { return (wx + kHalfWidth) * ppu; }
  float y(float wy) const { return (LauncherPainter::kTopEdgeOfGun - wy) * ppu; }
  float d(float units) const { return units * ppu; }
};

}  // namespace

// base() draws the tube between these same two positions, so changing them moves the painted meter
// along with the marker's travel.
SetArtValues LauncherPainter::values() const {
  return classic() ? SetArtValues{1.0f, 2.6f} : SetArtValues{0.98f, 2.62f};
}

// A fraction of the picture counted from its bottom: 0.55 / 1.7 is about 0.32.
Vec2 LauncherPainter::cannonPivot() { return {0.5f, kCannonPivotUp / kCannonHeight}; }

Canvas LauncherPainter::base() const {
  const Frame f{kBasePixelsPerUnit};
  // The size is cut to whole pixels, 576 by 362, and W and H are read back from the canvas so that
  // the shapes fit what was really made.
  Canvas c(static_cast<int>(f.d(2 * kHalfWidth)), static_cast<int>(f.d(kTopEdgeOfGun - kBottom)));
  const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
  const Color ink = Palette::ink();
  const Color body = classic() ? Palette::hex(0x4B2E8C) : Palette::hex(0x2F3A56);
  const Color trim = classic() ? Palette::gold() : Palette::hex(0x35D0C8);

  // The console: a wide slab with a raised hump behind the cannon.
  const float top = f.y(kTopEdgeOfGun - 0.32f);
  // Moving the centre down by 0.2 units and adding 0.2 to the half height keeps the upper edge at
  // top, while the lower edge falls 36 pixels below the canvas. That hides the bottom corners,
  // whose radius is 31.5.
  const auto slab = RoundRect{W * 0.5f, (top + H) * 0.5f + f.d(0.2f), W * 0.5f - f.d(0.12f),
                              (H - top) * 0.5f + f.d(0.2f), f.d(0.35f)};
  // The circle's top is only about one pixel below the canvas edge, so a larger radius would be
  // cut off.
  const Circle hump{f.x(kCannonPosition.x), f.y(kCannonPosition.y), f.d(0.78f)};
  const auto shape = SmoothUnion<RoundRect, Circle>{slab, hump, f.d(0.5f)};
  if (classic()) {
    // The negative offset moves the shadow up, where it shows above the console.
    c.fill(Moved<decltype(shape)>{shape, 0, -f.d(0.06f)}, Palette::hex(0x0E0720, 0.45f), Blend::Over, f.d(0.16f));
    c.fill(shape, Palette::shade(trim, -0.35f));
    c.fill(Offset<decltype(shape)>{shape, -f.d(0.05f)},
           paint::Linear(Gradient({{0.0f, Palette::shade(trim, 0.45f)}, {1.0f, trim}}), 0, 0, 0, f.d(0.9f)));
    // Each layer is the same outline shrunk further, so the dark and bright trims stay visible as
    // narrow bands around the body.
    c.fill(Offset<decltype(shape)>{shape, -f.d(0.1f)},
           paint::Linear(
               Gradient({{0.0f, Palette::shade(body, 0.35f)}, {0.35f, body}, {1.0f, Palette::shade(body, -0.5f)}}), 0,
               top, 0, H));
  } else {
    c.fill(Moved<decltype(shape)>{shape, 0, -f.d(0.05f)}, ink.withAlpha(0.35f));
    c.fill(shape, ink);
    c.fill(Offset<decltype(shape)>{shape, -f.d(0.06f)}, body);
    c.fill(Offset<decltype(shape)>{shape, -f.d(0.06f)} & HalfPlane{0, top + f.d(0.35f), 0, 1},
           Palette::shade(body, 0.12f));
    c.fill(Offset<decltype(shape)>{shape, -f.d(0.16f)} - Offset<decltype(shape)>{shape, -f.d(0.21f)},
           trim.withAlpha(0.8f));
  }

  // The cup where the next piece waits, and an arrow to the cannon.
  const Circle cup{f.x(kDeckPosition.x), f.y(kDeckPosition.y), f.d(0.38f)};
  c.fill(Offset<Circle>{cup, f.d(0.06f)}, classic() ? Palette::shade(trim, -0.2f) : ink);
  c.fill(cup, paint::Radial(Gradient(Palette::shade(body, -0.55f), Palette::shade(body, -0.2f)), cup.cx,
                            cup.cy - f.d(0.12f), f.d(0.45f)));
  for (int i = 0; i < 3; ++i) {
    const float x = f.x(-1.75f + 0.32f * static_cast<float>(i)), y = f.y(-3.5f);
    // The points lie in a unit box that is fitted to 0.2 by 0.24 units; starting 0.12 above y
    // centres the chevron on the deck's height.
    const Polygon chevron = Polygon::fitted({{0, 0}, {0.55f, 0.5f}, {0, 1}, {0.35f, 1}, {0.9f, 0.5f}, {0.35f, 0}}, x,
                                            y - f.d(0.12f), f.d(0.2f), f.d(0.24f));
    // Opacity rises 0.35, 0.6, 0.85 from the deck towards the cannon, giving the row its
    // direction.
    c.fill(chevron, trim.withAlpha(0.35f + 0.25f * static_cast<float>(i)));
  }

  // The cannon's housing ring.
  const Circle ring{f.x(kCannonPosition.x), f.y(kCannonPosition.y), f.d(0.5f)};
  c.fill(Offset<Circle>{ring, f.d(0.05f)}, classic() ? Palette::shade(trim, -0.3f) : ink);
  // Both arms of the conditional need a common type, so the flat colour is written as a radial
  // gradient with two equal ends.
  c.fill(ring, classic() ? paint::Radial(Gradient(Palette::shade(trim, 0.5f), Palette::shade(trim, -0.2f)),
                                         ring.cx - f.d(0.15f), ring.cy - f.d(0.2f), f.d(0.7f))
                         : paint::Radial(Gradient(trim, trim), ring.cx, ring.cy, 1.0f));
  c.fill(Circle{ring.cx, ring.cy, f.d(0.38f)},
         paint::Radial(Gradient(Palette::shade(body, -0.6f), Palette::shade(body, -0.3f)), ring.cx, ring.cy + f.d(0.1f),
                       f.d(0.4f)));

  // The danger meter: a glass tube running from calm green to red.
  const float x0 = f.x(values().energy0XPosition), x1 = f.x(values().energy100XPosition), my = f.y(kMeterY);
  const Capsule tube{x0, my, x1, my, f.d(0.13f)};
  c.fill(Offset<Capsule>{tube, f.d(0.05f)}, classic() ? Palette::shade(trim, -0.3f) : ink);
  // The colours run from x0 to x1, the marker's range; the rounded caps beyond them just keep the
  // end colours.
  c.fill(tube, paint::Linear(Gradient({{0.0f, Palette::hex(0x3CCB5A)},
                                       {0.55f, Palette::hex(0xFFD23F)},
                                       {0.8f, Palette::hex(0xFF8A1F)},
                                       {1.0f, Palette::hex(0xEE2D48)}}),
                             x0, my, x1, my));
  // Marks the inner quarters only: for the Classic set, x = 414, 450 and 486 between the ends at
  // 378 and 522.
  for (int i = 1; i < 4; ++i) {
    const float tx = x0 + (x1 - x0) * static_cast<float>(i) / 4.0f;
    c.fill(Capsule{tx, my + f.d(0.02f), tx, my + f.d(0.1f), f.d(0.018f)}, ink.withAlpha(0.5f));
  }
  c.fill(Capsule{x0, my - f.d(0.055f), x1, my - f.d(0.055f), f.d(0.03f)}, Palette::cream().withAlpha(0.6f));

  // A faint line where pieces must not reach.
  for (float wx = -2.95f; wx < 2.95f; wx += 0.3f)
    c.fill(Capsule{f.x(wx), f.d(0.05f), f.x(wx + 0.16f), f.d(0.05f), f.d(0.025f)}, Palette::hex(0xFF5C8A, 0.55f));

  // Rivets.
  for (float wx : {-2.85f, -1.2f, 1.2f, 2.85f}) {
    const Circle rivet{f.x(wx), f.y(-4.15f), f.d(0.06f)};
    c.fill(rivet, classic() ? paint::Radial(Gradient(Palette::shade(trim, 0.6f), Palette::shade(trim, -0.3f)),
                                            rivet.cx - 2, rivet.cy - 2, rivet.r * 1.5f)
                            : paint::Radial(Gradient(trim, trim), rivet.cx, rivet.cy, 1.0f));
  }
  return c;
}

Canvas LauncherPainter::cannon(int frame) const {
  // The frame indexes kRecoil, which has one entry for rest and one for each firing frame; raising
  // kCannonFireFrames needs another entry there.
  if (frame < 0 || frame > kCannonFireFrames) throw std::logic_error("LauncherPainter:cannon");
  const float ppu = kCannonPixelsPerUnit;
  Canvas c(static_cast<int>(kCannonWidth * ppu), static_cast<int>(kCannonHeight * ppu));
  // The turret's centre is at (55, 115) on the 110 by 170 canvas and stays there in every frame,
  // so recoil does not shift the turning point.
  const float cx = c.width() * 0.5f, cy = c.height() - kCannonPivotUp * ppu;
  // Recoil: the barrel pulls in on the shot and springs back.
  constexpr float kRecoil[] = {1.0f, 0.82f, 0.92f, 0.98f};
  // Only the barrel's length changes: 100 pixels at rest, then 82, 92 and 98.
  const float length = 1.0f * ppu * kRecoil[frame];
  const float half = 0.21f * ppu;
  const Color ink = Palette::ink();
  const Color metal = classic() ? Palette::hex(0xFF9F2E) : Palette::hex(0x35D0C8);
  const RoundRect barrel{cx, cy - length * 0.5f, half, length * 0.5f, half * 0.5f};
  // Placed from the barrel's end, so the muzzle travels with the recoil, and a little wider than
  // the barrel to form a lip.
  const RoundRect muzzle{cx, cy - length + half * 0.35f, half * 1.25f, half * 0.45f, half * 0.3f};
  const Circle turret{cx, cy, 0.36f * ppu};
  // Joined first so that one outline runs around the whole gun, without seams where the parts
  // overlap.
  const auto gun = barrel | muzzle | turret;
  if (classic()) {
    c.fill(Offset<decltype(gun)>{gun, 2.5f}, Palette::shade(metal, -0.6f));
    c.fill(gun, paint::Linear(Gradient({{0.0f, Palette::shade(metal, -0.35f)},
                                        {0.35f, Palette::shade(metal, 0.45f)},
                                        {0.6f, metal},
                                        {1.0f, Palette::shade(metal, -0.45f)}}),
                              cx - half * 1.3f, 0, cx + half * 1.3f, 0));
    for (int i = 1; i <= 2; ++i) {
      // The bands sit at 52% and 74% of the current length and so slide with the barrel; Atop
      // keeps them within pixels already painted.
      const float y = cy - length * (0.3f + 0.22f * static_cast<float>(i));
      c.fill(RoundRect{cx, y, half, half * 0.18f, half * 0.1f}, Palette::hex(0xFFFFFF, 0.55f), Blend::Atop);
    }
  } else {
    c.fill(Offset<decltype(gun)>{gun, 3.5f}, ink);
    c.fill(gun, metal);
    c.fill(RoundRect{cx + half * 0.45f, cy - length * 0.5f, half * 0.3f, length * 0.45f, half * 0.2f},
           Palette::shade(metal, -0.2f), Blend::Atop);
    c.fill(RoundRect{cx - half * 0.5f, cy - length * 0.55f, half * 0.14f, length * 0.3f, half * 0.14f},
           Palette::cream().withAlpha(0.9f));
  }
  // The bore, where the piece in the gun sits.
  c.fill(Circle{cx, cy, 0.25f * ppu},
         paint::Radial(Gradient(Palette::shade(metal, -0.75f), Palette::shade(metal, -0.45f)), cx, cy + 0.06f * ppu,
                       0.26f * ppu));
  if (frame == 1 || frame == 2) {  // the flash at the muzzle
    // Measured from the shortened barrel, so the flash stays at the muzzle: y = 28 with radius 30
    // on frame 1, then 18 with radius 20.
    const float fy = cy - length - 0.05f * ppu;
    const float r = (frame == 1 ? 0.3f : 0.2f) * ppu;
    c.fill(Polygon::star(cx, fy, r, r * 0.45f, 8, -kPi / 2), Palette::hex(0xFFE15A, 0.9f));
    c.fill(Circle{cx, fy, r * 0.4f}, Palette::cream());
  } else if (frame == 3) {
    c.fill(Outline<Circle>{Circle{cx, cy - length - 0.08f * ppu, 0.16f * ppu}, 0.05f * ppu},
           Palette::cream().withAlpha(0.5f));
  }
  return c;
}

Canvas LauncherPainter::energyMarker() const {
  const float ppu = kBasePixelsPerUnit;
  Canvas c(static_cast<int>(0.36f * ppu), static_cast<int>(0.56f * ppu));
  const float cx = c.width() * 0.5f, cy = c.height() * 0.5f;
  // With s = 9 pixels the ring's radius is 13, just over the tube's 11.7 in base(), so it wraps
  // the tube. The pointer's tip, 9.9 above the centre, runs into the ring and makes them one
  // shape.
  const float s = ppu * 0.1f;
  // A pointer hanging over the tube with a ring around the tube itself.
  const auto pin = Polygon{{{cx - s * 1.3f, cy - s * 2.6f}, {cx + s * 1.3f, cy - s * 2.6f}, {cx, cy - s * 1.1f}}} |
                   Outline<Circle>{Circle{cx, cy, s * 1.45f}, s * 0.55f};
  c.fill(Offset<decltype(pin)>{pin, s * 0.35f}, Palette::ink());
  c.fill(pin, paint::Linear(Gradient(Color::white(), Palette::hex(0xD8D8E0)), cx, cy - s * 2.6f, cx, cy + s * 1.5f));
  return c;
}

}  // namespace zibbo
