/*
 * Paints the board's pieces, each centred in a square cell, in one of two treatments: glossy candy
 * when `classic()` holds, flat with a bold outline otherwise. A character comes in two steps,
 * `body` and then `face`, which draws the mood of an animation frame onto that canvas. Rock,
 * wildcard, joker and explosion are complete pictures from their own methods, and the later rock
 * frames start from the whole rock. Layers go from the back forwards: shadow, dark rim, colour,
 * then highlights and details. Nothing is random between calls, so the same input repaints the
 * same picture.
 */
#include "art/PiecePainter.h"

#include <array>
#include <numbers>
#include <stdexcept>

#include "art/EmblemPainter.h"
#include "art/FacePainter.h"
#include "art/Noise.h"
#include "art/Palette.h"

namespace zibbo {

namespace {

using namespace sdf;
using T = ZibboTypeEnum;
using M = ZibboMoodEnum;
constexpr float kPi = std::numbers::pi_v<float>;
// Almost every size below is a fraction of R measured from C, so the pictures scale with the cell
// and the radius.
constexpr float C = PiecePainter::kCell * 0.5f;
constexpr float R = PiecePainter::kRadius;

struct FrameLook {
  M mood;
  bool blink;
};
// Frame i of a character's animation: the moods at the frames the board asks for, each mood
// that blinks followed by its blink.
constexpr std::array<FrameLook, PiecePainter::kFramesPerType> kFrames{{
    {M::ZIBBO_MOOD_NEUTRAL, false},
    {M::ZIBBO_MOOD_NEUTRAL, true},
    {M::ZIBBO_MOOD_HAPPY, false},
    {M::ZIBBO_MOOD_ANGRY, false},
    {M::ZIBBO_MOOD_ANGRY, true},
    {M::ZIBBO_MOOD_WORRIED, false},
    {M::ZIBBO_MOOD_WORRIED, true},
    {M::ZIBBO_MOOD_SAD, false},
    {M::ZIBBO_MOOD_SAD, true},
    {M::ZIBBO_MOOD_ASLEEP, false},
    {M::ZIBBO_MOOD_VISE_ALERT, false},
    {M::ZIBBO_MOOD_SPECIAL, false},
    {M::ZIBBO_MOOD_DYING, false},
    {M::ZIBBO_MOOD_DYING, true},
}};

// A lumpy stone outline: the radius wobbles with the angle.
struct Boulder {
  float cx, cy, r;
  // Negative inside, zero on the edge, positive outside. The wobble adds up to at most 0.095, so
  // the radius stays between 0.835 r and 1.025 r, inside the 1.05 r that `bounds` reports;
  // stronger waves would need wider bounds. The factors 3, 5 and 8 are whole numbers so that the
  // outline closes without a step where the angle jumps from pi to -pi.
  float operator()(float x, float y) const {
    const float a = std::atan2(y - cy, x - cx);
    const float wobble =
        0.045f * std::sin(3 * a + 1.1f) + 0.03f * std::sin(5 * a + 2.3f) + 0.02f * std::sin(8 * a + 0.4f);
    return len(x - cx, y - cy) - r * (0.93f + wobble);
  }
  Box bounds() const { return {cx - r * 1.05f, cy - r * 1.05f, cx + r * 1.05f, cy + r * 1.05f}; }
};

// The skull: a round cranium melting into a narrower jaw.
using SkullShape = SmoothUnion<Circle, RoundRect>;
// The cranium's top is at C - R and the jaw's bottom at C + 0.92 R, so the skull fills about the
// same height as a round piece.
SkullShape skullShape() {
  return {Circle{C, C - R * 0.1f, R * 0.9f}, RoundRect{C, C + R * 0.5f, R * 0.55f, R * 0.42f, R * 0.22f}, R * 0.25f};
}

// Has to be painted before the body, which covers all but the part that sticks out below.
void shadowUnder(Canvas& c, float r, bool soft) {
  if (soft)
    c.fill(Ellipse{C, C + R * 0.08f, r, r * 0.98f}, Palette::hex(0x140A28, 0.38f), Blend::Over, R * 0.16f);
  else
    c.fill(Circle{C, C + R * 0.07f, r}, Palette::ink().withAlpha(0.3f));
}

// Glossy candy: dark rim, lit dome, bounce light from below and a wet highlight.
template <class S>
void candyBody(Canvas& c, const S& shape, Color base) {
  // The whole shape is filled dark first; the inner shape, 5% of R smaller, then covers all but a
  // thin rim.
  c.fill(shape,
         paint::Linear(Gradient(Palette::shade(base, -0.42f), Palette::shade(base, -0.62f)), C, C - R, C, C + R));
  const Offset<S> inner{shape, -R * 0.05f};
  // The light sits up and to the left. The far edge of a round body is 0.5 R + R = 1.5 R from it,
  // or t = 0.97 with this radius, so the darkest stop falls at the lower right.
  c.fill(inner, paint::Radial(Gradient({{0.0f, Palette::shade(base, 0.6f)},
                                        {0.28f, Palette::shade(base, 0.2f)},
                                        {0.62f, base},
                                        {1.0f, Palette::shade(base, -0.32f)}}),
                              C - R * 0.3f, C - R * 0.4f, R * 1.55f));
  // Atop keeps this glow on the body, though the ellipse reaches right down to its lower edge.
  c.fill(Ellipse{C, C + R * 0.78f, R * 0.55f, R * 0.22f}, Palette::shade(base, 0.45f).withAlpha(0.55f), Blend::Atop,
         R * 0.25f);
}

void candyGloss(Canvas& c, float r) {
  // Scaled by the r passed in rather than R, so a smaller body can have its highlight drawn
  // inwards to match.
  const Ellipse gloss{C - r * 0.42f, C - r * 0.5f, r * 0.3f, r * 0.15f, -0.6f};
  c.fill(gloss, paint::Linear(Gradient(Palette::cream().withAlpha(0.95f), Palette::cream().withAlpha(0.15f)), C,
                              C - r * 0.68f, C, C - r * 0.3f));
  c.fill(Circle{C - r * 0.72f, C - r * 0.12f, r * 0.055f}, Palette::cream().withAlpha(0.75f));
}

// Flat with a bold outline, a two-tone shade and a crisp highlight stroke.
template <class S>
void flatBody(Canvas& c, const S& shape, Color base, float r) {
  const float outline = R * 0.075f;
  c.fill(shape, Palette::ink());
  const Offset<S> inner{shape, -outline};
  c.fill(inner, base);
  // Taking away a circle shifted up and left leaves a crescent of shade along the lower right.
  c.fill(inner - Circle{C - r * 0.16f, C - r * 0.2f, r * 0.98f}, Palette::shade(base, -0.2f));
  // Angles run clockwise from the right, so 1.1 pi to 1.33 pi is 198 to 239 degrees, at the upper
  // left. The dot at 1.42 pi, about 256 degrees, lies on the same circle and continues the stroke
  // after a gap.
  c.fill(Arc{C, C, r * 0.72f, kPi * 1.1f, kPi * 1.33f, R * 0.055f}, Palette::cream().withAlpha(0.95f));
  c.fill(Circle{C + r * 0.72f * std::cos(kPi * 1.42f), C + r * 0.72f * std::sin(kPi * 1.42f), R * 0.055f},
         Palette::cream().withAlpha(0.95f));
}

void sparkle(Canvas& c, float x, float y, float r, Color color) {
  c.fill(Polygon::star(x, y, r, r * 0.28f, 4, -kPi / 2), color);
}

}  // namespace

// Reads the mood from kFrames: frame 3 is angry with open eyes, and frame 4 is the same mood
// blinking. Frames outside the table throw.
ZibboMoodEnum PiecePainter::moodOfFrame(int frame) {
  if (frame < 0 || frame >= kFramesPerType) throw std::logic_error("PiecePainter:moodOfFrame");
  return kFrames[static_cast<std::size_t>(frame)].mood;
}

bool PiecePainter::blinkOfFrame(int frame) {
  if (frame < 0 || frame >= kFramesPerType) throw std::logic_error("PiecePainter:blinkOfFrame");
  return kFrames[static_cast<std::size_t>(frame)].blink;
}

// Paints the piece without a face; `face` has to follow on the same canvas. The skull returns
// early with its own shape and cracks, and the others are round and carry an emblem.
Canvas PiecePainter::body(ZibboTypeEnum type) const {
  Canvas c(kCell, kCell);
  const Color base = Palette::character(type);
  if (type == T::ZIBBO_TYPE_DULLBONE) {
    const SkullShape skull = skullShape();
    shadowUnder(c, R * 0.92f, classic());
    if (classic()) {
      candyBody(c, skull, base);
      // The grain goes on before the cheekbones, cracks and gloss, so those stay smooth.
      c.grain(0.05f, 6.0f, 88);
    } else {
      flatBody(c, skull, base, R);
    }
    // Cheekbone shading and a crack make the bone read as bone.
    c.fill(Ellipse{C, C + R * 0.32f, R * 0.55f, R * 0.14f}, Palette::shade(base, -0.3f).withAlpha(0.35f), Blend::Atop,
           R * 0.18f);
    const Color crack = Palette::shade(base, -0.55f);
    c.fill(Capsule{C + R * 0.2f, C - R * 0.95f, C + R * 0.3f, C - R * 0.72f, R * 0.025f}, crack);
    c.fill(Capsule{C + R * 0.3f, C - R * 0.72f, C + R * 0.22f, C - R * 0.58f, R * 0.022f}, crack);
    if (classic()) candyGloss(c, R * 0.9f);
    return c;
  }
  // A type without an emblem cannot be drawn here and throws. Rock, wildcard and joker have
  // methods of their own.
  if (!EmblemPainter::hasMark(type)) throw std::logic_error("PiecePainter:body");
  const Circle round{C, C, R};
  shadowUnder(c, R, classic());
  if (classic()) {
    candyBody(c, round, base);
    candyGloss(c, R);
    // The emblem follows the gloss so that the highlight does not veil it.
    EmblemPainter::paint(c, type, C, C - R * 0.6f, R * 0.24f, EmblemPainter::Style::Sticker, base);
  } else {
    flatBody(c, round, base, R);
    EmblemPainter::paint(c, type, C, C - R * 0.6f, R * 0.22f, EmblemPainter::Style::Inked, base);
  }
  return c;
}

void PiecePainter::face(Canvas& c, ZibboTypeEnum type, int frame) const {
  // A negative frame turns into a huge index in the cast, so `at` throws for it just as for one
  // past the end.
  const FrameLook& look = kFrames.at(static_cast<std::size_t>(frame));
  const bool skull = type == T::ZIBBO_TYPE_DULLBONE;
  // The grey veil goes on before the face, so eyes and mouth keep their full colour. Its circle
  // matches the round body, which is why the skull is left out.
  if (look.mood == M::ZIBBO_MOOD_DYING && !skull)  // drained of colour
    c.fill(Circle{C, C, R}, Palette::hex(0x8FA3A0, 0.38f), Blend::Atop);
  FacePainter::Face f;
  f.cx = C;
  // On round pieces the face sits a little low to make room for the emblem at 0.6 R above the
  // centre.
  f.cy = skull ? C : C + R * 0.1f;
  f.radius = R;
  f.style = skull ? FaceStyle::Bone : (classic() ? FaceStyle::Candy : FaceStyle::Flat);
  f.body = Palette::character(type);
  f.mood = look.mood;
  f.blinking = look.blink;
  FacePainter::paint(c, f);
}

// Frame 0 is the whole rock and the rest are its blast. `rockBlast` returns its canvas before
// `push_back` can move the vector's storage, so passing `frames.front()` by reference is sound.
std::vector<Canvas> PiecePainter::rockFrames() const {
  std::vector<Canvas> frames;
  frames.push_back(rock());
  for (int f = 1; f < kRockBlastFrames; ++f) frames.push_back(rockBlast(frames.front(), f));
  return frames;
}

Canvas PiecePainter::rock() const {
  Canvas whole(kCell, kCell);
  if (classic()) {
    const Boulder stone{C, C, R};
    shadowUnder(whole, R * 0.95f, true);
    const Color base = Palette::character(T::ZIBBO_TYPE_ROCK);
    candyBody(whole, stone, base);
    whole.grain(0.18f, 5.0f, 9);
    // Each entry is x, y and radius as fractions of R: the first pit lies 0.35 R left of the
    // centre and 0.25 R below it, 0.16 R wide from its middle.
    for (const auto& [x, y, r] : {std::array<float, 3>{-0.35f, 0.25f, 0.16f},
                                  {0.3f, -0.3f, 0.12f},
                                  {0.4f, 0.4f, 0.1f},
                                  {-0.1f, -0.55f, 0.08f}}) {
      const Circle pit{C + x * R, C + y * R, r * R};
      whole.fill(pit, Palette::shade(base, -0.45f).withAlpha(0.8f), Blend::Atop);
      // A lighter circle of the same size, moved down and right, leaves a dark sliver at the pit's
      // upper left, which makes it look hollow.
      whole.fill(Moved<Circle>{pit, r * R * 0.25f, r * R * 0.3f}, Palette::shade(base, 0.1f), Blend::Atop);
    }
    candyGloss(whole, R * 0.85f);
  } else {
    // Smaller than a normal piece and moved down and left, which leaves the upper right corner for
    // the fuse and its spark.
    const Circle bomb{C - R * 0.04f, C + R * 0.08f, R * 0.84f};
    shadowUnder(whole, R * 0.86f, false);
    // The fuse cap and fuse stand out of the ball towards the upper right.
    const Rotated<RoundRect> cap{RoundRect{C + R * 0.48f, C - R * 0.56f, R * 0.2f, R * 0.15f, R * 0.05f}, C + R * 0.48f,
                                 C - R * 0.56f, -kPi / 4};
    // Cap and fuse come before the ball, so the ball covers the cap's lower end and it seems to
    // grow out of it.
    whole.fill(Offset<decltype(cap)>{cap, R * 0.075f}, Palette::ink());
    whole.fill(cap, paint::Linear(Gradient(Palette::hex(0xC9CEDB), Palette::hex(0x7D8396)), C + R * 0.3f, C - R * 0.7f,
                                  C + R * 0.6f, C - R * 0.4f));
    // The same arc twice, thick in ink and then thin in colour, gives an outlined cord.
    whole.fill(Arc{C + R * 0.85f, C - R * 0.55f, R * 0.28f, kPi * 1.05f, kPi * 1.55f, R * 0.09f}, Palette::ink());
    whole.fill(Arc{C + R * 0.85f, C - R * 0.55f, R * 0.28f, kPi * 1.05f, kPi * 1.55f, R * 0.04f},
               Palette::hex(0xE8C27A));
    flatBody(whole, bomb, Palette::hex(0x3A3F5C), R * 0.84f);
    const float sx = C + R * 0.82f, sy = C - R * 0.86f;
    // The second star is smaller and turned by 0.3 radians, so its points do not line up with
    // those of the first.
    whole.fill(Polygon::star(sx, sy, R * 0.2f, R * 0.08f, 8, 0), Palette::hex(0xFF8A1F));
    whole.fill(Polygon::star(sx, sy, R * 0.12f, R * 0.05f, 8, 0.3f), Palette::hex(0xFFF2A0));
  }
  return whole;
}

// Paints one blast frame. Frame 1 in both treatments starts from a copy of the whole rock; the
// later ones are built from nothing on an empty canvas.
Canvas PiecePainter::rockBlast(const Canvas& whole, int frame) const {
  Canvas c(kCell, kCell);
  const float t = static_cast<float>(frame) / 3.0f;  // 1/3, 2/3, 1
  if (classic()) {
    // The stone cracks, then falls apart in chunks in a cloud of dust.
    if (frame == 1) {
      c.draw(whole, 0, 0);
      const Color crack = Palette::hex(0x2A2433);
      const Vec2 path[] = {{C - R * 0.7f, C - R * 0.3f},
                           {C - R * 0.2f, C - R * 0.05f},
                           {C + R * 0.05f, C - R * 0.45f},
                           {C + R * 0.35f, C + R * 0.05f},
                           {C + R * 0.75f, C + R * 0.2f}};
      // Five points give four strokes. Neighbours share an end point, so their round ends close
      // the bends.
      for (int i = 0; i + 1 < 5; ++i)
        c.fill(Capsule{path[i].x, path[i].y, path[i + 1].x, path[i + 1].y, R * 0.04f}, crack);
      c.fill(Capsule{C - R * 0.2f, C - R * 0.05f, C - R * 0.3f, C + R * 0.55f, R * 0.035f}, crack);
      return c;
    }
    // Dust first, then the fragments flying out and tumbling down.
    for (int k = 0; k < 6; ++k) {
      // Six puffs 60 degrees apart. From frame 2 to 3 they move out from 0.3 R to 0.45 R and grow,
      // while their alpha drops from about 0.32 to 0.14.
      const float a = 2.0f * kPi * static_cast<float>(k) / 6.0f + 0.5f;
      c.fill(
          Circle{C + std::cos(a) * R * 0.45f * t, C + std::sin(a) * R * 0.45f * t + R * 0.1f, R * (0.32f + 0.2f * t)},
          Palette::hex(0xD8CFC2, 0.55f * (1.25f - t)), Blend::Over, R * 0.3f);
    }
    const Color base = Palette::character(T::ZIBBO_TYPE_ROCK);
    for (int k = 0; k < 7; ++k) {
      // The extra turn by k % 3 breaks up the even spacing of the seven chips.
      const float a = 2.0f * kPi * static_cast<float>(k) / 7.0f + 0.25f * static_cast<float>(k % 3);
      // The noise depends on k alone, so a chip keeps its own size factor, between 0.8 and 1.2,
      // from one frame to the next. A factor that changed with the frame would make chips jump in
      // size.
      const float d = R * (0.25f + 0.45f * t), size = R * (0.3f - 0.08f * t) * (0.8f + 0.4f * Noise::unit(k, 3));
      // The drop grows with the square of t, as in a fall: 0.09 R in frame 2 and 0.2 R in frame 3.
      const float x = C + std::cos(a) * d, y = C + std::sin(a) * d + R * 0.2f * t * t;
      const Polygon chip = Polygon::regular(x, y, size, 5, a * 3.0f + t * 2.0f);
      c.fill(Offset<Polygon>{chip, R * 0.04f}, Palette::shade(base, -0.6f).withAlpha(1.15f - t * 0.5f));
      c.fill(chip, paint::Linear(Gradient(Palette::shade(base, 0.35f), Palette::shade(base, -0.3f)), x - size, y - size,
                                 x + size, y + size));
    }
    return c;
  }
  // The bomb swells red-hot, flashes, then leaves smoke and sparks.
  if (frame == 1) {
    c.draw(whole, 0, 0);
    c.fill(Circle{C, C + R * 0.05f, R}, Palette::hex(0xFF3B2F, 0.45f), Blend::Atop);
    // Behind puts the glow under the bomb already drawn, so it shows around the edge without
    // washing over it.
    c.fill(Circle{C, C, R * 0.95f}, Palette::hex(0xFFB347, 0.35f), Blend::Behind, R * 0.35f);
    return c;
  }
  if (frame == 2) {
    // The layers go from large to small. The first two stars share their point count and angle, so
    // the ink follows the orange as an outline; the yellow one has ten points and another turn, so
    // its rays fall out of step.
    c.fill(Polygon::star(C, C, R * 1.05f, R * 0.55f, 12, 0.1f), Palette::ink());
    c.fill(Polygon::star(C, C, R * 0.95f, R * 0.5f, 12, 0.1f), Palette::hex(0xFF7B1F));
    c.fill(Polygon::star(C, C, R * 0.66f, R * 0.36f, 10, 0.4f), Palette::hex(0xFFE15A));
    c.fill(Circle{C, C, R * 0.28f}, Palette::cream());
    return c;
  }
  for (int k = 0; k < 6; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / 6.0f + 0.2f;
    const float x = C + std::cos(a) * R * 0.55f, y = C + std::sin(a) * R * 0.55f;
    c.fill(Circle{x, y, R * 0.3f}, Palette::ink().withAlpha(0.6f));
    c.fill(Circle{x, y, R * 0.24f}, Palette::hex(0x9AA0B4, 0.7f));
    // Sparks sit 0.5 radians on from their puff, nearly half of the 60-degree step, and further
    // out, so they show in the gaps.
    sparkle(c, C + std::cos(a + 0.5f) * R * 0.95f, C + std::sin(a + 0.5f) * R * 0.95f, R * 0.14f,
            Palette::hex(0xFFD23F));
  }
  return c;
}

Canvas PiecePainter::wildcard() const {
  Canvas c(kCell, kCell);
  const Circle round{C, C, R};
  const std::array<T, 7> order{T::ZIBBO_TYPE_PRIKK, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_VERDALIE,
                               T::ZIBBO_TYPE_TOBB,  T::ZIBBO_TYPE_WUMO,    T::ZIBBO_TYPE_KREL};
  shadowUnder(c, R, classic());
  if (classic()) {
    c.fill(round, Palette::shade(Palette::hex(0x7A4FD0), -0.5f));
    // The colours are spaced a seventh apart from the top, and the first returns at 1.0; without
    // that the sweep would end in a hard seam. The disc is 0.95 R, so the dark circle below
    // remains as a rim.
    c.fill(Circle{C, C, R * 0.95f}, paint::Conic(Gradient({{0.0f, Palette::character(order[0])},
                                                           {1 / 7.0f, Palette::character(order[1])},
                                                           {2 / 7.0f, Palette::character(order[2])},
                                                           {3 / 7.0f, Palette::character(order[3])},
                                                           {4 / 7.0f, Palette::character(order[4])},
                                                           {5 / 7.0f, Palette::character(order[5])},
                                                           {6 / 7.0f, Palette::character(order[6])},
                                                           {1.0f, Palette::character(order[0])}}),
                                                 C, C, -kPi / 2));
    // One gradient does two jobs: a pale glow that has faded out by 0.8, then a darker band
    // towards the edge.
    c.fill(Circle{C, C, R * 0.95f},
           paint::Radial(Gradient({{0.0f, Palette::cream().withAlpha(0.95f)},
                                   {0.45f, Palette::cream().withAlpha(0.25f)},
                                   {0.8f, Palette::cream().withAlpha(0.0f)},
                                   {1.0f, Palette::ink().withAlpha(0.3f)}}),
                         C - R * 0.15f, C - R * 0.2f, R * 1.1f),
           Blend::Atop);
    const Polygon star = Polygon::star(C, C + R * 0.02f, R * 0.5f, R * 0.22f, 5, -kPi / 2);
    c.fill(Moved<Polygon>{star, 0, R * 0.06f}, Palette::hex(0x3A1F66, 0.5f), Blend::Over, R * 0.08f);
    c.fill(star, paint::Linear(Gradient(Palette::cream(), Palette::hex(0xFFE7A0)), C, C - R * 0.5f, C, C + R * 0.5f));
    candyGloss(c, R);
    sparkle(c, C + R * 0.55f, C - R * 0.55f, R * 0.16f, Palette::cream());
    sparkle(c, C - R * 0.6f, C + R * 0.5f, R * 0.1f, Palette::cream().withAlpha(0.85f));
    return c;
  }
  c.fill(round, Palette::ink());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Slice i covers a seventh of the turn, about 51 degrees, clockwise from the top. The two
    // half-planes cut along its sides with their normals pointing out of the slice; for i = 0 the
    // first normal points left, which keeps what lies to the right. This works because a slice is
    // narrower than half a turn.
    const float a0 = -kPi / 2 + 2.0f * kPi * static_cast<float>(i) / 7.0f, a1 = a0 + 2.0f * kPi / 7.0f;
    const auto slice = Circle{C, C, R * 0.925f} & HalfPlane{C, C, std::sin(a0), -std::cos(a0)} &
                       HalfPlane{C, C, -std::sin(a1), std::cos(a1)};
    c.fill(slice, Palette::character(order[i]));
  }
  // Shades a crescent at the lower right across all the slices at once, as `flatBody` does for a
  // single colour.
  c.fill(Circle{C, C, R * 0.925f} - Circle{C - R * 0.14f, C - R * 0.18f, R * 0.95f}, Palette::ink().withAlpha(0.18f));
  const Polygon star = Polygon::star(C, C + R * 0.03f, R * 0.52f, R * 0.23f, 5, -kPi / 2);
  c.fill(Offset<Polygon>{star, R * 0.08f}, Palette::ink());
  c.fill(star, Palette::cream());
  c.fill(Arc{C, C, R * 0.72f, kPi * 1.1f, kPi * 1.33f, R * 0.055f}, Palette::cream().withAlpha(0.95f));
  return c;
}

