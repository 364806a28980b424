/*
 * Composes each prompt picture from filled shapes on a new canvas and returns it; the functions
 * share no state. Coordinates are pixels with y growing downwards, and later fills cover earlier
 * ones, so each picture is built back to front. The larger shapes follow one pattern: a faint copy
 * moved down as the shadow, a copy grown by a few pixels as the outline, then the shape itself
 * with its gradient. Swapping those steps would hide the face under its own outline. Mascot and
 * pieces come from their own painters and are drawn in as whole canvases.
 */
#include "art/PromptPainter.h"

#include <array>
#include <numbers>
#include <type_traits>

#include "art/MascotPainter.h"
#include "art/Palette.h"
#include "art/PiecePainter.h"
#include "art/StrokeLettering.h"

namespace zibbo {

namespace {
using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;

// A banner with notched tails, its face in `face`, the word "FREE" across it.
void banner(Canvas& c, Color face, bool playIcon) {
  // With W 200 and H 76 the band runs from y 10 to y 62. The space left around it takes the 3
  // pixel outline and, below, the shadow that is moved down by 4.
  const float W = static_cast<float>(PromptPainter::kRibbonWidth), H = static_cast<float>(PromptPainter::kRibbonHeight);
  const float top = 10, bottom = H - 14, notch = 16;
  const Polygon band =
      Polygon::fitted({{0, 0}, {1, 0}, {0.93f, 0.5f}, {1, 1}, {0, 1}, {0.07f, 0.5f}}, 4, top, W - 8, bottom - top);
  c.fill(Moved<Polygon>{band, 0, 4}, Palette::ink().withAlpha(0.35f), Blend::Over, 5.0f);
  c.fill(Offset<Polygon>{band, 3.0f}, Palette::shade(face, -0.6f));
  c.fill(band, paint::Linear(Gradient(Palette::shade(face, 0.35f), Palette::shade(face, -0.25f)), 0, top, 0, bottom));
  // Folds where the tails go behind.
  for (float x : {notch + 8, W - notch - 8})
    c.fill(Capsule{x, top + 3, x, bottom - 3, 1.2f}, Palette::shade(face, -0.45f).withAlpha(0.6f));
  c.fill(RoundRect{W * 0.5f, top + 7, W * 0.36f, 3, 3}, Palette::cream().withAlpha(0.35f));

  const float h = (bottom - top) * 0.52f;
  const float icon = playIcon ? h * 1.05f : 0.0f;
  // The icon counts towards the width so that disc and word are centred as one group. The disc
  // ends 0.86 h after x and the word starts at 1.05 h, which leaves about 5 pixels between them at
  // h = 27, before their outlines.
  const float w = StrokeLettering::width("FREE", h, 0.22f) + icon;
  float x = (W - w) * 0.5f;
  const float y = (top + bottom) * 0.5f - h * 0.5f;
  if (playIcon) {
    const Circle disc{x + h * 0.4f, y + h * 0.5f, h * 0.46f};
    c.fill(Offset<Circle>{disc, 2.5f}, Palette::ink());
    c.fill(disc, Palette::cream());
    c.fill(Polygon::regular(disc.cx + h * 0.05f, disc.cy, h * 0.24f, 3, 0), Palette::shade(face, -0.2f));
    x += icon;
  }
  const StrokeLettering::Shape word = StrokeLettering::layout("FREE", x, y, h, 0.22f);
  StrokeLettering::paint(
      c, word,
      {Gradient(Palette::cream(), Palette::hex(0xFFE9A8)), false, Palette::ink(), 3.0f, Color::clear(), 0, 0.3f});
}

// turn is in radians and is added to the star's base angle; the shadow is moved after the star is
// turned, so it falls straight down at any tilt.
void star(Canvas& c, float cx, float cy, float r, float turn) {
  const Polygon s = Polygon::star(cx, cy, r, r * 0.45f, 5, -kPi / 2 + turn);
  c.fill(Moved<Polygon>{s, 0, 3}, Palette::ink().withAlpha(0.3f), Blend::Over, 4.0f);
  c.fill(Offset<Polygon>{s, 3.0f}, Palette::shade(Palette::gold(), -0.6f));
  c.fill(s, paint::Radial(Gradient(Palette::cream(), Palette::gold()), cx - r * 0.2f, cy - r * 0.3f, r * 1.1f));
}

void heart(Canvas& c, float cx, float cy, float size) {
  const Heart h{cx, cy, size};
  const Color red = Palette::hex(0xF23E5C);
  c.fill(Offset<Heart>{h, 2.5f}, Palette::shade(red, -0.6f));
  c.fill(h, paint::Radial(Gradient(Palette::shade(red, 0.5f), red), cx - size * 0.2f, cy - size * 0.25f, size));
}

// A letter in an envelope, tipped a little, for the mail to support.
void envelope(Canvas& c, float cx, float cy, float w) {
  const float h = w * 0.64f;
  // Body and flap turn by the same angle about the same centre, so they stay aligned; change one
  // and the other must follow. The seal is left unturned: it is a circle only a few pixels from
  // that centre, so the tilt would hardly move it.
  const Rotated<RoundRect> body{RoundRect{cx, cy, w * 0.5f, h * 0.5f, 6}, cx, cy, -0.18f};
  c.fill(Moved<Rotated<RoundRect>>{body, 0, 4}, Palette::ink().withAlpha(0.3f), Blend::Over, 5.0f);
  c.fill(Offset<Rotated<RoundRect>>{body, 3.0f}, Palette::ink());
  c.fill(body, Palette::cream());
  const Rotated<Polygon> flap{Polygon::fitted({{0, 0}, {1, 0}, {0.5f, 0.62f}}, cx - w * 0.5f, cy - h * 0.5f, w, h), cx,
                              cy, -0.18f};
  c.fill(Offset<Rotated<Polygon>>{flap, 2.0f}, Palette::ink().withAlpha(0.8f));
  c.fill(flap, Palette::hex(0xE8E0D0));
  c.fill(Circle{cx + w * 0.04f, cy + h * 0.02f, w * 0.09f}, Palette::uiRed());
}

Canvas mascot(ZibboMoodEnum mood, bool hop, bool sparkle, float eyes = 1.0f) {
  MascotPainter::Pose pose;
  pose.mood = mood;
  pose.hop = hop;
  pose.sparkle = sparkle;
  pose.eyeScale = eyes;
  return MascotPainter::paint(pose);
}

}  // namespace

// The flag picks both the colour and the play icon: purple with the icon for a video, red without
// it otherwise.
Canvas PromptPainter::ribbon(bool video) {
  Canvas c(kRibbonWidth, kRibbonHeight);
  banner(c, video ? Palette::hex(0x7A4FE0) : Palette::hex(0xE8403A), video);
  return c;
}

Canvas PromptPainter::rateUs(RateUsPicture picture) {
  Canvas c(kPictureWidth, kPictureHeight);
  const float W = static_cast<float>(kPictureWidth), H = static_cast<float>(kPictureHeight);
  // A soft glow behind him.
  const Color glow = picture == RateUsPicture::Sorry ? Palette::hex(0x9DB4E8) : Palette::hex(0xFFE27A);
  c.fill(Ellipse{W * 0.5f, H * 0.58f, W * 0.34f, H * 0.42f}, glow.withAlpha(0.55f), Blend::Over, 40.0f);
  const int M = MascotPainter::kSize;
  // The mascot's canvas is centred across the picture and set so that its last four rows fall
  // below the bottom edge.
  const int mx = (kPictureWidth - M) / 2, my = kPictureHeight - M + 4;
  switch (picture) {
    case RateUsPicture::Enjoying: {
      c.draw(mascot(ZibboMoodEnum::ZIBBO_MOOD_HAPPY, false, false), mx, my);
      heart(c, W * 0.2f, H * 0.42f, 34);
      heart(c, W * 0.8f, H * 0.3f, 42);
      heart(c, W * 0.76f, H * 0.64f, 24);
      break;
    }
    case RateUsPicture::Sorry: {
      // Moved 34 pixels to the right to make room for the envelope, which is centred at x = 79 and
      // is 92 wide before its tilt.
      c.draw(mascot(ZibboMoodEnum::ZIBBO_MOOD_SAD, false, false), mx + 34, my);
      envelope(c, W * 0.22f, H * 0.62f, 92);
      break;
    }
    case RateUsPicture::Rate: {
      c.draw(mascot(ZibboMoodEnum::ZIBBO_MOOD_HAPPY, true, false), mx, my);
      // Despite the name, a larger value puts a star lower, since it is added to y. The middle
      // star sits at y = 28 + 60 * 0.18 = 38.8 and the outer two at y = 61, which makes an arch
      // over the mascot. With t from -2 to 2 the stars stand 62 pixels apart, from x = 56 to x =
      // 304, and lean outwards by up to 0.24 radians.
      constexpr std::array<float, 5> lift{0.55f, 0.28f, 0.18f, 0.28f, 0.55f};
      for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) - 2.0f;
        star(c, W * 0.5f + t * 62.0f, 28 + 60.0f * lift[static_cast<std::size_t>(i)], 25, t * 0.12f);
      }
      break;
    }
  }
  return c;
}

