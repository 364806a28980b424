/*
 * Paints the mascot in one pass from a pose, working from back to front: ground shadow, limbs,
 * body, emblem, face and optional sparkles. Nearly everything is measured from the body's centre
 * and radius, so moving the centre for a hop carries the whole figure along. The pose's mood and
 * eye settings go straight to FacePainter.
 */
#include "art/MascotPainter.h"

#include <numbers>

#include "art/EmblemPainter.h"
#include "art/FacePainter.h"
#include "art/Palette.h"

namespace zibbo {

namespace {
using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

Canvas MascotPainter::paint(const Pose& pose) {
  Canvas c(kSize, kSize);
  const float S = static_cast<float>(kSize);
  const float R = S * 0.34f;
  const float lift = pose.hop ? S * 0.05f : 0.0f;
  const float cx = S * 0.5f, cy = S * 0.52f - lift;
  const Color body = Palette::character(ZibboTypeEnum::ZIBBO_TYPE_TOBB);
  const Color dark = Palette::shade(body, -0.55f);

  // Uses a fixed height instead of cy, so the shadow stays on the ground during a hop and narrows
  // as the body rises.
  c.fill(Ellipse{cx, S * 0.93f, R * (pose.hop ? 0.6f : 0.75f), R * 0.12f}, Palette::ink().withAlpha(0.3f), Blend::Over,
         8.0f);
  // Feet and arms sit behind the body.
  for (int side : {-1, 1}) {
    const auto s = static_cast<float>(side);
    const Ellipse foot{cx + s * R * 0.42f, cy + R * 0.93f, R * 0.3f, R * 0.17f};
    c.fill(Offset<Ellipse>{foot, 3.0f}, dark);
    c.fill(foot, paint::Linear(Gradient(Palette::shade(body, 0.1f), Palette::shade(body, -0.35f)), 0, foot.cy - foot.ry,
                               0, foot.cy + foot.ry));
    const float armAngle = pose.hop ? -0.9f : 0.5f;
    // Multiplying the angle by the side mirrors the tilt; in a hop the arms also move above the
    // body's centre.
    const Ellipse arm{cx + s * R * 0.98f, cy + (pose.hop ? -R * 0.2f : R * 0.25f), R * 0.26f, R * 0.14f, s * armAngle};
    c.fill(Offset<Ellipse>{arm, 3.0f}, dark);
    // A tilted arm can reach higher than its short radius, so the gradient spans the long one, rx.
    c.fill(arm, paint::Linear(Gradient(Palette::shade(body, 0.25f), Palette::shade(body, -0.3f)), 0, arm.cy - arm.rx, 0,
                              arm.cy + arm.rx));
  }
  const Circle round{cx, cy, R};
  // The lit disc on top is three pixels smaller, which leaves this dark one as a rim.
  c.fill(round, Palette::shade(body, -0.45f));
  c.fill(Circle{cx, cy, R - 3.0f}, paint::Radial(Gradient({{0.0f, Palette::shade(body, 0.6f)},
                                                           {0.3f, Palette::shade(body, 0.2f)},
                                                           {0.65f, body},
                                                           {1.0f, Palette::shade(body, -0.32f)}}),
                                                 cx - R * 0.3f, cy - R * 0.4f, R * 1.55f));
  // The ellipse already touches the body's lower edge, so Atop is needed to keep its blur from
  // glowing outside the figure.
  c.fill(Ellipse{cx, cy + R * 0.78f, R * 0.55f, R * 0.22f}, Palette::shade(body, 0.45f).withAlpha(0.5f), Blend::Atop,
         R * 0.25f);
  c.fill(Ellipse{cx - R * 0.42f, cy - R * 0.52f, R * 0.3f, R * 0.15f, -0.6f},
         paint::Linear(Gradient(Palette::cream().withAlpha(0.95f), Palette::cream().withAlpha(0.15f)), 0, cy - R * 0.7f,
                       0, cy - R * 0.3f));
  EmblemPainter::paint(c, ZibboTypeEnum::ZIBBO_TYPE_TOBB, cx, cy - R * 0.62f, R * 0.2f, EmblemPainter::Style::Sticker,
                       body);

  FacePainter::Face f;
  f.cx = cx;
  // Set slightly low to leave the forehead to the emblem, whose centre is 0.62 R above the body's.
  f.cy = cy + R * 0.1f;
  f.radius = R;
  f.style = FaceStyle::Candy;
  f.body = body;
  f.mood = pose.mood;
  f.blinking = pose.blinking;
  f.squint = pose.squint;
  f.eyeScale = pose.eyeScale;
  FacePainter::paint(c, f);

  if (pose.sparkle)
    for (int i = 0; i < 3; ++i) {
      // Gives -27, -90 and -153 degrees, an arc over the head from right to left, with stars
      // shrinking from 0.16 R to 0.10 R.
      const float a = -kPi * (0.15f + 0.35f * static_cast<float>(i));
      const float x = cx + std::cos(a) * R * 1.25f, y = cy + std::sin(a) * R * 1.25f, r = R * (0.16f - 0.03f * i);
      c.fill(Polygon::star(x, y, r, r * 0.28f, 4, -kPi / 2), Palette::gold());
      c.fill(Circle{x, y, r * 0.25f}, Palette::cream());
    }
  return c;
}

}  // namespace zibbo
