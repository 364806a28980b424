/*
 * Paints the pieces of the interface skin, each on a new canvas that its method returns, with no
 * state kept between calls. The shapes are distance-field figures filled from back to front: a
 * later fill covers an earlier one, so the order of the fills is part of the drawing. Outlines
 * come from filling a slightly grown copy of a shape in ink and then the shape itself on top.
 * Frame and button kinds choose only the base colour, from which lighter and darker shades are
 * derived.
 */
#include "art/UiSkinPainter.h"

#include <array>

#include "art/Palette.h"

namespace zibbo {

namespace {
using namespace sdf;

// A value without a case of its own gets blue, which is the frame that name() calls "plain".
Color frameColour(UiSkinPainter::Frame f) {
  switch (f) {
    case UiSkinPainter::Frame::Yellow:
      return Palette::uiYellow();
    case UiSkinPainter::Frame::Grey:
      return Palette::uiGrey();
    default:
      return Palette::uiBlue();
  }
}

Color buttonColour(UiSkinPainter::Button b) {
  switch (b) {
    case UiSkinPainter::Button::Green:
      return Palette::uiGreen();
    case UiSkinPainter::Button::Red:
      return Palette::uiRed();
    case UiSkinPainter::Button::Grey:
      return Palette::uiGrey();
    case UiSkinPainter::Button::Yellow:
      return Palette::uiYellow();
    default:
      return Palette::uiBlue();
  }
}

// A raised candy surface: outline, a darker lip below, a lit face and a gloss strip.
void raised(Canvas& c, const RoundRect& face, Color base, float lip) {
  const RoundRect under{face.cx, face.cy + lip, face.hw, face.hh, face.radius};
  c.fill(Moved<RoundRect>{under, 0, 3}, Palette::ink().withAlpha(0.3f), Blend::Over, 6.0f);
  // Both ink copies go down before either fill. Were the face's outline drawn after the lip, a
  // dark line would part the two.
  c.fill(Offset<RoundRect>{under, 3.0f}, Palette::ink());
  c.fill(Offset<RoundRect>{face, 3.0f}, Palette::ink());
  c.fill(under, Palette::shade(base, -0.35f));
  c.fill(face, paint::Linear(Gradient({{0.0f, Palette::shade(base, 0.3f)}, {1.0f, Palette::shade(base, -0.08f)}}), 0,
                             face.cy - face.hh, 0, face.cy + face.hh));
  // The strip spans 0.81 to 0.29 of the half height above the face's centre, so it stays in the
  // upper half. A radius equal to its half height rounds its ends.
  const RoundRect gloss{face.cx, face.cy - face.hh * 0.55f, face.hw - face.radius * 0.5f, face.hh * 0.26f,
                        face.hh * 0.26f};
  c.fill(gloss, Palette::cream().withAlpha(0.35f));
}
}  // namespace

// The views point at string literals, so they stay valid for the whole run.
std::string_view UiSkinPainter::name(Frame frame) {
  switch (frame) {
    case Frame::Yellow:
      return "yellow";
    case Frame::Grey:
      return "grey";
    default:
      return "plain";
  }
}

std::string_view UiSkinPainter::name(Button colour) {
  switch (colour) {
    case Button::Green:
      return "green";
    case Button::Red:
      return "red";
    case Button::Grey:
      return "grey";
    case Button::Yellow:
      return "yellow";
    default:
      return "blue";
  }
}

Canvas UiSkinPainter::panel(Frame frame) {
  Canvas c(kPanelSize, kPanelSize);
  const float S = static_cast<float>(kPanelSize), m = 8.0f;
  const Color band = frameColour(frame);
  // With a margin of 8 and the centre raised by 2, the frame runs from y = 6 to S - 10, which
  // leaves more room below for the shadow.
  const RoundRect outer{S * 0.5f, S * 0.5f - 2, S * 0.5f - m, S * 0.5f - m, 40.0f};
  c.fill(Moved<RoundRect>{outer, 0, 4}, Palette::ink().withAlpha(0.35f), Blend::Over, 8.0f);
  c.fill(Offset<RoundRect>{outer, 3.0f}, Palette::ink());
  c.fill(outer, paint::Linear(
                    Gradient({{0.0f, Palette::shade(band, 0.35f)}, {0.5f, band}, {1.0f, Palette::shade(band, -0.3f)}}),
                    0, m, 0, S - m));
  // Leaves a band 16 wide at the sides and bottom and 20 at the top, where the highlight strip
  // lies between y = 11 and 17.
  const RoundRect inner{S * 0.5f, S * 0.5f, S * 0.5f - m - 16, S * 0.5f - m - 18, 26.0f};
  c.fill(Offset<RoundRect>{inner, 2.5f}, Palette::shade(band, -0.5f));
  c.fill(inner, paint::Linear(Gradient(Palette::hex(0xFFFFFF), Palette::hex(0xEEF0F7)), 0, inner.cy - inner.hh, 0,
                              inner.cy + inner.hh));
  c.fill(RoundRect{S * 0.5f, m + 6, S * 0.5f - m - 30, 3.0f, 3.0f}, Palette::cream().withAlpha(0.6f));
  return c;
}

Canvas UiSkinPainter::button(Button colour) {
  Canvas c(kButtonWidth, kButtonHeight);
  const float W = static_cast<float>(kButtonWidth), H = static_cast<float>(kButtonHeight);
  // The face covers 0.09 to 0.81 of the height. The lip and its outline reach 10 pixels lower, so
  // a changed height must still leave room for them.
  raised(c, RoundRect{W * 0.5f, H * 0.45f, W * 0.5f - 8, H * 0.36f, 32.0f}, buttonColour(colour), 7.0f);
  return c;
}

Canvas UiSkinPainter::toggle(bool on) {
  Canvas c(128, 72);
  const float W = 128, H = 72;
  const Capsule track{36, H * 0.5f, W - 36, H * 0.5f, 26};
  const Color base = on ? Palette::uiGreen() : Palette::hex(0xB9BFCC);
  c.fill(Offset<Capsule>{track, 3.0f}, Palette::ink());
  // Dark above and light below, the reverse of a raised button, so the track looks sunken.
  c.fill(track, paint::Linear(Gradient(Palette::shade(base, -0.3f), Palette::shade(base, 0.15f)), 0, H * 0.5f - 26, 0,
                              H * 0.5f + 26));
  // The knob sits on the centre of one of the track's round ends, x = 92 when on and 36 when off.
  // Its radius of 22 in a track of 26 leaves an even rim of 4.
  const float kx = on ? W - 36 : 36;
  const Circle knob{kx, H * 0.5f, 22};
  c.fill(Moved<Circle>{knob, 0, 3}, Palette::ink().withAlpha(0.35f), Blend::Over, 4.0f);
  c.fill(Offset<Circle>{knob, 2.5f}, Palette::ink());
  c.fill(knob, paint::Radial(Gradient(Palette::cream(), Palette::hex(0xD6DAE6)), kx - 6, H * 0.5f - 8, 26));
  // On shows a tick, off a ring: the state reads without its colour.
  if (on)
    for (const auto& [ax, ay, bx, by] : {std::array<float, 4>{kx - 9, 36, kx - 3, 43}, {kx - 3, 43, kx + 9, 29}})
      c.fill(Capsule{ax, ay, bx, by, 3.2f}, Palette::uiGreen());
  else
    c.fill(Outline<Circle>{Circle{kx, H * 0.5f, 8}, 4.0f}, Palette::hex(0x8C93A3));
  return c;
}

Canvas UiSkinPainter::closeButton() {
  Canvas c(84, 84);
  const Circle ball{42, 40, 32};
  c.fill(Moved<Circle>{ball, 0, 4}, Palette::ink().withAlpha(0.35f), Blend::Over, 5.0f);
  c.fill(Offset<Circle>{ball, 3.0f}, Palette::ink());
  c.fill(ball, paint::Radial(Gradient(Palette::shade(Palette::uiRed(), 0.4f), Palette::shade(Palette::uiRed(), -0.25f)),
                             34, 30, 40));
  // The strokes cross at (42, 40), the ball's centre. Joined into one shape, they are filled once,
  // with no second blend where they overlap.
  c.fill(Capsule{30, 28, 54, 52, 5} | Capsule{54, 28, 30, 52, 5}, Palette::cream());
  return c;
}

Canvas UiSkinPainter::pauseButton() {
  Canvas c(84, 84);
  const Circle ball{42, 40, 32};
  c.fill(Moved<Circle>{ball, 0, 4}, Palette::ink().withAlpha(0.35f), Blend::Over, 5.0f);
  c.fill(Offset<Circle>{ball, 3.0f}, Palette::ink());
  c.fill(ball,
         paint::Radial(Gradient(Palette::shade(Palette::uiBlue(), 0.4f), Palette::shade(Palette::uiBlue(), -0.25f)), 34,
                       30, 40));
  // The bars cover x = 28 to 38 and 46 to 56, a gap of 8 centred on the ball.
  c.fill(RoundRect{33, 40, 5, 14, 3} | RoundRect{51, 40, 5, 14, 3}, Palette::cream());
  return c;
}

Canvas UiSkinPainter::goodieSlot() {
  Canvas c(120, 120);
  const Circle socket{60, 60, 52};
  c.fill(Offset<Circle>{socket, 3.0f}, Palette::ink());
  // The gradient's centre lies 14 below the socket's, so the lighter colour gathers low down and
  // the slot looks hollow.
  c.fill(socket, paint::Radial(Gradient(Palette::hex(0x6A5CC0), Palette::hex(0x2A2260)), 60, 74, 60));
  c.fill(Outline<Circle>{Circle{60, 60, 48}, 3.0f}, Palette::cream().withAlpha(0.25f));
  return c;
}

}  // namespace zibbo
