/*
 * Draws a face over whatever the canvas already holds, turning a mood into a row of features and
 * the features into filled shapes. A short-lived drawer object holds the canvas, the face and the
 * values derived from the style, and its methods read these instead of passing them around. Most
 * lengths are fractions of the head radius, so a face looks alike at different sizes. Features are
 * layered from blush to extras, and within an eye the order is ball, pupil, lid and outline.
 */
#include "art/FacePainter.h"

#include <array>
#include <numbers>

#include "art/Palette.h"

namespace zibbo {

namespace {

using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;
// Angles turn clockwise on screen because y runs down: an arc from 40 to 140 degrees is the
// underside of a circle, one from 200 to 340 its top.
constexpr float deg(float d) { return d * kPi / 180.0f; }

enum class Eyes { Open, Happy, Closed, Star, Wide, Heavy };
enum class Lid { None, Angry, Sad, Heavy };
enum class Brows { None, Angry, Worried, Raised };
enum class Mouth { Smile, Grin, Gritted, Frown, SmallO, BigO, Wavy, Snore };
enum class Extra { None, Tear, Sweat, Sleep };

// The mood table fills these fields by position, so a new or moved field means changing each row.
struct Look {
  Eyes eyes;
  float lookX, lookY;  // where the pupils point, in head radii
  Lid lid;
  Brows brows;
  Mouth mouth;
  Extra extra;
  bool blush;
};

// One row per mood, in the order of the mood values.
constexpr std::array<Look, 9> kLooks{{
    {Eyes::Open, 0.0f, 0.02f, Lid::None, Brows::None, Mouth::Smile, Extra::None, true},        // neutral
    {Eyes::Happy, 0.0f, 0.0f, Lid::None, Brows::None, Mouth::Grin, Extra::None, true},         // happy
    {Eyes::Open, 0.0f, 0.03f, Lid::Angry, Brows::Angry, Mouth::Gritted, Extra::None, false},   // angry
    {Eyes::Open, 0.02f, -0.05f, Lid::None, Brows::Worried, Mouth::Wavy, Extra::Sweat, false},  // worried
    {Eyes::Open, 0.0f, 0.06f, Lid::Sad, Brows::Worried, Mouth::Frown, Extra::Tear, false},     // sad
    {Eyes::Star, 0.0f, 0.0f, Lid::None, Brows::None, Mouth::Grin, Extra::None, true},          // special
    {Eyes::Closed, 0.0f, 0.0f, Lid::None, Brows::None, Mouth::Snore, Extra::Sleep, false},     // asleep
    {Eyes::Wide, 0.0f, 0.0f, Lid::None, Brows::Raised, Mouth::BigO, Extra::Sweat, false},      // vise alert
    {Eyes::Heavy, 0.0f, 0.04f, Lid::Heavy, Brows::None, Mouth::Wavy, Extra::Sweat, false},     // dying
}};

// Keeps references to the canvas and the face, not copies, so it must not outlive either of them.
class FaceDrawer {
 public:
  FaceDrawer(Canvas& c, const FacePainter::Face& f) : c_(c), f_(f), R(f.radius) {
    // Two flags cover three looks: when neither is set, the shaded style is drawn, with its larger
    // eyes and lashes.
    flat_ = f.style == FaceStyle::Flat;
    bone_ = f.style == FaceStyle::Bone;
    ink_ = bone_ ? Palette::hex(0x2B2233) : (flat_ ? Palette::ink() : Palette::shade(Palette::ink(), 0.08f));
    // The base thickness for ink lines. Strokes take half of it as their radius, and outlines use
    // fractions of it.
    line_ = R * (flat_ ? 0.065f : 0.05f);
  }

  void draw() {
    const auto mood = static_cast<std::size_t>(f_.mood);
    // A mood outside the table falls back to the neutral row. A negative value would turn into a
    // huge unsigned one, so the single comparison covers it too.
    const Look& look = kLooks[mood < kLooks.size() ? mood : 0];
    // Blush comes first so that the eyes and mouth lie over it.
    if (look.blush && !bone_) blush();
    for (int side : {-1, 1}) eye(look, side);
    if (look.brows != Brows::None)
      for (int side : {-1, 1}) brow(look.brows, side);
    if (bone_) nose();
    mouth(look);
    if (f_.extras) extra(look.extra);
  }