Canvas PiecePainter::joker() const {
  Canvas c(kCell, kCell);
  const Color face = Palette::hex(0xFFF1DA);
  const Color purple = Palette::hex(0x8E44E8), gold = Palette::character(T::ZIBBO_TYPE_JOKER);
  const Circle head{C, C + R * 0.04f, R * 0.96f};
  const float brim = C - R * 0.12f;
  // The hat: two floppy points with bells, split purple and gold.
  const auto hatLeft = (head & HalfPlane{C, brim, 0, 1} & HalfPlane{C, C, 1, 0}) |
                       Capsule{C - R * 0.45f, brim - R * 0.35f, C - R * 0.86f, brim + R * 0.14f, R * 0.2f};
  // The mirror image of the left half: the part of the head above the brim and right of the
  // middle, joined to a point that droops to 0.14 R below the brim.
  const auto hatRight = (head & HalfPlane{C, brim, 0, 1} & HalfPlane{C, C, -1, 0}) |
                        Capsule{C + R * 0.45f, brim - R * 0.35f, C + R * 0.86f, brim + R * 0.14f, R * 0.2f};
  shadowUnder(c, R, classic());
  const float line = R * (classic() ? 0.05f : 0.075f);
  const Color ink = classic() ? Palette::shade(purple, -0.6f) : Palette::ink();
  // All three outlines go down before any colour. If a part were finished in turn, the next one's
  // outline would cut into it.
  c.fill(Offset<Circle>{head, line}, ink);
  c.fill(Offset<decltype(hatLeft)>{hatLeft, line}, ink);
  c.fill(Offset<decltype(hatRight)>{hatRight, line}, ink);
  if (classic()) {
    c.fill(head, paint::Radial(Gradient(Palette::cream(), Palette::shade(face, -0.15f)), C - R * 0.2f, C, R * 1.2f));
    c.fill(hatLeft, paint::Radial(Gradient(Palette::shade(purple, 0.35f), Palette::shade(purple, -0.3f)), C - R * 0.5f,
                                  C - R * 0.6f, R));
    c.fill(hatRight, paint::Radial(Gradient(Palette::shade(gold, 0.4f), Palette::shade(gold, -0.3f)), C + R * 0.3f,
                                   C - R * 0.6f, R));
  } else {
    c.fill(head, face);
    c.fill(hatLeft, purple);
    c.fill(hatRight, gold);
  }
  // The band of three diamonds: the joker builds a row of three.
  c.fill(RoundRect{C, brim, R * 0.92f, R * 0.09f, R * 0.06f} & Offset<Circle>{head, 0}, ink);
  // Diamonds at -0.36 R, 0 and 0.36 R from the middle; the centre one takes Prikk's colour and the
  // outer two Tobb's.
  for (int i = -1; i <= 1; ++i) {
    const float x = C + R * 0.36f * static_cast<float>(i);
    const Polygon gem = Polygon::regular(x, brim, R * 0.13f, 4, 0);
    c.fill(Offset<Polygon>{gem, line * 0.6f}, ink);
    c.fill(gem, i == 0 ? Palette::character(T::ZIBBO_TYPE_PRIKK) : Palette::character(T::ZIBBO_TYPE_TOBB));
  }
  for (int side : {-1, 1}) {
    // The hat's points end 0.86 R out and 0.14 R below the brim, so a bell at 0.88 R and 0.2 R
    // hangs from the tip.
    const Circle bell{C + static_cast<float>(side) * R * 0.88f, brim + R * 0.2f, R * 0.13f};
    c.fill(Offset<Circle>{bell, line * 0.7f}, ink);
    c.fill(bell, paint::Radial(Gradient(Palette::cream(), Palette::gold()), bell.cx - R * 0.04f, bell.cy - R * 0.04f,
                               R * 0.14f));
  }
  // A wink and a grin.
  const float ey = C + R * 0.2f;
  // The arc from 207 to 333 degrees is the top of a circle, which reads as a closed, smiling eye.
  c.fill(Arc{C - R * 0.3f, ey + R * 0.05f, R * 0.11f, kPi * 1.15f, kPi * 1.85f, line * 0.55f}, ink);
  c.fill(Ellipse{C + R * 0.3f, ey, R * 0.085f, R * 0.11f}, ink);
  c.fill(Circle{C + R * 0.27f, ey - R * 0.04f, R * 0.032f}, Palette::cream());
  const float my = C + R * 0.48f;
  // The half-plane keeps what lies below its line, so the mouth is the lower half of an ellipse
  // with a straight top.
  const auto grin = Ellipse{C, my - R * 0.05f, R * 0.3f, R * 0.2f} & HalfPlane{C, my - R * 0.05f, 0, -1};
  c.fill(grin, Palette::mouth());
  // Cut to the mouth so that the tongue cannot hang over its edge. The outline comes after both
  // and covers their borders.
  c.fill(Circle{C + R * 0.05f, my + R * 0.16f, R * 0.1f} & grin, Palette::tongue());
  c.fill(Outline<decltype(grin)>{grin, line * 0.9f}, ink);
  c.fill(Ellipse{C - R * 0.6f, my - R * 0.1f, R * 0.12f, R * 0.07f}, Palette::blush(), Blend::Over,
         classic() ? R * 0.06f : 1.0f);
  c.fill(Ellipse{C + R * 0.6f, my - R * 0.1f, R * 0.12f, R * 0.07f}, Palette::blush(), Blend::Over,
         classic() ? R * 0.06f : 1.0f);
  if (classic()) candyGloss(c, R * 0.95f);
  return c;
}

