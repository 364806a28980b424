/*
 * Paints the story's still pictures in code, with no image files: chapter pictures, comic pages,
 * how-to-play pages and small screen parts such as the caption plate and the hint arrow. A call
 * makes its own Canvas, lays down scenery back to front, puts the characters over it and returns
 * the result by value. Light and casts come from two tables indexed by picture number, and comic
 * panels go through scene(), which turns a beat's kind into a small picture. Characters are
 * painted through a Stamps cache that lives as long as one painting, so nothing is kept between
 * calls. Apart from the Z of a sleeper no lettering is painted; titles and captions get empty
 * plates.
 */
#include "art/StoryPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>

#include "art/CeilingPainter.h"
#include "art/IconPainter.h"
#include "art/MascotPainter.h"
#include "art/Palette.h"
#include "art/PiecePainter.h"
#include "art/StrokeLettering.h"
#include "core/Enums.h"

namespace zibbo {

namespace {

using namespace sdf;
using K = StoryBook::Kind;
using M = StoryBook::Mood;
constexpr float kPi = std::numbers::pi_v<float>;

// The light of the Hollow in each chapter picture.
struct Look {
  // Colours as 0xRRGGBB without alpha, turned into a Color by Palette::hex where they are used.
  // far tints the three back hills, near the two front ones.
  std::uint32_t skyTop, skyBottom, far, near, ground, bubble;
  // Zero or less means no ceiling, since ceiling() then returns at once. chapterPicture() alone
  // reads this field; scene() gives its own heights.
  float ceiling;  // the plate's lower edge, a fraction of the height
  // Adds forty stars. It doesn't exclude the sun: row 08 sets both, and the sun is then painted
  // over the stars.
  bool night;
  bool sun;
};

// The row number is the picture number, but scene() and howToPlay() also borrow rows by number for
// their light. Moving or recolouring a row therefore changes comic panels as well as the chapter
// picture.
constexpr std::array<Look, StoryBook::kChapterPictures> kLooks{{
    {0x6EC8FF, 0xCDEFFF, 0x7FD08A, 0x4DB35E, 0x3C8F4A, 0xFFFFFF, 0.07f, false, true},  // 00 morning
    {0x5AA8F0, 0xBFE3FF, 0x79C386, 0x47A457, 0x367F42, 0xFFFFFF, 0.13f, false, true},  // 01 the ceiling stirs
    {0x3B2E6E, 0x8E6FB8, 0x5C4A8E, 0x433670, 0x2E2552, 0xC9B8FF, 0.15f, true, false},  // 02 rattle in the dark
    {0xFF9A5A, 0xFFE0A8, 0xE79A5E, 0xC77A45, 0x9A5A30, 0xFFF1D0, 0.15f, false, true},  // 03 Prikk
    {0x3FC1C9, 0xC8F5F0, 0x5FCBB0, 0x3BAA90, 0x2A806C, 0xFFFFFF, 0.16f, false, true},  // 04 walls
    {0xE0526A, 0xFFC8A0, 0xC86A6A, 0xA64E56, 0x7E3A44, 0xFFE0D0, 0.2f, false, true},   // 05 danger capsule
    {0x141A40, 0x3A3F7A, 0x2E3566, 0x232851, 0x191D3C, 0xAFC0FF, 0.2f, true, false},   // 06 skull parade
    {0x4A2C7A, 0xB89AE8, 0x7458A8, 0x5A4290, 0x44307A, 0xFFE6FF, 0.2f, true, false},   // 07 Wumo's dream
    {0x5A2F8E, 0xFFC46A, 0x8E5AB0, 0x6E4496, 0x55337A, 0xFFE9A8, 0.22f, true, true},   // 08 stones and cards
    {0x7A4FD0, 0xFFD98A, 0x9C74D8, 0x7C58BE, 0x5E4298, 0xFFF4C8, 0.22f, false, true},  // 09 magic
    {0x4E5668, 0x9AA3B5, 0x6E7688, 0x565E70, 0x40475A, 0xE0E6F0, 0.3f, false, false},  // 10 ceiling groans
    {0x1E1430, 0x4E3462, 0x3A2A4E, 0x2C2040, 0x201730, 0xD8C0E8, 0.28f, true, false},  // 11 fortress
    {0xFF9AD0, 0xBDEBFF, 0xF0A8D8, 0x7CC88E, 0x4C9E5E, 0xFFFFFF, 0.24f, false, true},  // 12 two hollows
    {0xA86AD8, 0x9AE0FF, 0xC48AE0, 0x6FBF9A, 0x4C9070, 0xFFFFFF, 0.26f, false, true},  // 13 mixed up
    {0xFFB04A, 0xFFF0B0, 0x9ADB7A, 0x5CC064, 0x3E9A4A, 0xFFFFFF, -0.2f, false, true},  // 14 free at last
}};

// Who stands in a chapter picture, in the character codes of StoryBook. One mood serves the whole
// row on the ground, while the hanging Dullbones are painted angry whatever it is.
struct Cast {
  std::string_view who;
  M mood;
  std::string_view skulls;  // Dullbones hanging from the ceiling
};

// Runs parallel to kLooks: the same index gives the light and the cast of one picture, so a row
// added or moved in one table must be added or moved in the other.
constexpr std::array<Cast, StoryBook::kChapterPictures> kPictureCasts{{
    {"1357", M::Happy, ""},
    {"1234567", M::Worried, ""},
    {"357", M::Worried, "88"},
    {"4", M::Angry, "8"},
    {"72", M::Happy, "8"},
    {"1234", M::Worried, ""},
    {"2", M::Sad, "88888"},
    {"5", M::Asleep, ""},
    {"135", M::Special, ""},
    {"2467", M::Happy, "8"},
    {"1234567", M::Worried, "88"},
    {"36", M::Worried, "888888"},
    {"a1b2", M::Happy, ""},
    {"a1b2c3", M::Worried, "88"},
    {"1a2b3c4", M::Happy, ""},
}};

// Picks the frame number that PiecePainter::face() takes. The switch has no default, so a compiler
// can warn when a new mood is left out.
int faceFrame(M mood) {
  switch (mood) {
    case M::Neutral:
      return 0;
    case M::Happy:
      return 2;
    case M::Angry:
      return 3;
    case M::Worried:
      return 5;
    case M::Sad:
      return 7;
    case M::Asleep:
      return 9;
    case M::Special:
      return 11;
  }
  // Reached only by a value outside the enum, which gets the neutral face.
  return 0;
}

// Compares the name with enumName() of the values 0 to 7. An unmatched name gives nullopt, and the
// Magic scene then shows its glow without an icon.
std::optional<GoodieTypes> goodieNamed(std::string_view name) {
  // The bound is written by hand: a goodie with a value of 8 or more would not be found until it
  // is raised.
  for (int g = 0; g < 8; ++g)
    if (enumName(static_cast<GoodieTypes>(g)) == name) return static_cast<GoodieTypes>(g);
  return std::nullopt;
}

// The characters of one painting, each painted once and drawn as often as it is needed.
class Stamps {
 public:
  // '1'..'7' new set, 'a'..'g' classic, '8' a Dullbone, 'T' Tobb.
  const Canvas& of(char who, M mood) {
    // The mood belongs to the key because the face is painted into the canvas. The same character
    // happy and worried makes two entries.
    const auto key = std::make_pair(who, mood);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    // A std::map doesn't move its elements on insertion, so a reference returned earlier stays
    // valid while more characters are added, until the Stamps object goes.
    return cache_.emplace(key, paint(who, mood)).first->second;
  }
  // x and y are the middle of the character, not a corner.
  void draw(Canvas& c, char who, M mood, float x, float y, float scale, float opacity = 1.0f) {
    c.drawScaled(of(who, mood), x, y, scale, opacity);
  }