 private:
  // Side is -1 for the left of the picture and 1 for the right. A bone face has its eyes slightly
  // further apart and higher.
  float ex(int side) const { return f_.cx + static_cast<float>(side) * R * (bone_ ? 0.36f : 0.32f); }
  float ey() const { return f_.cy - R * (bone_ ? 0.08f : 0.04f); }

  void blush() {
    for (int side : {-1, 1})
      c_.fill(Ellipse{f_.cx + static_cast<float>(side) * R * 0.6f, f_.cy + R * 0.2f, R * 0.13f, R * 0.075f},
              Palette::blush(), Blend::Over, flat_ ? 1.0f : R * 0.06f);
  }

  void eye(const Look& look, int side) {
    const float x = ex(side), y = ey();
    // A blink overrides the mood's own eyes, including the star and closed ones, and skips the
    // lid.
    if (f_.blinking) return shutEye(x, y);
    switch (look.eyes) {
      case Eyes::Happy:
        // The top of a circle, which gives the raised curve of a laughing eye; the closed eye
        // below uses the underside.
        c_.fill(Arc{x, y + R * 0.07f, R * 0.13f, deg(200), deg(340), line_ * 0.5f}, ink_);
        return;
      case Eyes::Closed:
        c_.fill(Arc{x, y - R * 0.05f, R * 0.13f, deg(25), deg(155), line_ * 0.5f}, ink_);
        return;
      case Eyes::Star: {
        const Polygon star = Polygon::star(x, y, R * 0.2f, R * 0.09f, 5, -kPi / 2);
        c_.fill(star,
                paint::Linear(Gradient(Palette::shade(Palette::gold(), 0.5f), Palette::shade(Palette::gold(), -0.15f)),
                              x, y - R * 0.2f, x, y + R * 0.2f));
        c_.fill(Outline<Polygon>{star, line_ * 0.7f}, ink_);
        c_.fill(Circle{x - R * 0.05f, y - R * 0.05f, R * 0.035f}, Palette::cream());
        return;
      }
      // Open, Wide and Heavy go on below, because they have a gaze and may have a lid.
      default:
        break;
    }
    const bool wide = look.eyes == Eyes::Wide;
    float lookX = look.lookX, lookY = look.lookY;
    // The pupils point apart, the left one further left and the right one further right. This
    // replaces lookX from the table, while lookY still applies.
    if (look.eyes == Eyes::Heavy) lookX = side < 0 ? -0.05f : 0.05f;  // dazed, each eye its own way
    if (bone_) return socket(x, y, wide, lookX, lookY, look.lid, side);
    // A flat eye is one solid oval without a white, so the gaze moves the whole oval by half the
    // given amount. Wide eyes need a white to look startled and take the longer path even in the
    // flat style.
    if (flat_ && !wide) {
      const Ellipse e{x + lookX * R * 0.5f, y + lookY * R * 0.5f, R * 0.125f, R * 0.17f};
      c_.fill(e, ink_);
      c_.fill(Circle{e.cx - R * 0.035f, e.cy - R * 0.06f, R * 0.045f}, Palette::cream());
      c_.fill(Circle{e.cx + R * 0.035f, e.cy + R * 0.055f, R * 0.02f}, Palette::cream().withAlpha(0.85f));
      lid(look.lid, e, side);
      return;
    }
    // The face's eye scale applies from here on only; flat ovals, sockets and shut eyes ignore it.
    const float k = f_.eyeScale;
    const Ellipse sclera{x, y, R * k * (wide ? 0.22f : 0.195f), R * k * (wide ? 0.26f : 0.235f)};
    c_.fill(sclera, paint::Linear(Gradient({{0.0f, Palette::mix(Palette::cream(), Palette::hex(0x9AA3D6), 0.45f)},
                                            {0.4f, Palette::cream()},
                                            {1.0f, Palette::cream()}}),
                                  x, y - sclera.ry, x, y + sclera.ry));
    // At rest the pupil sits a little below the eye's centre, and the mood's gaze is added to
    // that.
    const float ix = x + lookX * R, iy = y + R * 0.035f * k + lookY * R;
    if (wide) {
      c_.fill(Circle{ix, iy, R * 0.05f} & sclera, ink_);
    } else {
      const Color iris = Palette::shade(f_.body, -0.35f);
      // The intersection with the white keeps the iris from spilling past the eye when the gaze or
      // scale pushes it outwards.
      c_.fill(Circle{ix, iy, R * 0.125f * k} & sclera,
              paint::Radial(Gradient(Palette::shade(iris, 0.25f), Palette::shade(iris, -0.45f)), ix, iy + R * 0.03f * k,
                            R * 0.13f * k));
      c_.fill(Circle{ix, iy, R * 0.07f * k} & sclera, ink_);
      c_.fill(Circle{ix - R * 0.045f * k, iy - R * 0.05f * k, R * 0.04f * k}, Palette::cream());
      c_.fill(Circle{ix + R * 0.04f * k, iy + R * 0.045f * k, R * 0.02f * k}, Palette::cream().withAlpha(0.8f));
    }
    // The lid has to cover the pupil, yet the outline must come after it, or the skin would hide
    // the eye's upper edge.
    lid(look.lid, sclera, side);
    c_.fill(Outline<Ellipse>{sclera, line_ * 0.8f}, ink_);
  }