Canvas PromptPainter::pushUp() {
  Canvas c(kPictureWidth, kPictureHeight);
  const float W = static_cast<float>(kPictureWidth), H = static_cast<float>(kPictureHeight);
  c.fill(Ellipse{W * 0.5f, H * 0.55f, W * 0.4f, H * 0.4f}, Palette::hex(0xB8F0A0).withAlpha(0.5f), Blend::Over, 40.0f);

  // The ceiling: a steel bar with hazard stripes, high up.
  const RoundRect bar{W * 0.5f, 34, W * 0.44f, 20, 9};
  c.fill(Moved<RoundRect>{bar, 0, 5}, Palette::ink().withAlpha(0.3f), Blend::Over, 6.0f);
  c.fill(Offset<RoundRect>{bar, 3.0f}, Palette::ink());
  c.fill(bar, paint::Linear(Gradient(Palette::hex(0x8C96A8), Palette::hex(0x4A5264)), 0, 14, 0, 54));
  const RoundRect band{W * 0.5f, 34, W * 0.44f - 10, 9, 3};
  c.fill(band, Palette::uiYellow());
  // The stripes start at x = 21.6, left of the band's edge at 31.6, and run past its right edge,
  // so that the slanted pattern has no bare ends. Intersect cuts each one to the band, which keeps
  // the ink off the steel around it.
  for (float x = W * 0.06f; x < W * 0.96f; x += 26)
    c.fill(Intersect<RoundRect, Rotated<RoundRect>>{band, Rotated<RoundRect>{RoundRect{x, 34, 6, 20, 0}, x, 34, 0.6f}},
           Palette::ink());

  // Two arrows lift it.
  const Color green = Palette::uiGreen();
  for (float cx : {W * 0.2f, W * 0.8f}) {
    const Polygon arrow = Polygon::fitted(
        {{0.5f, 0}, {1, 0.46f}, {0.7f, 0.46f}, {0.7f, 1}, {0.3f, 1}, {0.3f, 0.46f}, {0, 0.46f}}, cx - 30, 70, 60, 92);
    c.fill(Moved<Polygon>{arrow, 0, 4}, Palette::ink().withAlpha(0.3f), Blend::Over, 5.0f);
    c.fill(Offset<Polygon>{arrow, 3.0f}, Palette::shade(green, -0.6f));
    c.fill(arrow, paint::Linear(Gradient(Palette::shade(green, 0.45f), Palette::shade(green, -0.15f)), 0, 70, 0, 162));
  }

  // Three pieces breathe again under it.
  const PiecePainter pieces(ZibboSet::New);
  // Takes the first happy frame with open eyes rather than a fixed number, so it follows the
  // painter's frame order. If no frame matched, frame 0 would be used.
  int happy = 0;
  for (int f = 0; f < PiecePainter::kFramesPerType; ++f)
    if (PiecePainter::moodOfFrame(f) == ZibboMoodEnum::ZIBBO_MOOD_HAPPY && !PiecePainter::blinkOfFrame(f)) {
      happy = f;
      break;
    }
  const std::array<ZibboTypeEnum, 3> types{ZibboTypeEnum::ZIBBO_TYPE_PRIKK, ZibboTypeEnum::ZIBBO_TYPE_SOLVI,
                                           ZibboTypeEnum::ZIBBO_TYPE_WUMO};
  constexpr int cell = PiecePainter::kCell;
  for (int i = 0; i < 3; ++i) {
    Canvas piece = pieces.body(types[static_cast<std::size_t>(i)]);
    pieces.face(piece, types[static_cast<std::size_t>(i)], happy);
    // The cells start at x = 50, 124 and 198. At 112 pixels wide and 74 apart they overlap by 38,
    // so each piece partly covers the one to its left. The middle one stands 20 pixels higher than
    // its neighbours.
    const int x = static_cast<int>(W * 0.5f) - cell / 2 + (i - 1) * 74;
    const int y = kPictureHeight - cell - (i == 1 ? 22 : 2);
    c.draw(piece, x, y);
  }
  return c;
}

