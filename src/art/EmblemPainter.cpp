/*
 * Draws a character's mark by choosing a shape from its type and passing it to a callback. The
 * shapes have different C++ types, so they can't be returned from one function; the callback is
 * generic instead and is compiled for each shape. The same choice answers whether a mark exists,
 * so that answer and the painting can't drift apart. Coordinates scale with the mark's size and
 * nothing is stored between calls.
 */
#include "art/EmblemPainter.h"

#include <numbers>

#include "art/Palette.h"

namespace zibbo {

namespace {

using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;

// Four round petals in a cross, so that it reads apart from the five-pointed star.
struct Flower {
  float cx, cy, s;
  float operator()(float x, float y) const {
    // The middle disc and the four petals are merged by taking the smallest distance.
    float d = len(x - cx, y - cy) - s * 0.3f;
    for (int i = 0; i < 4; ++i) {
      const float a = kPi * 0.5f * static_cast<float>(i);
      d = std::min(d, len(x - cx - s * 0.52f * std::cos(a), y - cy - s * 0.52f * std::sin(a)) - s * 0.42f);
    }
    return d;
  }
  // Petals reach 0.52 + 0.42 = 0.94 of s from the centre, so this box holds them. Widen it if they
  // grow.
  Box bounds() const { return {cx - s, cy - s, cx + s, cy + s}; }
};

// Calls `use` with the shape of the type's mark.
template <class F>
bool withMark(ZibboTypeEnum type, float cx, float cy, float s, F&& use) {
  // Returns whether the type has a mark; without one, the callback isn't called.
  switch (type) {
    case ZibboTypeEnum::ZIBBO_TYPE_SOLVI:
      // An upright star reaches higher above its centre than below it, so it is lowered a little
      // to look centred.
      use(Polygon::star(cx, cy + s * 0.08f, s * 1.05f, s * 0.48f, 5, -kPi / 2));
      return true;
    case ZibboTypeEnum::ZIBBO_TYPE_ORWENNA:
      use(Flower{cx, cy, s * 0.95f});
      return true;
    case ZibboTypeEnum::ZIBBO_TYPE_TOBB:
      use(SmoothUnion<Circle, Polygon>{Circle{cx, cy + s * 0.3f, s * 0.62f},
                                       Polygon{{{cx, cy - s * 1.0f}, {cx + s * 0.5f, cy}, {cx - s * 0.5f, cy}}},
                                       s * 0.3f});
      return true;
    case ZibboTypeEnum::ZIBBO_TYPE_PRIKK:
      use(Polygon::fitted(
          {{0.62f, 0.0f}, {0.12f, 0.58f}, {0.45f, 0.58f}, {0.3f, 1.0f}, {0.9f, 0.38f}, {0.56f, 0.38f}, {0.8f, 0.0f}},
          cx - s * 0.95f, cy - s * 1.0f, s * 1.9f, s * 2.0f));
      return true;
    case ZibboTypeEnum::ZIBBO_TYPE_WUMO:
      // A second circle bites into the upper right of the first and leaves a crescent.
      use(Circle{cx - s * 0.05f, cy, s * 0.9f} - Circle{cx + s * 0.42f, cy - s * 0.28f, s * 0.72f});
      return true;
    case ZibboTypeEnum::ZIBBO_TYPE_KREL:
      use(Heart{cx, cy + s * 0.05f, s * 1.75f});
      return true;
    case ZibboTypeEnum::ZIBBO_TYPE_VERDALIE:
      // Two overlapping circles form an upright lens, which is then turned by 45 degrees into a
      // leaf.
      use(Rotated<Intersect<Circle, Circle>>{
          Circle{cx - s * 0.55f, cy, s * 1.05f} & Circle{cx + s * 0.55f, cy, s * 1.05f}, cx, cy, kPi / 4});
      return true;
    default:
      return false;
  }
}

}  // namespace

bool EmblemPainter::hasMark(ZibboTypeEnum type) {
  // A unit-sized mark with an empty callback: only the return value matters.
  return withMark(type, 0, 0, 1, [](const auto&) {});
}

void EmblemPainter::paint(Canvas& c, ZibboTypeEnum type, float cx, float cy, float s, Style style, Color body) {
  withMark(type, cx, cy, s, [&](const auto& shape) {
    using S = std::decay_t<decltype(shape)>;
    if (style == Style::Inked) {
      // The grown copy must go first, as the cream face covers all of it but the rim.
      c.fill(Offset<S>{shape, s * 0.2f}, Palette::ink());
      c.fill(shape, Palette::cream());
      return;
    }
    // Pressed into the body: a shadow below, a light rim above, a soft white face.
    c.fill(Moved<S>{shape, 0, s * 0.12f}, Palette::shade(body, -0.45f).withAlpha(0.55f), Blend::Over, s * 0.18f);
    c.fill(shape, paint::Linear(Gradient(Palette::cream(), Palette::mix(Palette::cream(), body, 0.28f)), cx, cy - s, cx,
                                cy + s));
    c.fill(Outline<S>{shape, s * 0.12f}, Palette::shade(body, -0.4f).withAlpha(0.75f));
  });
  // The vein isn't part of the leaf's shape, so it is drawn afterwards, on top. Its half length is
  // about 0.78 s, which stays inside the leaf's 0.89 s.
  if (type == ZibboTypeEnum::ZIBBO_TYPE_VERDALIE) {  // the leaf's vein
    const float k = 0.55f * s;
    c.fill(Capsule{cx - k, cy + k, cx + k, cy - k, s * 0.08f},
           style == Style::Inked ? Palette::ink() : Palette::shade(body, -0.3f).withAlpha(0.8f));
  }
}

}  // namespace zibbo