  // The bone style's eye: a dark hollow with a small light in place of a pupil. The light is drawn
  // twice, a wide faint halo and then the bright core, and the lid last so that it can cover both.
  void socket(float x, float y, bool wide, float lookX, float lookY, Lid lidKind, int side) {
    const Ellipse hole{x, y, R * (wide ? 0.25f : 0.22f), R * (wide ? 0.26f : 0.2f)};
    c_.fill(hole, paint::Radial(Gradient(Palette::hex(0x4A3550), Palette::hex(0x1E1526)), x, y + R * 0.06f, R * 0.25f));
    const float px = x + lookX * R, py = y + lookY * R + R * 0.02f;
    const float pr = R * (wide ? 0.05f : 0.075f);
    c_.fill(Circle{px, py, pr * 2.2f}, Palette::hex(0x7FF0FF, 0.35f), Blend::Over, R * 0.08f);
    c_.fill(Circle{px, py, pr}, Palette::hex(0xCFFBFF));
    lid(lidKind, hole, side);
  }

  void shutEye(float x, float y) {
    // A bone face keeps its dark hollow when shut, and the light narrows to a slit.
    if (bone_) {
      c_.fill(Ellipse{x, y, R * 0.22f, R * 0.2f}, Palette::hex(0x2B1E33, 0.9f));
      c_.fill(Capsule{x - R * 0.12f, y + R * 0.02f, x + R * 0.12f, y + R * 0.02f, R * 0.03f}, Palette::hex(0xCFFBFF));
      return;
    }
    // The arc's centre lies above the eye, so its lowest point is 0.04 R below the eye's centre.
    // Its ends fall at about 0.115 R to either side, which is where the lashes start; change them
    // together.
    c_.fill(Arc{x, y - R * 0.16f, R * 0.2f, deg(55), deg(125), line_ * 0.5f}, ink_);
    if (!flat_)  // lashes at the outer corners
      for (int side : {-1, 1})
        c_.fill(Capsule{x + static_cast<float>(side) * R * 0.115f, y + R * 0.005f,
                        x + static_cast<float>(side) * R * 0.17f, y - R * 0.035f, line_ * 0.35f},
                ink_);
  }

