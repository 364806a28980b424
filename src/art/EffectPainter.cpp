/*
 * Paints short effect animations one frame per call, plus a few still hints. The functions are
 * static and keep nothing between calls: a frame or step number selects sizes, opacities and
 * colours from small tables or formulas, and a number out of range throws std::logic_error. Text
 * goes through StrokeLettering in three steps, measuring, laying out and painting. The bonus words
 * take their measurements from one helper, so the size reported beforehand and the painted canvas
 * agree.
 */
#include "art/EffectPainter.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "art/IconPainter.h"
#include "art/Palette.h"
#include "art/StrokeLettering.h"

namespace zibbo {

namespace {

using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;

// Ink serves twice, solid for the outline and at 45% opacity for the drop. The gradient is taken
// by value so that it can be moved into the style.
StrokeLettering::Style lettering(Gradient fill, float outline, float drop, bool across = false) {
  return {std::move(fill), across, Palette::ink(), outline, Palette::ink().withAlpha(0.45f), drop, 0.32f};
}

// The countdown's colours: red, then orange, then green for go.
Gradient digitFill(int digit) {
  switch (digit) {
    case 3:
      return Gradient(
          {{0.0f, Palette::hex(0xFFB3BE)}, {0.45f, Palette::hex(0xFF4D64)}, {1.0f, Palette::hex(0xB8182F)}});
    case 2:
      return Gradient(
          {{0.0f, Palette::hex(0xFFF3A0)}, {0.45f, Palette::hex(0xFFC83A)}, {1.0f, Palette::hex(0xF07A12)}});
    // Digit 1 lands here, since countdownDigit has already refused anything outside 1 to 3.
    default:
      return Gradient(
          {{0.0f, Palette::hex(0xC8FFB0)}, {0.45f, Palette::hex(0x4EDB5E)}, {1.0f, Palette::hex(0x1F9A3A)}});
  }
}

// Index is the word frame. A missing entry would still compile and leave an empty word at the end,
// so keep the list as long as kWordFrames.
constexpr std::array<std::string_view, EffectPainter::kWordFrames> kWords{
    "NICE!", "GOOD!", "GREAT!", "SUPER!", "AWESOME!", "AMAZING!", "FANTASTIC!", "INCREDIBLE!"};

Gradient wordFill(int frame) {
  const std::array<std::uint32_t, 7> colours{0x3CC84E, 0x2E9BFF, 0xFF7A1F, 0xFF66C4, 0x9350F0, 0xEE2D48, 0xFFC62E};
  // The last word gets a rainbow instead of a single colour. This test must come before the lookup
  // below, because the table has entries for frames 0 to 6 only.
  if (frame >= 7)
    return Gradient({{0.0f, Palette::hex(0xFF4D64)},
                     {0.2f, Palette::hex(0xFF9A1F)},
                     {0.4f, Palette::hex(0xFFE03A)},
                     {0.6f, Palette::hex(0x4EDB5E)},
                     {0.8f, Palette::hex(0x2E9BFF)},
                     {1.0f, Palette::hex(0xA05CFF)}});
  const Color c = Palette::hex(colours[static_cast<std::size_t>(frame)]);
  return Gradient({{0.0f, Palette::shade(c, 0.55f)}, {0.5f, c}, {1.0f, Palette::shade(c, -0.35f)}});
}

}  // namespace

Canvas EffectPainter::countdownDigit(int digit, int popFrame) {
  if (digit < 1 || digit > 3 || popFrame < 0 || popFrame >= kCountdownPopFrames)
    throw std::logic_error("EffectPainter:countdownDigit");
  Canvas c(kCountdownWidth, kCountdownHeight);
  // Both tables are indexed by the pop frame: the digit shrinks from 186 to 154 pixels while its
  // opacity climbs to 1.
  const std::array<float, kCountdownPopFrames> heights{186, 166, 154};
  const std::array<float, kCountdownPopFrames> opacity{0.55f, 0.85f, 1.0f};
  const float h = heights[static_cast<std::size_t>(popFrame)];
  const float cx = static_cast<float>(kCountdownWidth) * 0.5f, cy = static_cast<float>(kCountdownHeight) * 0.5f;
  constexpr float weight = 0.26f;
  const std::string text(1, static_cast<char>('0' + digit));
  // The width is measured first so that the layout can start half of it left of the centre.
  const float w = StrokeLettering::width(text, h, weight);
  // A warm glow behind, so the digit reads over any pieces.
  c.fill(Circle{cx, cy, h * 0.62f},
         paint::Radial(Gradient(Palette::gold().withAlpha(0.45f), Palette::gold().withAlpha(0)), cx, cy, h * 0.62f));
  // The digit gets a canvas of its own and is then drawn over the glow at one opacity. Fading
  // outline, fill and drop separately would let the lower layers show through the upper ones.
  Canvas digitCanvas(kCountdownWidth, kCountdownHeight);
  const StrokeLettering::Shape shape = StrokeLettering::layout(text, cx - w * 0.5f, cy - h * 0.5f - 4, h, weight);
  StrokeLettering::paint(digitCanvas, shape, lettering(digitFill(digit), h * 0.055f, h * 0.05f));
  c.draw(digitCanvas, 0, 0, opacity[static_cast<std::size_t>(popFrame)]);
  return c;
}

Canvas EffectPainter::star(int frame) {
  if (frame < 0 || frame >= kStarFrames) throw std::logic_error("EffectPainter:star");
  Canvas c(kStarSize, kStarSize);
  // The size peaks at frames 2 and 4 with a dip between them, which makes the twinkle; after that
  // the star shrinks while alpha falls.
  const std::array<float, kStarFrames> size{0.35f, 0.72f, 1.0f, 0.88f, 1.0f, 0.82f, 0.58f, 0.32f};
  const std::array<float, kStarFrames> alpha{1, 1, 1, 1, 0.92f, 0.78f, 0.55f, 0.32f};
  const auto f = static_cast<std::size_t>(frame);
  const float cx = kStarSize * 0.5f, R = kStarSize * 0.4f * size[f];
  // A quarter turn back points one tip straight up, as y runs downwards. Each frame then adds 0.2
  // radians, about 11 degrees.
  const float turn = -kPi * 0.5f + static_cast<float>(frame) * 0.2f;
  c.fill(Circle{cx, cx, R * 1.3f},
         paint::Radial(Gradient(Palette::gold().withAlpha(0.5f), Palette::gold().withAlpha(0)), cx, cx, R * 1.3f),
         Blend::Over, 1.0f, alpha[f]);
  const Polygon body = Polygon::star(cx, cx, R, R * 0.47f, 5, turn);
  // The grown star goes down first, so a 2.2 pixel rim of ink stays visible around the body.
  c.fill(Offset<Polygon>{body, 2.2f}, paint::Solid(Palette::ink()), Blend::Over, 1.0f, alpha[f]);
  c.fill(
      body,
      paint::Radial(Gradient(Palette::hex(0xFFF6C8), Palette::hex(0xFFB020)), cx - R * 0.2f, cx - R * 0.3f, R * 1.1f),
      Blend::Over, 1.0f, alpha[f]);
  // A glint on the brightest frames.
  if (frame == 2 || frame == 4) {
    // At full size R is 28.8, so the arms reach about 32 pixels from the centre and stay inside
    // the 36 available.
    const float g = R * 1.1f;
    c.fill(Capsule{cx - g, cx, cx + g, cx, 1.4f} | Capsule{cx, cx - g, cx, cx + g, 1.4f},
           Palette::cream().withAlpha(0.9f));
  }
  return c;
}

Canvas EffectPainter::firework(int frame) {
  if (frame < 0 || frame >= kFireworkFrames) throw std::logic_error("EffectPainter:firework");
  Canvas c(kFireworkSize, kFireworkSize);
  const float C = kFireworkSize * 0.5f, R = kFireworkSize * 0.46f;
  // Runs from 0 on the first frame to exactly 1 on the last.
  const float t = static_cast<float>(frame) / static_cast<float>(kFireworkFrames - 1);
  // Full strength through frame 3, then 0.8, 0.6, 0.4 and 0.2, so the last frame is still faintly
  // visible.
  const float fade = frame < 4 ? 1.0f : 1.0f - static_cast<float>(frame - 3) / 5.0f;
  const Color white = Palette::cream();
  if (frame <= 2) {
    // The flash at the centre grows over the first three frames, 0.14, 0.26 and 0.38 of R, and is
    // then gone.
    const float core = R * (0.14f + 0.12f * static_cast<float>(frame));
    c.fill(Circle{C, C, core * 1.8f},
           paint::Radial(Gradient(white.withAlpha(0.8f), white.withAlpha(0)), C, C, core * 1.8f));
    c.fill(Circle{C, C, core}, white);
  }
  constexpr int rays = 14;
  // The square root makes the tips shoot out early, while the squared term below holds the inner
  // ends back and lets them catch up late. The rays run from 0.08 R to 0.3 R at the start and from
  // 0.8 R to R at the end, so they seem to fly outwards.
  const float outer = R * (0.3f + 0.7f * std::sqrt(t));
  const float inner = R * (0.08f + 0.72f * t * t);
  const float thick = 4.2f - 2.4f * t;
  for (int i = 0; i < rays; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / rays + 0.12f;
    // Every second ray is shorter, so the burst has no plain round edge.
    const float reach = i % 2 == 0 ? 1.0f : 0.82f;
    const float ca = std::cos(a), sa = std::sin(a);
    const float r0 = inner * reach, r1 = std::max(outer * reach, r0 + 2.0f);
    const Capsule ray{C + ca * r0, C + sa * r0, C + ca * r1, C + sa * r1, thick};
    c.fill(Offset<Capsule>{ray, thick * 1.4f}, white.withAlpha(0.35f * fade), Blend::Over, 4.0f);
    c.fill(ray, paint::Solid(white), Blend::Over, 1.0f, fade);
    // Sparks left behind between the rays once the burst has spread.
    if (frame >= 3) {
      // Sparks sit halfway between two rays, at 0.55, 0.63 or 0.71 of the outer radius in turn,
      // and shrink by a quarter pixel a frame.
      const float b = a + kPi / rays, rs = outer * (0.55f + 0.08f * static_cast<float>(i % 3));
      c.fill(Circle{C + std::cos(b) * rs, C + std::sin(b) * rs, 2.6f - 0.25f * static_cast<float>(frame - 3)},
             paint::Solid(white), Blend::Over, 1.0f, fade);
    }
  }
  return c;
}

// The range check here also covers bonusWordSize and bonusWord, as both call this function.
std::string_view EffectPainter::bonusWordText(int frame) {
  if (frame < 0 || frame >= kWordFrames) throw std::logic_error("EffectPainter:bonusWord");
  return kWords[static_cast<std::size_t>(frame)];
}

namespace {

// Pixel measurements of one word, except weight, which is a fraction of the letter height.
// bonusWord unpacks the fields by position, so a change of order here must be repeated there.
struct WordLook {
  float h, weight, outline, drop, margin, radius;
};

WordLook wordLook(int frame) {
  WordLook k{};
  // Letters grow 4 pixels per frame, from 38 for the first word to 66 for the last; outline, drop
  // and radius grow in proportion.
  k.h = 38.0f + 4.0f * static_cast<float>(frame);
  k.weight = 0.25f;
  k.outline = k.h * 0.11f;
  k.drop = k.h * 0.08f;
  k.margin = k.outline + 3.0f;
  // Half the stroke thickness: 38 * 0.25 * 0.5 = 4.75 pixels for the first word.
  k.radius = k.h * k.weight * 0.5f;
  return k;
}

}  // namespace

EffectPainter::Size EffectPainter::bonusWordSize(int frame) {
  const WordLook k = wordLook(frame);
  const float w = StrokeLettering::width(bonusWordText(frame), k.h, k.weight);
  // Rounding up keeps the last partial pixel. For frame 0 the height is 38 + 9.5 + 14.36 + 3.04 =
  // 64.9, so 65.
  return {static_cast<int>(std::ceil(w + 2.0f * k.margin)),
          static_cast<int>(std::ceil(k.h + 2.0f * k.radius + 2.0f * k.margin + k.drop))};
}

Canvas EffectPainter::bonusWord(int frame) {
  const std::string_view text = bonusWordText(frame);
  const auto [h, weight, outline, drop, margin, radius] = wordLook(frame);
  const Size size = bonusWordSize(frame);
  Canvas c(size.width, size.height);
  // The text starts at the margin, lowered by the radius as well, to match the room that
  // bonusWordSize adds above and below.
  const StrokeLettering::Shape shape = StrokeLettering::layout(text, margin, margin + radius, h, weight);
  // Only the rainbow word sets the across flag; the limit of 7 must stay the same as in wordFill.
  StrokeLettering::paint(c, shape, lettering(wordFill(frame), outline, drop, frame >= 7));
  return c;
}

Canvas EffectPainter::aimDot() {
  Canvas c(kDotSize, kDotSize);
  const float C = kDotSize * 0.5f;
  const Color w = Palette::cream();
  // The radius is 17 pixels: solid to about 5, down to 60% at 7, then a long fade to nothing at
  // the rim.
  c.fill(Circle{C, C, C - 1.0f},
         paint::Radial(Gradient({{0.0f, w}, {0.3f, w}, {0.42f, w.withAlpha(0.6f)}, {1.0f, w.withAlpha(0)}}), C, C,
                       C - 1.0f));
  return c;
}

Canvas EffectPainter::goodiePulse(GoodieTypes goodie, int step) {
  if (step < 0 || step >= kPulseFrames) throw std::logic_error("EffectPainter:goodiePulse");
  const Canvas icon = IconPainter::goodie(goodie);
  // The canvas is 1.36 icons wide at every step, enough for the largest scale of 1.3, so swapping
  // frames does not move the icon's centre.
  const int size = static_cast<int>(IconPainter::kSize * 1.36f);
  Canvas c(size, size);
  const float C = static_cast<float>(size) * 0.5f;
  const float k = 1.0f + 0.1f * static_cast<float>(step);
  // Step 0 has no glow, which leaves the icon as it normally looks.
  if (step > 0) {
    const float r = IconPainter::kSize * 0.46f * k;
    c.fill(Circle{C, C, r + 8.0f},
           paint::Radial(Gradient(Palette::hex(0xFFF2A0, 0.9f), Palette::hex(0xFFC83A, 0)), C, C, r + 8.0f),
           Blend::Over, 1.0f, 0.35f * static_cast<float>(step));
  }
  c.drawScaled(icon, static_cast<float>(c.width()) * 0.5f, static_cast<float>(c.height()) * 0.5f, k);
  return c;
}

Canvas EffectPainter::tapHand() {
  Canvas c(100, 140);
  const float cx = 44, top = 38;  // the fingertip's centre
  // The finger, palm, thumb and knuckles are joined into one shape, so the outline and shadow
  // below follow the whole hand and draw no seams between its parts.
  const auto hand = Capsule{cx, top, cx, top + 42, 11} | RoundRect{cx + 12, top + 62, 27, 24, 13} |
                    Capsule{cx - 8, top + 54, cx - 24, top + 38, 9} | Capsule{cx + 12, top + 42, cx + 12, top + 50, 9} |
                    Capsule{cx + 28, top + 46, cx + 28, top + 54, 9};
  c.fill(Moved<decltype(hand)>{hand, 0, 4}, Palette::ink().withAlpha(0.35f), Blend::Over, 5.0f);
  c.fill(Offset<decltype(hand)>{hand, 3.5f}, Palette::ink());
  c.fill(hand, paint::Linear(Gradient(Palette::cream(), Palette::hex(0xFFD9B8)), 0, top - 10, 0, top + 88));
  c.fill(Capsule{cx - 4, top + 6, cx - 4, top + 20, 3}, Palette::cream().withAlpha(0.8f));
  // Tap marks around the fingertip.
  for (float a : {-150.0f, -90.0f, -30.0f}) {
    // Minus 90 degrees is straight up. The marks lie on a flattened ring centred 10 pixels above
    // the fingertip's centre, running from 18 by 14 out to 27 by 19.
    const float r = a * kPi / 180.0f, ca = std::cos(r), sa = std::sin(r);
    c.fill(Capsule{cx + ca * 18, top - 10 + sa * 14, cx + ca * 27, top - 10 + sa * 19, 2.8f}, Palette::gold());
  }
  return c;
}

}  // namespace zibbo