// Paints one frame of a burst that spreads and fades. Frame 0 is a flash of its own; after that a
// ring, shown up to frame 2, and eight particles move outwards. A frame outside the range throws.
Canvas PiecePainter::explosion(int frame) const {
  if (frame < 0 || frame >= kExplosionFrames) throw std::logic_error("PiecePainter:explosion");
  Canvas c(kCell, kCell);
  const float t = static_cast<float>(frame) / 4.0f;
  // Opacity falls from 1 at frame 0 to 0.2 at frame 4, so the last frame is faint but still
  // visible.
  const float fade = 1.0f - t * 0.8f;
  if (classic()) {
    if (frame == 0) {
      c.fill(Circle{C, C, R * 0.9f}, Palette::hex(0xFFE9A8, 0.8f), Blend::Over, R * 0.5f);
      c.fill(Polygon::star(C, C, R * 0.95f, R * 0.3f, 8, 0.2f), Palette::cream().withAlpha(0.9f), Blend::Over, 2.0f);
      c.fill(Circle{C, C, R * 0.45f}, Palette::cream(), Blend::Over, R * 0.15f);
      return c;
    }
    // The ring grows from 0.66 R in frame 1 to 0.78 R in frame 2, and its stroke thins as it goes.
    const float ring = R * (0.55f + 0.45f * t);
    if (frame <= 2)
      c.fill(Outline<Circle>{Circle{C, C, ring}, R * (0.3f - 0.1f * t)},
             paint::Radial(Gradient(Palette::hex(0xFFF6D0, 0.0f), Palette::hex(0xFFD45A, 0.9f * fade)), C, C, ring),
             Blend::Over, 3.0f);
    const std::array<Color, 3> colours{Palette::gold(), Palette::hex(0xFF8FC8), Palette::hex(0x8FE3FF)};
    for (int k = 0; k < 8; ++k) {
      // The sparkles stand 45 degrees apart and turn slightly with t, so the burst seems to twist
      // as it opens.
      const float a = 2.0f * kPi * static_cast<float>(k) / 8.0f + 0.3f * t;
      const float d = R * (0.55f + 0.5f * t), r = R * (0.24f - 0.14f * t);
      sparkle(c, C + std::cos(a) * d, C + std::sin(a) * d, r, colours[static_cast<std::size_t>(k) % 3].withAlpha(fade));
      // The bright core is dropped in the last frame, where the sparkles are smallest.
      if (frame < 4)
        c.fill(Circle{C + std::cos(a) * d, C + std::sin(a) * d, r * 0.3f}, Palette::cream().withAlpha(fade));
    }
    return c;
  }
  // The ink fades with the colours; at full strength the outlines would outlast what they
  // surround.
  const Color ink = Palette::ink().withAlpha(fade);
  if (frame == 0) {
    const Polygon pow = Polygon::star(C, C, R * 0.98f, R * 0.62f, 10, 0.15f);
    c.fill(Offset<Polygon>{pow, R * 0.07f}, ink);
    c.fill(pow, Palette::hex(0xFFD23F));
    c.fill(Polygon::star(C, C, R * 0.6f, R * 0.38f, 10, 0.45f), Palette::cream());
    return c;
  }
  if (frame <= 2) {
    const Circle ring{C, C, R * (0.5f + 0.35f * t)};
    // Ink 0.2 R wide under cream 0.09 R wide leaves a dark line on both sides of the ring.
    c.fill(Outline<Circle>{ring, R * 0.2f}, ink);
    c.fill(Outline<Circle>{ring, R * 0.09f}, Palette::cream().withAlpha(fade));
  }
  for (int k = 0; k < 8; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / 8.0f + kPi / 8;
    // By frame 4 the dots have moved out to R and shrunk from 0.17 R to 0.07 R, while their
    // outline keeps its width.
    const float d = R * (0.55f + 0.45f * t), r = R * (0.17f - 0.1f * t);
    const Circle dot{C + std::cos(a) * d, C + std::sin(a) * d, r};
    c.fill(Offset<Circle>{dot, R * 0.06f}, ink);
    c.fill(dot, k % 2 == 0 ? Palette::hex(0xFFD23F, fade) : Palette::hex(0xFF66C4, fade));
  }
  return c;
}

}  // namespace zibbo