  // Covers the top of an eye along a slanted line: anger, sadness, exhaustion.
  void lid(Lid kind, const Ellipse& eye, int side) {
    // Squint counts only when the mood has no lid of its own. It lowers a level edge across the
    // eye: 0.25 puts it half the eye's half-height above the centre, 0.5 at the centre and 1 at
    // the bottom.
    if (kind == Lid::None && f_.squint > 0) {
      const float y = eye.cy + (-1.0f + 2.0f * f_.squint) * eye.ry;
      lidAlong({eye.cx - eye.rx * 1.25f, y}, {eye.cx + eye.rx * 1.25f, y}, eye);
      return;
    }
    if (kind == Lid::None) return;
    const auto s = static_cast<float>(side);
    // The edge runs a quarter beyond the eye on both sides, so that a slanted line still crosses
    // it fully.
    const float w = eye.rx * 1.25f;
    // Heights of the lid's two ends, in half-heights of the eye: -1 is the top and 0 the centre.
    // Anger puts the low end by the nose, sadness puts it on the outside.
    float outerY = 0, innerY = 0;
    switch (kind) {
      case Lid::Angry:
        outerY = -0.75f;
        innerY = -0.05f;
        break;
      case Lid::Sad:
        outerY = -0.05f;
        innerY = -0.75f;
        break;
      // Heavy: a level lid just above the centre, which hides nearly the upper half.
      default:
        outerY = innerY = -0.1f;
        break;
    }
    // Multiplying by the side mirrors the line, so the outer end is the one away from the nose on
    // either eye.
    lidAlong({eye.cx + s * w, eye.cy + outerY * eye.ry}, {eye.cx - s * w, eye.cy + innerY * eye.ry}, eye);
  }

  void lidAlong(Vec2 outer, Vec2 inner, const Ellipse& eye) {
    // A normal to the lid's edge. Outer and inner swap places between the eyes, which would turn
    // it over, so it is flipped to point down. The half-plane then keeps the part above the line
    // for both.
    float nx = -(inner.y - outer.y), ny = inner.x - outer.x;
    if (ny < 0) nx = -nx, ny = -ny;
    const float n = len(nx, ny);
    const HalfPlane above{outer.x, outer.y, nx / n, ny / n};
    const Color skin = bone_ ? f_.body : Palette::shade(f_.body, flat_ ? -0.12f : -0.08f);
    // Skin covers slightly more than the eye, so no rim of it shows above the lid.
    c_.fill(Offset<Ellipse>{eye, line_ * 0.6f} & above, skin);
    // The lid's edge is cut off at the eye's border, though the line itself is longer.
    c_.fill(Capsule{outer.x, outer.y, inner.x, inner.y, line_ * 0.5f} & Offset<Ellipse>{eye, line_ * 0.5f}, ink_);
  }

  void brow(Brows kind, int side) {
    // The side mirrors the brow: the first end of each stroke is the outer one. Angry brows drop
    // towards the nose and worried ones rise towards it.
    const auto s = static_cast<float>(side);
    const float x = ex(side), y = ey();
    const Color c = flat_ || bone_ ? ink_ : Palette::shade(f_.body, -0.6f);
    const float r = R * (flat_ ? 0.05f : 0.042f);
    switch (kind) {
      case Brows::Angry:
        c_.fill(Capsule{x + s * R * 0.2f, y - R * 0.4f, x - s * R * 0.13f, y - R * 0.25f, r}, c);
        break;
      case Brows::Worried:
        c_.fill(Capsule{x + s * R * 0.2f, y - R * 0.3f, x - s * R * 0.12f, y - R * 0.42f, r}, c);
        break;
      case Brows::Raised:
        c_.fill(Arc{x, y - R * 0.1f, R * 0.27f, deg(235), deg(305), r}, c);
        break;
      case Brows::None:
        break;
    }
  }

  void nose() {
    const float y = f_.cy + R * 0.2f;
    c_.fill(Polygon{{{f_.cx, y - R * 0.07f}, {f_.cx + R * 0.07f, y + R * 0.06f}, {f_.cx - R * 0.07f, y + R * 0.06f}}},
            Palette::hex(0x3A2A40));
  }