Canvas PromptPainter::notifications() {
  Canvas c(kPictureWidth, kPictureHeight);
  const float W = static_cast<float>(kPictureWidth), H = static_cast<float>(kPictureHeight);
  c.fill(Ellipse{W * 0.5f, H * 0.58f, W * 0.42f, H * 0.42f}, Palette::hex(0xFFE27A).withAlpha(0.5f), Blend::Over,
         40.0f);
  const int M = MascotPainter::kSize;
  c.draw(mascot(ZibboMoodEnum::ZIBBO_MOOD_HAPPY, true, false), static_cast<int>(W * 0.3f) - M / 2,
         kPictureHeight - M + 4);

  // The bell, swung a little to the right as it rings.
  const float bx = W * 0.72f, by = H * 0.46f, tilt = 0.28f;
  // Turns a shape about the bell's centre. Each part is laid out upright first and then passed
  // through here, so all share one pivot and angle and the bell swings as a whole. The gradients
  // are given separately, in unturned coordinates.
  const auto swung = [&](auto shape) { return Rotated<decltype(shape)>{shape, bx, by, tilt}; };
  const Polygon skirt = Polygon::fitted({{0.22f, 0}, {0.78f, 0}, {0.9f, 0.72f}, {1, 1}, {0, 1}, {0.1f, 0.72f}}, bx - 52,
                                        by - 46, 104, 96);
  const auto body = swung(SmoothUnion<Circle, Polygon>{Circle{bx, by - 36, 30}, skirt, 14});
  const auto lip = swung(RoundRect{bx, by + 52, 60, 9, 9});
  const auto clapper = swung(Circle{bx, by + 68, 12});
  const auto knob = swung(Circle{bx, by - 72, 9});
  const Color gold = Palette::gold();
  // These two go first so that the body and the lip, filled later, cover their inner ends and they
  // seem to come out of the bell. Both are rotated circles, so one pointer array can hold them;
  // remove_cvref_t is needed because decltype(*part) is a const reference, not the plain type that
  // Offset is given.
  for (const auto* part : {&knob, &clapper}) {
    c.fill(Offset<std::remove_cvref_t<decltype(*part)>>{*part, 3.0f}, Palette::shade(gold, -0.6f));
    c.fill(*part, paint::Radial(Gradient(Palette::cream(), gold), bx - 6, by - 10, 30));
  }
  c.fill(Moved<decltype(body)>{body, 0, 5}, Palette::ink().withAlpha(0.3f), Blend::Over, 6.0f);
  c.fill(Offset<decltype(body)>{body, 3.0f}, Palette::shade(gold, -0.6f));
  c.fill(body, paint::Radial(Gradient(Palette::cream(), gold), bx - 22, by - 40, 110));
  c.fill(Offset<decltype(lip)>{lip, 3.0f}, Palette::shade(gold, -0.6f));
  c.fill(lip, paint::Linear(Gradient(Palette::shade(gold, 0.3f), Palette::shade(gold, -0.3f)), 0, by + 42, 0, by + 62));

  // Rings of sound on both sides, and the red dot of a waiting message.
  for (const float side : {-1.0f, 1.0f})
    for (int i = 0; i < 2; ++i) {
      // The inner ring has radius 82 and opacity 0.75, the outer one 102 and 0.5, so the sound
      // fades outwards. Each arc reaches 0.38 radians to either side of its middle angle.
      const float r = 82.0f + 20.0f * static_cast<float>(i);
      const float mid = side < 0 ? kPi + 0.15f : -0.05f;
      c.fill(Arc{bx, by, r, mid - 0.38f, mid + 0.38f, 3.5f},
             Palette::ink().withAlpha(0.75f - 0.25f * static_cast<float>(i)));
    }
  // Not passed through swung, so the dot and its mark stay upright while the bell tilts; its cream
  // outline sets it off from the gold.
  const Circle dot{bx + 40, by - 64, 19};
  c.fill(Offset<Circle>{dot, 3.0f}, Palette::cream());
  c.fill(dot,
         paint::Radial(Gradient(Palette::shade(Palette::uiRed(), 0.4f), Palette::uiRed()), dot.cx - 5, dot.cy - 6, 22));
  // An exclamation mark: with the 3.2 radius, stroke and point together reach 12.2 pixels above
  // and below the dot's centre, so the mark is centred and stays within the radius of 19.
  c.fill(Capsule{dot.cx, dot.cy - 9, dot.cx, dot.cy + 2, 3.2f}, Palette::cream());
  c.fill(Circle{dot.cx, dot.cy + 9, 3.2f}, Palette::cream());
  return c;
}

}  // namespace zibbo