 private:
  static Canvas paint(char who, M mood) {
    if (who == 'T') {
      // Tobb has fewer looks than the pieces: worried stays worried, and the other moods turn into
      // happy. Special is happy with the sparkle added.
      MascotPainter::Pose pose;
      pose.mood = mood == M::Worried ? ZibboMoodEnum::ZIBBO_MOOD_WORRIED : ZibboMoodEnum::ZIBBO_MOOD_HAPPY;
      pose.sparkle = mood == M::Special;
      return MascotPainter::paint(pose);
    }
    // The fallback for a code outside the known ranges: it is painted as '1' of the new set
    // instead of failing.
    ZibboSet set = ZibboSet::New;
    int type = 1;
    if (who >= '1' && who <= '8') {
      type = who - '0';
    } else if (who >= 'a' && who <= 'h') {
      // Letters count from 'a', so 'c' is type 3 of the classic set. 'h' is accepted too and gives
      // type 8, the classic Dullbone.
      set = ZibboSet::Classic;
      type = who - 'a' + 1;
    }
    const PiecePainter painter(set);
    const auto t = static_cast<ZibboTypeEnum>(type);
    Canvas c = painter.body(t);
    // A Dullbone never smiles: a happy mood, as a cheering or hopping row hands to its whole cast,
    // is swapped for the angry face here. The cache still files it under happy.
    painter.face(c, t, faceFrame(type == 8 && mood == M::Happy ? M::Angry : mood));
    return c;
  }
  std::map<std::pair<char, M>, Canvas> cache_;
};

// A small deterministic generator for scattering bubbles and stars.
struct Scatter {
  // The seed and the running state in one. Equal seeds give equal sequences, which keeps the
  // scenery of a picture the same from one painting to the next.
  std::uint32_t state;
  float next() {
    // Unsigned overflow wraps by the language's rules, and the generator relies on it as its
    // modulus of 2^32.
    state = state * 1664525u + 1013904223u;
    // Drops the lowest 8 bits, which repeat soonest in this kind of generator. The 24 left fit a
    // float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

void sky(Canvas& c, const Box& area, Color top, Color bottom) {
  // RoundRect takes a centre and half sizes, hence the halving. The tiny radius of 0.01 makes it a
  // plain rectangle.
  c.fill(RoundRect{area.x0 + (area.x1 - area.x0) * 0.5f, area.y0 + (area.y1 - area.y0) * 0.5f,
                   (area.x1 - area.x0) * 0.5f, (area.y1 - area.y0) * 0.5f, 0.01f},
         paint::Linear(Gradient(top, bottom), 0, area.y0, 0, area.y1), Blend::Over, 1.0f);
}

// Hills, bubbles and the ground of the Hollow inside `area`; `k` scales the details.
void hollow(Canvas& c, const Box& area, const Look& look, float k, std::uint32_t seed, bool withBubbles = true) {
  // Painted back to front: sky, stars, sun, far hills, bubbles, near hills, ground, tufts. Later
  // layers hide the lower parts of earlier ones, so the order can't be changed freely. k must be
  // above zero, because the tuft loop at the end steps by 18 * k and would not finish otherwise.
  const float w = area.x1 - area.x0, h = area.y1 - area.y0;
  sky(c, area, Palette::hex(look.skyTop), Palette::hex(look.skyBottom));
  // Stars and bubbles draw from one sequence. A night look uses up 160 numbers for its stars
  // first, so switching night on also moves the bubbles.
  Scatter s{seed};
  if (look.night)
    for (int i = 0; i < 40; ++i) {
      // Stars keep to the upper 55 percent of the area, above the far hills, whose tops are at 56
      // percent.
      const float x = area.x0 + s.next() * w, y = area.y0 + s.next() * h * 0.55f;
      c.fill(Circle{x, y, (0.8f + s.next() * 1.6f) * k}, Palette::cream().withAlpha(0.55f + 0.4f * s.next()));
    }
  if (look.sun) {
    // The glow is a disc that fades to nothing at its rim, so the sun has no hard edge against the
    // sky.
    const float sx = area.x0 + w * 0.78f, sy = area.y0 + h * 0.3f;
    c.fill(Circle{sx, sy, 90 * k},
           paint::Radial(Gradient({{0.0f, Palette::hex(0xFFF6C8, 0.95f)},
                                   {0.35f, Palette::hex(0xFFE27A, 0.6f)},
                                   {1.0f, Palette::hex(0xFFE27A, 0.0f)}}),
                         sx, sy, 90 * k),
           Blend::Over, 2.0f);
  }
  const Color far = Palette::hex(look.far), near = Palette::hex(look.near), ground = Palette::hex(look.ground);
  // Centres at 15, 50 and 85 percent of the width. With half widths of 34 percent or more they
  // overlap into one ridge that runs out past both sides.
  for (int i = 0; i < 3; ++i) {
    const float cx = area.x0 + w * (0.15f + 0.35f * static_cast<float>(i));
    c.fill(Ellipse{cx, area.y0 + h * 0.72f, w * (0.34f + 0.06f * static_cast<float>(i % 2)), h * 0.16f},
           paint::Linear(Gradient(Palette::shade(far, 0.12f), far), 0, area.y0 + h * 0.56f, 0, area.y0 + h * 0.8f),
           Blend::Over, 2.0f * k);
  }
  // The scene of a close-up turns these off. Their centres lie between 30 and 75 percent of the
  // height, and the near hills, painted next, cover the lowest of them.
  if (withBubbles)
    for (int i = 0; i < 9; ++i) {
      const float x = area.x0 + s.next() * w, y = area.y0 + h * (0.3f + 0.45f * s.next());
      const float r = (8 + 22 * s.next()) * k;
      const Color b = Palette::hex(look.bubble);
      c.fill(Circle{x, y, r}, b.withAlpha(0.12f), Blend::Over, 1.5f);
      c.fill(Outline<Circle>{Circle{x, y, r}, 2.2f * k}, b.withAlpha(0.45f));
      c.fill(Circle{x - r * 0.4f, y - r * 0.4f, r * 0.22f}, b.withAlpha(0.7f));
    }
  // Two hills at 25 and 75 percent, wide enough to overlap in the middle. Their undersides end at
  // 98 percent, behind the ground strip that starts at 89.
  for (int i = 0; i < 2; ++i)
    c.fill(Ellipse{area.x0 + w * (0.25f + 0.5f * static_cast<float>(i)), area.y0 + h * 0.86f, w * 0.42f, h * 0.12f},
           paint::Linear(Gradient(Palette::shade(near, 0.1f), near), 0, area.y0 + h * 0.74f, 0, area.y0 + h * 0.9f),
           Blend::Over, 2.0f * k);
  // Reaches 2 pixels past the sides and a little below the area, so no sky shows through at a
  // softened edge.
  c.fill(RoundRect{area.x0 + w * 0.5f, area.y0 + h * 0.95f, w * 0.5f + 2, h * 0.06f + 1, 0.01f},
         paint::Linear(Gradient(Palette::shade(ground, 0.12f), Palette::shade(ground, -0.2f)), 0, area.y0 + h * 0.89f,
                       0, area.y1),
         Blend::Over, 1.0f);
  // Tufts along the ground's edge.
  for (float x = area.x0 + 6 * k; x < area.x1; x += 18 * k)
    c.fill(Ellipse{x, area.y0 + h * 0.89f, 9 * k, 4 * k}, Palette::shade(ground, 0.25f), Blend::Over, 1.2f);
}

// The ceiling's plate with its lower edge at `bottom`, and its dark housing above.
void ceiling(Canvas& c, float left, float right, float bottom, float scale) {
  // Picture 14 relies on this: its edge at -0.2 of the height means the ceiling is gone, housing
  // included.
  if (bottom <= 0) return;
  const float width = right - left;
  // Starts above the canvas, which keeps the housing's rounded upper corners out of sight. It is a
  // canvas coordinate, so the housing hangs from the canvas's top wherever the caller's area
  // begins.
  const float housingTop = -10.0f;
  c.fill(RoundRect{left + width * 0.5f, (housingTop + bottom) * 0.5f, width * 0.5f - 4 * scale,
                   (bottom - housingTop) * 0.5f, 6 * scale},
         paint::Linear(Gradient(Palette::hex(0x3A3F52), Palette::hex(0x5C6378)), left, 0, right, 0));
  // Darker upright bars, 60 units apart, over the housing. The plate comes after them and covers
  // their lower ends.
  for (float x = left + 30 * scale; x < right; x += 60 * scale)
    c.fill(RoundRect{x, (housingTop + bottom) * 0.5f, 5 * scale, (bottom - housingTop) * 0.5f, 2 * scale},
           Palette::hex(0x2A2E3E, 0.6f));
  const Canvas plate = CeilingPainter().plate(0);
  // Five percent wider than the span, so the plate's ends stick out on both sides. This k is the
  // plate's own scale, not the detail scale of the callers.
  const float k = width / static_cast<float>(plate.width()) * 1.05f;
  // drawScaled() places by the middle, so half the scaled height is taken off to bring the lower
  // edge to `bottom`.
  c.drawScaled(plate, left + width * 0.5f, bottom - static_cast<float>(plate.height()) * 0.5f * k, k);
}

// Down or up chevrons: the ceiling on the move.
void chevrons(Canvas& c, float cx, float y, float size, bool down, Color color) {
  for (int i = 0; i < 2; ++i) {
    // The second chevron follows 0.7 of the size further along the movement: below the first for
    // down, above it for up.
    const float yy = y + static_cast<float>(i) * size * 0.7f * (down ? 1.0f : -1.0f);
    // The sign alone turns the V over. With size 30, y 100 and down, the arms start at 86.5 and
    // meet at 113.5; the second chevron's point is at 134.5.
    const float tip = down ? size * 0.45f : -size * 0.45f;
    c.fill(Capsule{cx - size * 0.6f, yy - tip, cx, yy + tip, size * 0.14f}, color);
    c.fill(Capsule{cx + size * 0.6f, yy - tip, cx, yy + tip, size * 0.14f}, color);
  }
}

void burstStar(Canvas& c, float x, float y, float r) {
  c.fill(Polygon::star(x, y, r, r * 0.45f, 9, -kPi / 2), Palette::hex(0xFFE27A, 0.95f), Blend::Over, 1.5f);
  // The smaller star is turned by 0.2 radians so its points don't line up with those behind it.
  c.fill(Polygon::star(x, y, r * 0.62f, r * 0.3f, 9, -kPi / 2 + 0.2f), Palette::cream(), Blend::Over, 1.2f);
}

void firework(Canvas& c, float x, float y, float r, Color color) {
  // Ten rays, 36 degrees apart, from 0.35 of the radius outward. The gap they leave holds the
  // bright dot in the middle.
  for (int i = 0; i < 10; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 10.0f;
    c.fill(Capsule{x + std::cos(a) * r * 0.35f, y + std::sin(a) * r * 0.35f, x + std::cos(a) * r, y + std::sin(a) * r,
                   r * 0.06f},
           color);
  }
  c.fill(Circle{x, y, r * 0.14f}, Palette::cream());
}

void sparkle(Canvas& c, float x, float y, float r) {
  c.fill(Polygon::star(x, y, r, r * 0.28f, 4, -kPi / 2), Palette::cream().withAlpha(0.95f));
}

void heart(Canvas& c, float x, float y, float size) {
  // The outline is a slightly larger heart in ink underneath, so it has to be painted before the
  // pink one.
  c.fill(Offset<Heart>{Heart{x, y, size}, size * 0.06f}, Palette::ink());
  c.fill(Heart{x, y, size}, Palette::hex(0xFF5C8A));
}

void sleepZ(Canvas& c, float x, float y, float height) {
  const StrokeLettering::Shape z = StrokeLettering::layout("Z", x, y, height, 0.22f);
  StrokeLettering::paint(c, z,
                         {Gradient(Palette::cream(), Palette::hex(0xC8B8FF)), false, Palette::ink(), height * 0.08f,
                          Palette::ink().withAlpha(0.3f), height * 0.05f, 0.2f});
}

void glow(Canvas& c, float x, float y, float r, Color color) {
  // Ends at zero alpha on the rim, so no circle shows. The alpha of the given colour is replaced,
  // and callers paint the glow before the thing that should shine.
  c.fill(Circle{x, y, r},
         paint::Radial(
             Gradient({{0.0f, color.withAlpha(0.85f)}, {0.5f, color.withAlpha(0.35f)}, {1.0f, color.withAlpha(0.0f)}}),
             x, y, r),
         Blend::Over, 2.0f);
}

// The characters of a cast in a row across [left, right] standing on `ground`.
void castRow(Canvas& c, Stamps& stamps, std::string_view cast, M mood, float left, float right, float ground,
             float scale, float lift = 0.0f) {
  const std::size_t n = cast.size();
  // Guards the division below, and lets callers pass an empty cast, such as a picture without
  // Dullbones, to get no row.
  if (n == 0) return;
  // The span is shared out in equal slots and a character stands in the middle of its slot: four
  // across 0 to 400 stand at 50, 150, 250 and 350.
  const float step = (right - left) / static_cast<float>(n);
  const float size = static_cast<float>(PiecePainter::kCell) * scale;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = left + step * (static_cast<float>(i) + 0.5f);
    // Every other character rises to just 45 percent of the lift, so a bouncing row looks out of
    // step.
    const float up = lift * (i % 2 == 0 ? 1.0f : 0.45f);
    const char who = cast[i];
    // The middle sits 0.42 of a cell above the ground, not half, so the cell's lowest part dips
    // below the line. Tobb's picture is drawn at 0.6 of the row's scale.
    stamps.draw(c, who, mood, x, ground - size * 0.42f - up, who == 'T' ? scale * 0.6f : scale);
  }
}

// One picture of the story inside `area`: its own bit of Hollow and the cast acting the beat.
void scene(Canvas& c, Stamps& stamps, const Box& area, K kind, std::string_view cast, M mood, std::string_view goodie,
           std::uint32_t seed) {
  const float w = area.x1 - area.x0, h = area.y1 - area.y0;
  // Detail sizes are written for a picture 540 wide. A comic panel's art is 484 wide, which makes
  // k about 0.9.
  const float k = w / 540.0f;
  // The kind is looked at twice: this switch picks the row of kLooks for the light, the second one
  // places the cast once the scenery is down.
  int look = 0;
  switch (kind) {
    case K::Worry:
    case K::CeilingDown:
      look = 10;
      break;
    case K::Dullbones:
    case K::March:
      look = 2;
      break;
    case K::Sleep:
    case K::Magic:
      look = 7;
      break;
    case K::Burst:
    case K::Cheer:
      look = 4;
      break;
    case K::Meet:
      look = 12;
      break;
    case K::Ending:
    case K::CeilingUp:
      look = 14;
      break;
    case K::CloseUp:
      // The light follows the mood: row 3 for anger, row 1 for worry or sadness, and the morning
      // of row 0 for the rest.
      look = mood == M::Angry ? 3 : (mood == M::Worried || mood == M::Sad ? 1 : 0);
      break;
    // Title, Hop and Tobb end here, in the morning light.
    default:
      look = 0;
      break;
  }
  hollow(c, area, kLooks[static_cast<std::size_t>(look)], k * 0.9f, seed, kind != K::CloseUp);
  // One percent of the height below the top of the ground strip, so feet stand on it and not on
  // its edge.
  const float ground = area.y0 + h * 0.9f;
  const float cx = area.x0 + w * 0.5f;
  // The height sets the size and a long cast shrinks it. A panel 176 high gives 0.59; six
  // characters keep that, seven get 6/7 of it, about 0.5, and the shrinking stops at 0.55. The max
  // with 3 keeps an empty cast from dividing by zero.
  const float piece = std::min(0.95f, h / 300.0f) *
                      std::clamp(6.0f / static_cast<float>(std::max<std::size_t>(cast.size(), 3)), 0.55f, 1.0f);
  switch (kind) {
    case K::Title:
    case K::Hop:
      castRow(c, stamps, cast, M::Happy, area.x0 + w * 0.06f, area.x1 - w * 0.06f, ground, piece, h * 0.12f);
      sparkle(c, area.x0 + w * 0.2f, area.y0 + h * 0.3f, 10 * k);
      sparkle(c, area.x0 + w * 0.8f, area.y0 + h * 0.22f, 8 * k);
      break;
    case K::Worry:
      ceiling(c, area.x0, area.x1, area.y0 + h * 0.2f, k);
      castRow(c, stamps, cast, M::Worried, area.x0 + w * 0.06f, area.x1 - w * 0.06f, ground, piece);
      break;
    case K::CeilingDown:
    case K::CeilingUp: {
      const bool down = kind == K::CeilingDown;
      // Pushed down, the edge is at 30 percent of the height; pushed up, at 14. The chevrons sit
      // below it in both cases.
      ceiling(c, area.x0, area.x1, area.y0 + h * (down ? 0.3f : 0.14f), k);
      chevrons(c, cx, area.y0 + h * (down ? 0.4f : 0.45f), 30 * k, down, Palette::hex(down ? 0xFFD23F : 0x8CFF9A));
      castRow(c, stamps, cast, down ? M::Worried : M::Happy, area.x0 + w * 0.06f, area.x1 - w * 0.06f, ground, piece,
              down ? 0.0f : h * 0.06f);
      break;
    }
    case K::Dullbones:
    case K::March: {
      std::string skulls, zibbos;
      // '8' and 'h' are both Dullbones, so both go to the skulls. The order within the two groups
      // is kept.
      for (char ch : cast) (ch == '8' || ch == 'h' ? skulls : zibbos) += ch;
      if (kind == K::Dullbones) {
        ceiling(c, area.x0, area.x1, area.y0 + h * 0.12f, k);
        // The row's ground is set at 55 percent of the height, in mid-air, so the Dullbones seem
        // to be falling.
        castRow(c, stamps, skulls, M::Angry, area.x0 + w * 0.15f, area.x1 - w * 0.15f, area.y0 + h * 0.55f, piece);
        castRow(c, stamps, zibbos, M::Worried, area.x0 + w * 0.06f, area.x1 - w * 0.06f, ground, piece);
      } else {
        // Dust puffs, two more than there are Dullbones, painted before the row so the marchers
        // stand in front of them.
        for (std::size_t i = 0; i < skulls.size() + 2; ++i)
          c.fill(Ellipse{area.x0 + w * (0.1f + 0.2f * static_cast<float>(i)), ground - 4 * k, 22 * k, 8 * k},
                 Palette::hex(0xC8B89A, 0.5f), Blend::Over, 4 * k);
        // The Dullbones lead from the left. Zibbos in the cast walk behind them and take the angry
        // mood too.
        castRow(c, stamps, skulls + zibbos, M::Angry, area.x0 + w * 0.04f, area.x1 - w * 0.04f, ground, piece,
                h * 0.05f);
      }
      break;
    }
    case K::Burst: {
      // One character stands for all three alike: the first of the cast, or '1' when the cast is
      // empty.
      const char who = cast.empty() ? '1' : cast[0];
      // The pieces stand 0.8 of a cell apart, two above and the third centred below them. The
      // offsets of the star, sparkles and Dullbone are multiples of the same d, so the group grows
      // as one.
      const float s = piece * 1.1f, d = static_cast<float>(PiecePainter::kCell) * s * 0.8f;
      const float y = area.y0 + h * 0.36f;
      stamps.draw(c, who, M::Happy, cx - d * 0.5f, y, s);
      stamps.draw(c, who, M::Happy, cx + d * 0.5f, y, s);
      stamps.draw(c, who, M::Happy, cx, y + d * 0.85f, s);
      stamps.draw(c, '8', M::Angry, cx + d * 1.4f, y + d * 1.4f, s * 0.9f);
      // Painted after the pieces, so the burst covers the place where they touch.
      burstStar(c, cx, y + d * 0.3f, 70 * k);
      sparkle(c, cx - d * 1.4f, y - d * 0.2f, 12 * k);
      sparkle(c, cx + d * 1.2f, y - d * 0.4f, 9 * k);
      chevrons(c, cx + d * 1.4f, y + d * 2.1f, 14 * k, true, Palette::cream().withAlpha(0.8f));
      break;
    }
    case K::Cheer:
      firework(c, area.x0 + w * 0.25f, area.y0 + h * 0.25f, 40 * k, Palette::hex(0xFFE27A));
      firework(c, area.x0 + w * 0.72f, area.y0 + h * 0.18f, 34 * k, Palette::hex(0xFF8FA8));
      firework(c, area.x0 + w * 0.55f, area.y0 + h * 0.4f, 26 * k, Palette::hex(0x8FD0FF));
      castRow(c, stamps, cast, M::Happy, area.x0 + w * 0.06f, area.x1 - w * 0.06f, ground, piece, h * 0.18f);
      break;
    case K::Tobb:
      sparkle(c, cx - 110 * k, area.y0 + h * 0.3f, 12 * k);
      sparkle(c, cx + 120 * k, area.y0 + h * 0.25f, 10 * k);
      // The shot's cast and mood are not used: this beat shows a happy Tobb whatever they say.
      stamps.draw(c, 'T', M::Happy, cx, ground - h * 0.38f, std::min(1.0f, h / 280.0f));
      break;
    case K::CloseUp: {
      const char who = cast.empty() ? '1' : cast[0];
      if (mood == M::Special) glow(c, cx, ground - h * 0.4f, h * 0.45f, Palette::hex(0xFFE27A));
      // A 176-high panel gives about 1.17. The limit of 1.9 takes effect from a height of 285.
      stamps.draw(c, who, mood, cx, ground - h * 0.42f, std::min(1.9f, h / 150.0f));
      break;
    }
    case K::Sleep: {
      const char who = cast.empty() ? '5' : cast[0];
      stamps.draw(c, who, M::Asleep, cx - w * 0.05f, ground - h * 0.3f, piece * 1.4f);
      sleepZ(c, cx + w * 0.12f, area.y0 + h * 0.3f, 30 * k);
      sleepZ(c, cx + w * 0.22f, area.y0 + h * 0.14f, 22 * k);
      for (std::size_t i = 1; i < cast.size(); ++i)
        stamps.draw(c, cast[i], M::Asleep, area.x0 + w * 0.18f, ground - h * 0.16f, piece * 0.8f);
      break;
    }
    case K::Magic: {
      const float gy = area.y0 + h * 0.32f;
      glow(c, cx, gy, h * 0.32f, Palette::hex(0xFFE9A8));
      if (const auto g = goodieNamed(goodie)) {
        // goodie() returns a finished canvas, which is centred on the glow. Its scale reaches the
        // 1.3 limit at a height of 286.
        c.drawScaled(IconPainter::goodie(*g), cx, gy, std::min(1.3f, h / 220.0f));
      }
      sparkle(c, cx - 70 * k, gy - 40 * k, 10 * k);
      sparkle(c, cx + 76 * k, gy + 10 * k, 8 * k);
      castRow(c, stamps, cast, M::Happy, area.x0 + w * 0.1f, area.x1 - w * 0.1f, ground, piece * 0.85f);
      break;
    }
    case K::Meet: {
      std::string old, fresh;
      // Letters go left and anything else goes right, so "a1b2c3" becomes "abc" and "123" however
      // the two are mixed.
      for (char ch : cast) (ch >= 'a' && ch <= 'h' ? old : fresh) += ch;
      if (fresh.empty()) fresh = "1234";
      if (old.empty()) old = "abcd";
      // At most four fit on a side; further ones are left out. substr() gives a shorter string
      // back whole.
      castRow(c, stamps, old.substr(0, 4), M::Happy, area.x0 + w * 0.02f, cx - w * 0.08f, ground, piece * 0.9f);
      castRow(c, stamps, fresh.substr(0, 4), M::Happy, cx + w * 0.08f, area.x1 - w * 0.02f, ground, piece * 0.9f);
      heart(c, cx, area.y0 + h * 0.4f, 46 * k);
      break;
    }
    case K::Ending:
      // The heart and the row are painted at full strength; the fade of this beat is not part of
      // the picture.
      heart(c, cx, area.y0 + h * 0.3f, 40 * k);
      castRow(c, stamps, cast, M::Happy, area.x0 + w * 0.06f, area.x1 - w * 0.06f, ground, piece);
      break;
  }
}

void roundedFrame(Canvas& c, float x, float y, float w, float h, float r, Color face) {
  // x and y are the upper left corner here, unlike in the shapes. The shadow lies 4 right and 6
  // down, outside the given box, so the caller must leave room for it.
  c.fill(RoundRect{x + w * 0.5f + 4, y + h * 0.5f + 6, w * 0.5f, h * 0.5f, r}, Palette::ink().withAlpha(0.28f),
         Blend::Over, 8.0f);
  c.fill(RoundRect{x + w * 0.5f, y + h * 0.5f, w * 0.5f, h * 0.5f, r}, Palette::ink());
  // The face is inset by 4, which leaves the ink as a border. The radius shrinks with it but stays
  // at 1 or more.
  c.fill(RoundRect{x + w * 0.5f, y + h * 0.5f, w * 0.5f - 4, h * 0.5f - 4, std::max(1.0f, r - 4)}, face);
}

constexpr float kComicLeft = 22, kComicWidth = 496;
// A panel starts 276 below the one before: the tops are 128, 404 and 680, and the last panel ends
// at 942.
constexpr float kComicFirstPanel = 128, kComicPanelHeight = 262, kComicPanelGap = 14;
constexpr float kComicCaptionHeight = 70;

}  // namespace

// comicPage() paints the plate from this same box, so words placed by it stay on the plate when it
// moves.
StoryPainter::Box StoryPainter::comicTitleBox() { return {60, 28, 420, 72}; }

StoryPainter::Box StoryPainter::comicCaptionBox(int panel) {
  // For panel 0 the top is 128 and the caption starts at 314 and ends at 384, 6 above the panel's
  // lower edge. The index is not checked; a page has panels 0 to 2.
  const float top = kComicFirstPanel + static_cast<float>(panel) * (kComicPanelHeight + kComicPanelGap);
  return {kComicLeft + 14, top + kComicPanelHeight - kComicCaptionHeight - 6, kComicWidth - 28, kComicCaptionHeight};
}

Canvas StoryPainter::scenery(int picture) {
  Canvas c(kSceneryWidth, kSceneryHeight);
  // A picture number out of range takes the nearest row, while the scatter below is seeded with
  // the number as given.
  const Look& look = kLooks[static_cast<std::size_t>(std::clamp(picture, 0, StoryBook::kChapterPictures - 1))];
  hollow(c, {0, 0, static_cast<float>(kSceneryWidth), static_cast<float>(kSceneryHeight)}, look, 0.5f,
         7u + static_cast<std::uint32_t>(picture));
  return c;
}

Canvas StoryPainter::chapterPicture(int picture) {
  const int p = std::clamp(picture, 0, StoryBook::kChapterPictures - 1);
  const Look& look = kLooks[static_cast<std::size_t>(p)];
  const Cast& cast = kPictureCasts[static_cast<std::size_t>(p)];
  Canvas c(kPageWidth, kPageHeight);
  const float w = kPageWidth, h = kPageHeight;
  hollow(c, {0, 0, w, h}, look, 1.0f, 11u + static_cast<std::uint32_t>(p));
  const float plate = look.ceiling * h;
  // Runs 20 past both sides of the page so the housing's ends can't be seen.
  ceiling(c, -20, w + 20, plate, 1.0f);
  Stamps stamps;
  // Up to four characters get the larger size; five or more are shrunk to fit the same width.
  const float scale = cast.who.size() > 4 ? 0.72f : 0.95f;
  // castRow() measures from the feet, so the Dullbones' ground is set 150 below the plate. It
  // moves with the ceiling, which keeps them hanging at any height.
  castRow(c, stamps, cast.skulls, M::Angry, 40, w - 40, plate + 150, 0.7f, 0);
  // Only a happy cast leaves the ground.
  castRow(c, stamps, cast.who, cast.mood, 20, w - 20, h * 0.9f, scale, cast.mood == M::Happy ? 30.0f : 0.0f);
  if (p == 14) {
    firework(c, w * 0.25f, h * 0.22f, 60, Palette::hex(0xFF8FA8));
    firework(c, w * 0.7f, h * 0.14f, 48, Palette::hex(0x8FD0FF));
  }
  if (cast.mood == M::Asleep) {
    sleepZ(c, w * 0.6f, h * 0.62f, 44);
    sleepZ(c, w * 0.7f, h * 0.55f, 32);
  }
  return c;
}

Canvas StoryPainter::comicPage(int page) {
  const StoryBook::ComicPage& comic = StoryBook::comic(page);
  Canvas c(kPageWidth, kPageHeight);
  const float w = kPageWidth, h = kPageHeight;
  c.fill(RoundRect{w * 0.5f, h * 0.5f, w * 0.5f, h * 0.5f, 0.01f},
         paint::Linear(Gradient(Palette::hex(0xFFF4DC), Palette::hex(0xF6E2BC)), 0, 0, 0, h));
  // Halftone dots in the margins, as printed comics have.
  for (float y = 8; y < h; y += 16)
    for (float x = 8 + (static_cast<int>(y / 16) % 2) * 8.0f; x < w; x += 16)
      c.fill(Circle{x, y, 1.6f}, Palette::hex(0xE2C89A, 0.6f));
  // The title ribbon.
  const Box t = comicTitleBox();
  c.fill(Polygon::fitted({{0, 0.15f}, {0.08f, 0.5f}, {0, 0.85f}, {0.14f, 0.85f}, {0.14f, 0.15f}}, t.x - 40, t.y + 8,
                         120, t.height),
         Palette::hex(0xD08A1E));
  c.fill(Polygon::fitted({{1, 0.15f}, {0.92f, 0.5f}, {1, 0.85f}, {0.86f, 0.85f}, {0.86f, 0.15f}}, t.x + t.width - 80,
                         t.y + 8, 120, t.height),
         Palette::hex(0xD08A1E));
  roundedFrame(c, t.x, t.y, t.width, t.height, 18, Palette::gold());
  c.fill(RoundRect{t.x + t.width * 0.5f, t.y + t.height * 0.3f, t.width * 0.5f - 12, t.height * 0.14f, 6},
         Palette::cream().withAlpha(0.35f));
  // Shared by the three panels, so a character that returns in the same mood is painted once for
  // the page.
  Stamps stamps;
  for (int i = 0; i < 3; ++i) {
    const StoryBook::Panel& panel = comic.panels[static_cast<std::size_t>(i)];
    const float top = kComicFirstPanel + static_cast<float>(i) * (kComicPanelHeight + kComicPanelGap);
    roundedFrame(c, kComicLeft, top, kComicWidth, kComicPanelHeight, 14, Palette::cream());
    // The scene gets a canvas of its own, 484 by 176, which cuts off whatever sticks out, such as
    // the ceiling's ends. It also puts the canvas's top at the panel's top, where the ceiling's
    // housing must begin.
    Canvas art(static_cast<int>(kComicWidth - 12), static_cast<int>(kComicPanelHeight - kComicCaptionHeight - 16));
    // Page times 3 plus the panel gives neighbours different scenery: page 0 uses seeds 1 to 3,
    // page 1 uses 4 to 6.
    scene(art, stamps, {0, 0, static_cast<float>(art.width()), static_cast<float>(art.height())}, panel.kind,
          panel.cast, panel.mood, panel.goodie, static_cast<std::uint32_t>(page * 3 + i + 1));
    // 6 in from the panel's corner: past the 4 of border, with 2 of the cream face left as a rim.
    c.draw(art, static_cast<int>(kComicLeft + 6), static_cast<int>(top + 6));
    const Box cap = comicCaptionBox(i);
    c.fill(RoundRect{cap.x + cap.width * 0.5f, cap.y + cap.height * 0.5f, cap.width * 0.5f, cap.height * 0.5f, 10},
           Palette::hex(0xFFFBEF));
    c.fill(Outline<RoundRect>{RoundRect{cap.x + cap.width * 0.5f, cap.y + cap.height * 0.5f, cap.width * 0.5f,
                                        cap.height * 0.5f, 10},
                              2.5f},
           Palette::hex(0xD8B880));
  }
  return c;
}

Canvas StoryPainter::howToPlay(int page) {
  Canvas c(kHowToPlayWidth, kHowToPlayHeight);
  const float w = kHowToPlayWidth, h = kHowToPlayHeight;
  const Look& look = kLooks[4];
  roundedFrame(c, 4, 4, w - 12, h - 14, 18, Palette::hex(look.skyBottom));
  // Smaller than the frame's face by 2 on each side, so the light face shows as a thin rim when
  // this is copied in at 10, 10.
  Canvas inner(static_cast<int>(w - 24), static_cast<int>(h - 26));
  const float iw = static_cast<float>(inner.width()), ih = static_cast<float>(inner.height());
  sky(inner, {0, 0, iw, ih}, Palette::hex(0x25305E), Palette::hex(0x3D4E8E));
  Stamps stamps;
  const float cx = iw * 0.5f;
  // Out-of-range pages show the nearest one. Pages 0 to 4 have a case and page 5 falls to the
  // default.
  switch (std::clamp(page, 0, StoryBook::kHowToPlayPages - 1)) {
    case 0: {  // aim: a bank shot off the left wall into a group
      inner.fill(RoundRect{10, ih * 0.5f, 8, ih * 0.5f, 3}, Palette::hex(0x35D0C8));
      inner.fill(RoundRect{iw - 10, ih * 0.5f, 8, ih * 0.5f, 3}, Palette::hex(0x35D0C8));
      castRow(inner, stamps, "2244", M::Neutral, iw * 0.45f, iw * 0.95f, ih * 0.34f, 0.55f);
      const Vec2 gun{cx, ih - 40}, wall{22, ih * 0.55f}, hit{iw * 0.6f, ih * 0.3f};
      // One t runs along both legs, gun to wall and wall to target. It gives eleven dots a leg,
      // from 0.08 to 0.93, so none lands on the gun, the wall or the target.
      for (float t = 0.08f; t < 1.0f; t += 0.085f) {
        inner.fill(Circle{gun.x + (wall.x - gun.x) * t, gun.y + (wall.y - gun.y) * t, 4.5f}, Palette::gold());
        inner.fill(Circle{wall.x + (hit.x - wall.x) * t, wall.y + (hit.y - wall.y) * t, 4.5f}, Palette::gold());
      }
      inner.fill(Circle{gun.x, gun.y + 10, 34}, Palette::hex(0x35D0C8));
      inner.fill(Capsule{gun.x, gun.y, gun.x - 30, gun.y - 34, 14}, Palette::hex(0x2AA8A0));
      stamps.draw(inner, '2', M::Happy, gun.x, gun.y + 10, 0.45f);
      break;
    }
    case 1: {  // groups and drops
      // The two '1's of this row stand at 34 and 50 percent of the width. The loose pair below is
      // at 35 and 49 percent, right under them, so the four read as one group.
      castRow(inner, stamps, "41153", M::Neutral, iw * 0.1f, iw * 0.9f, ih * 0.3f, 0.6f);
      glow(inner, iw * 0.42f, ih * 0.45f, 70, Palette::hex(0xFFE27A));
      stamps.draw(inner, '1', M::Happy, iw * 0.35f, ih * 0.45f, 0.6f);
      stamps.draw(inner, '1', M::Happy, iw * 0.49f, ih * 0.45f, 0.6f);
      burstStar(inner, iw * 0.42f, ih * 0.5f, 30);
      stamps.draw(inner, '6', M::Worried, iw * 0.7f, ih * 0.66f, 0.55f);
      stamps.draw(inner, '8', M::Angry, iw * 0.84f, ih * 0.8f, 0.55f);
      chevrons(inner, iw * 0.77f, ih * 0.88f, 14, true, Palette::cream().withAlpha(0.85f));
      break;
    }
    case 2: {  // the danger bar and the ceiling
      ceiling(inner, 0, iw, ih * 0.2f, 0.8f);
      chevrons(inner, cx, ih * 0.3f, 18, true, Palette::hex(0xFFD23F));
      castRow(inner, stamps, "3576", M::Worried, iw * 0.1f, iw * 0.9f, ih * 0.68f, 0.55f);
      const float bx = cx, by = ih * 0.86f, bw = iw * 0.36f, bh = 14;
      inner.fill(RoundRect{bx, by, bw + 4, bh + 4, bh + 4}, Palette::ink());
      inner.fill(RoundRect{bx, by, bw, bh, bh}, paint::Linear(Gradient({{0.0f, Palette::hex(0x4EDB5E)},
                                                                        {0.55f, Palette::hex(0xFFD23F)},
                                                                        {1.0f, Palette::hex(0xFF3B4E)}}),
                                                              bx - bw, 0, bx + bw, 0));
      // Darkens the unfilled part. The bar runs from bx - bw to bx + bw and the shade starts at bx
      // + 0.24 * bw, which leaves 62 percent lit. The colours span the whole bar, so the lit part
      // ends just beyond yellow.
      inner.fill(RoundRect{bx + bw * 0.62f, by, bw * 0.38f, bh, bh}, Palette::ink().withAlpha(0.55f));
      break;
    }
    case 3: {  // magic pieces
      const PiecePainter painter(ZibboSet::New);
      // These pieces have no character code, so they come straight from the painter and not
      // through Stamps.
      const std::array<Canvas, 3> magic{painter.rock(), painter.wildcard(), painter.joker()};
      for (std::size_t i = 0; i < magic.size(); ++i) {
        const float x = iw * (0.2f + 0.3f * static_cast<float>(i));
        glow(inner, x, ih * 0.45f, 70, Palette::hex(0xFFE9A8));
        inner.drawScaled(magic[i], x, ih * 0.45f, 0.95f);
        sparkle(inner, x + 40, ih * 0.25f, 9);
      }
      break;
    }
    case 4: {  // the boosters on the bottom bar
      inner.fill(RoundRect{cx, ih * 0.62f, iw * 0.46f, 46, 22}, Palette::hex(0x1E2640));
      inner.fill(Outline<RoundRect>{RoundRect{cx, ih * 0.62f, iw * 0.46f, 46, 22}, 4}, Palette::hex(0x35D0C8));
      const std::array<GoodieTypes, 5> order{GoodieTypes::BOMB, GoodieTypes::JOKER, GoodieTypes::WILDCARD,
                                             GoodieTypes::DANGERBAR, GoodieTypes::PUSHROOF};
      for (std::size_t i = 0; i < order.size(); ++i) {
        const float x = iw * (0.14f + 0.18f * static_cast<float>(i));
        // Marks the last two, DANGERBAR and PUSHROOF. The glow goes under the icon, so it comes
        // first.
        if (i >= 3) glow(inner, x, ih * 0.62f, 52, Palette::hex(0xFFE27A));
        inner.drawScaled(IconPainter::goodie(order[i]), x, ih * 0.62f, 0.62f);
      }
      // Centred between those two icons: they stand at 68 and 86 percent of the width, and 77 is
      // halfway.
      chevrons(inner, iw * 0.77f, ih * 0.25f, 18, false, Palette::hex(0x8CFF9A));
      break;
    }
    default: {  // modes
      const std::array<char, 5> faces{'1', '4', '6', 'T', '7'};
      for (std::size_t i = 0; i < faces.size(); ++i) {
        const float x = iw * (0.12f + 0.19f * static_cast<float>(i));
        roundedFrame(inner, x - 38, ih * 0.3f, 76, 86, 14, Palette::hex(0xFFF6E0));
        stamps.draw(inner, faces[i], M::Happy, x, ih * 0.3f + 43, faces[i] == 'T' ? 0.36f : 0.55f);
      }
      // The clock of Time Attack over its tile.
      const float tx = iw * 0.31f, ty = ih * 0.22f;
      inner.fill(Circle{tx, ty, 18}, Palette::cream());
      inner.fill(Outline<Circle>{Circle{tx, ty, 18}, 4}, Palette::ink());
      inner.fill(Capsule{tx, ty, tx, ty - 11, 2.5f}, Palette::ink());
      inner.fill(Capsule{tx, ty, tx + 8, ty + 3, 2.5f}, Palette::ink());
      sparkle(inner, iw * 0.88f, ih * 0.2f, 12);
      break;
    }
  }
  c.draw(inner, 10, 10);
  return c;
}

Canvas StoryPainter::audioIcon(bool on) {
  Canvas c(kIconSize, kIconSize);
  const float s = kIconSize, m = s * 0.5f;
  c.fill(Circle{m, m, m - 3}, Palette::ink().withAlpha(0.6f));
  c.fill(Outline<Circle>{Circle{m, m, m - 4}, 3}, Palette::cream().withAlpha(0.8f));
  const Polygon speaker = Polygon::fitted({{0, 0.3f}, {0.28f, 0.3f}, {0.62f, 0}, {0.62f, 1}, {0.28f, 0.7f}, {0, 0.7f}},
                                          s * 0.2f, s * 0.3f, s * 0.36f, s * 0.4f);
  c.fill(speaker, Palette::cream());
  // The waves and the red cross take the same place beside the speaker, so just one of them is
  // painted.
  if (on) {
    c.fill(Arc{s * 0.5f, m, s * 0.12f, -0.9f, 0.9f, s * 0.028f}, Palette::cream());
    c.fill(Arc{s * 0.5f, m, s * 0.22f, -0.9f, 0.9f, s * 0.028f}, Palette::cream());
  } else {
    c.fill(Capsule{s * 0.6f, s * 0.38f, s * 0.78f, s * 0.62f, s * 0.035f}, Palette::hex(0xFF5C6E));
    c.fill(Capsule{s * 0.78f, s * 0.38f, s * 0.6f, s * 0.62f, s * 0.035f}, Palette::hex(0xFF5C6E));
  }
  return c;
}

Canvas StoryPainter::captionPlate() {
  Canvas c(500, 116);
  c.fill(RoundRect{250, 60, 246, 54, 22}, Palette::ink().withAlpha(0.35f), Blend::Over, 6.0f);
  // The gold shows as a rim of 4 around the dark face. That face is slightly see-through, so a
  // little of the gold tints it.
  c.fill(RoundRect{250, 58, 244, 54, 20}, Palette::hex(0xFFC83A));
  c.fill(RoundRect{250, 58, 240, 50, 17}, Palette::hex(0x1B1F4A, 0.88f));
  return c;
}

Canvas StoryPainter::titleRibbon() {
  Canvas c(500, 150);
  const Color fold = Palette::hex(0xB8741A), face = Palette::gold();
  // The two folds are painted first so the plate lies in front of them. The right one mirrors the
  // left.
  c.fill(Polygon::fitted({{0, 0.3f}, {0.12f, 0.62f}, {0, 0.95f}, {0.2f, 0.95f}, {0.2f, 0.3f}}, 0, 10, 500, 130), fold);
  c.fill(Polygon::fitted({{1, 0.3f}, {0.88f, 0.62f}, {1, 0.95f}, {0.8f, 0.95f}, {0.8f, 0.3f}}, 0, 10, 500, 130), fold);
  c.fill(RoundRect{250, 66, 200, 52, 14}, Palette::ink());
  c.fill(RoundRect{250, 66, 196, 48, 11}, paint::Linear(Gradient(Palette::shade(face, 0.25f), face), 0, 18, 0, 114));
  c.fill(RoundRect{250, 48, 186, 10, 5}, Palette::cream().withAlpha(0.4f));
  return c;
}

Canvas StoryPainter::hintArrow() {
  Canvas c(kHintArrowWidth, kHintArrowHeight);
  const Polygon arrow = Polygon::fitted(
      {{0.3f, 0}, {0.7f, 0}, {0.7f, 0.55f}, {0.95f, 0.55f}, {0.5f, 1}, {0.05f, 0.55f}, {0.3f, 0.55f}}, 8, 6, 64, 96);
  // The outline is the arrow grown by 4. The arrow starts at 8, 6, which leaves room for it at the
  // left and top edges.
  c.fill(Offset<Polygon>{arrow, 4}, Palette::ink());
  c.fill(arrow, paint::Linear(Gradient(Palette::hex(0xFFF3A0), Palette::hex(0xFF9A1F)), 0, 6, 0, 102));
  return c;
}

Canvas StoryPainter::glowRing(int step) {
  Canvas c(kGlowRingSize, kGlowRingSize);
  // Turns the step into 0 to 1, with steps out of range held at the ends. kPulseSteps must be
  // above 1, or this divides by zero.
  const float t = static_cast<float>(std::clamp(step, 0, kPulseSteps - 1)) / static_cast<float>(kPulseSteps - 1);
  // Over the pulse the radius grows from 46 to 72 while the band widens from 10 to 18 and its
  // alpha falls from 0.85 to 0.4. The centre is fixed at 80, 80 and doesn't follow kGlowRingSize.
  const float r = 46 + 26 * t;
  c.fill(Outline<Circle>{Circle{80, 80, r}, 10 + 8 * t}, Palette::hex(0xFFE27A, 0.85f - 0.45f * t), Blend::Over, 6.0f);
  c.fill(Outline<Circle>{Circle{80, 80, r}, 4}, Palette::cream().withAlpha(0.9f - 0.5f * t));
  return c;
}

}  // namespace zibbo