  void mouth(const Look& look) {
    const float mx = f_.cx, my = f_.cy + R * (bone_ ? 0.46f : 0.36f);
    // Half a line's thickness, used as the radius of the stroked mouths.
    const float hw = line_ * 0.5f;
    switch (look.mouth) {
      case Mouth::Smile:
        // A bone face has no lips to curve, so smile and frown both become the row of teeth.
        if (bone_) return teeth(mx, my);
        c_.fill(Arc{mx, my - R * 0.13f, R * 0.17f, deg(40), deg(140), hw}, ink_);
        return;
      case Mouth::Frown:
        if (bone_) return teeth(mx, my);
        c_.fill(Arc{mx, my + R * 0.15f, R * 0.15f, deg(222), deg(318), hw}, ink_);
        return;
      case Mouth::Gritted:
        return teeth(mx, my);
      case Mouth::Grin: {
        const float top = my - R * 0.07f;
        // The lower half of an ellipse: the half-plane's normal points up, so what lies below the
        // flat top edge is kept.
        const auto shape = Ellipse{mx, top, R * 0.24f, R * 0.23f} & HalfPlane{mx, top, 0.0f, -1.0f};
        openMouth(shape, mx + R * 0.05f, top + R * 0.21f, R * 0.12f);
        // A strip of upper teeth, cut to the mouth's shape so its ends follow the curve.
        if (!bone_)
          c_.fill(RoundRect{mx, top + R * 0.025f, R * 0.15f, R * 0.025f, R * 0.02f} & shape, Palette::cream());
        c_.fill(Outline<decltype(shape)>{shape, line_}, ink_);
        return;
      }
      case Mouth::SmallO:
      case Mouth::Snore: {
        // The sleeper's mouth is the small round one at 80% of its size.
        const float k = look.mouth == Mouth::Snore ? 0.8f : 1.0f;
        const Ellipse o{mx, my + R * 0.02f, R * 0.07f * k, R * 0.085f * k};
        openMouth(o, mx, my + R * 0.1f, R * 0.05f);
        c_.fill(Outline<Ellipse>{o, line_ * 0.9f}, ink_);
        return;
      }
      case Mouth::BigO: {
        const Ellipse o{mx, my + R * 0.05f, R * 0.13f, R * 0.16f};
        openMouth(o, mx, my + R * 0.2f, R * 0.09f);
        c_.fill(Outline<Ellipse>{o, line_}, ink_);
        return;
      }
      case Mouth::Wavy: {
        const float a = R * 0.045f;
        Vec2 prev{mx - R * 0.2f, my};
        for (int i = 1; i <= 4; ++i) {
          // Odd points go down and even ones up. Four pieces of 0.1 R run from 0.2 R left of the
          // centre to 0.2 R right of it.
          const Vec2 next{mx - R * 0.2f + R * 0.1f * static_cast<float>(i), my + (i % 2 == 1 ? a : -a) * 0.9f};
          c_.fill(Capsule{prev.x, prev.y, next.x, next.y, hw}, ink_);
          prev = next;
        }
        // The tongue is tied to the heavy eyes, which only the dying row uses, so the other wavy
        // mouths stay closed.
        if (look.eyes == Eyes::Heavy) {  // tongue out
          const Ellipse t{mx + R * 0.08f, my + R * 0.1f, R * 0.07f, R * 0.09f};
          c_.fill(t & HalfPlane{0, my + R * 0.02f, 0, -1}, Palette::tongue());
          // Cutting the outline at the top leaves the tongue open there, so it seems to hang out
          // of the mouth.
          c_.fill(Outline<Ellipse>{t, line_ * 0.7f} & HalfPlane{0, my + R * 0.03f, 0, -1}, ink_);
        }
        return;
      }
    }
  }

  template <class S>
  void openMouth(const S& shape, float tx, float ty, float tr) {
    // tx, ty and tr place the tongue, and the dark gradient ends at its centre. Callers draw the
    // outline afterwards, since these fills would cover its inner half.
    c_.fill(shape,
            paint::Linear(Gradient(Palette::shade(Palette::mouth(), -0.3f), Palette::mouth()), 0, ty - tr * 3, 0, ty));
    // Only the part of the tongue's circle inside the mouth is painted, so it can be placed low
    // and show as a mound.
    c_.fill(Circle{tx, ty, tr} & shape, Palette::tongue());
  }

  void teeth(float mx, float my) {
    const RoundRect band{mx, my, R * 0.21f, R * 0.08f, R * 0.06f};
    c_.fill(band, Palette::cream());
    // One line across and three down split the band into two rows of four teeth.
    c_.fill(Capsule{mx - R * 0.19f, my, mx + R * 0.19f, my, line_ * 0.3f}, ink_);
    for (int i = -1; i <= 1; ++i)
      c_.fill(Capsule{mx + R * 0.075f * static_cast<float>(i), my - R * 0.07f, mx + R * 0.075f * static_cast<float>(i),
                      my + R * 0.07f, line_ * 0.28f},
              ink_);
    c_.fill(Outline<RoundRect>{band, line_ * 0.85f}, ink_);
  }

  void drop(float x, float y, float r) {
    // A circle blended with a triangle whose tip stands 2.3 radii above the centre; the smoothing
    // rounds the joint into a teardrop.
    const auto shape = SmoothUnion<Circle, Polygon>{
        Circle{x, y, r}, Polygon{{{x, y - r * 2.3f}, {x + r * 0.8f, y - r * 0.3f}, {x - r * 0.8f, y - r * 0.3f}}},
        r * 0.6f};
    c_.fill(shape, paint::Linear(Gradient(Palette::hex(0xCFF3FF), Palette::hex(0x4FB6F5)), x, y - r * 2, x, y + r));
    c_.fill(Circle{x - r * 0.35f, y - r * 0.2f, r * 0.28f}, Palette::cream().withAlpha(0.9f));
    c_.fill(Outline<decltype(shape)>{shape, flat_ ? line_ * 0.7f : line_ * 0.45f},
            flat_ ? ink_ : Palette::hex(0x2A6FB0, 0.8f));
  }

  void extra(Extra kind) {
    switch (kind) {
      case Extra::Tear:
        // One tear, under the left eye only. It is placed from the eye, so it follows the wider
        // spacing of a bone face.
        drop(ex(-1) - R * 0.12f, ey() + R * 0.34f, R * 0.065f);
        break;
      case Extra::Sweat:
        drop(f_.cx + R * 0.66f, f_.cy - R * 0.34f, R * 0.085f);
        break;
      case Extra::Sleep: {
        // Draws one letter z with its top left corner at x, y. The points trace the outline in a
        // unit square, which is then stretched to the size.
        const auto z = [&](float x, float y, float size) {
          const Polygon p = Polygon::fitted({{0, 0},
                                             {1, 0},
                                             {1, 0.22f},
                                             {0.4f, 0.78f},
                                             {1, 0.78f},
                                             {1, 1},
                                             {0, 1},
                                             {0, 0.78f},
                                             {0.6f, 0.22f},
                                             {0, 0.22f}},
                                            x, y, size, size);
          c_.fill(Offset<Polygon>{p, line_ * 0.55f}, ink_);
          c_.fill(p, Palette::cream());
        };
        z(f_.cx + R * 0.5f, f_.cy - R * 0.82f, R * 0.26f);
        // The second letter is smaller, lower and further to the right.
        z(f_.cx + R * 0.82f, f_.cy - R * 0.5f, R * 0.17f);
        break;
      }
      case Extra::None:
        break;
    }
  }

  Canvas& c_;
  // Belongs to the caller of paint; the drawer reads it throughout the drawing and does not change
  // it.
  const FacePainter::Face& f_;
  float R;
  bool flat_ = false, bone_ = false;
  Color ink_;
  float line_;
};

}  // namespace

// The drawer lives only for this statement, so the references it holds stay valid for as long as
// it needs them.
void FacePainter::paint(Canvas& canvas, const Face& face) { FaceDrawer(canvas, face).draw(); }

}  // namespace zibbo
