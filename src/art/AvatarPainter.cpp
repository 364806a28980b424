#include "art/AvatarPainter.h"

#include <array>

#include "art/Palette.h"
#include "art/PiecePainter.h"

namespace zibbo {

namespace {

using namespace sdf;
using T = ZibboTypeEnum;

struct Look {
  T character;
  std::uint32_t background;
  int frame;  // of the character's animation: its mood
};
// Each face on a colour that sets it off; the frames are neutral, happy and special.
constexpr std::array<Look, AvatarPainter::kCount> kLooks{{
    {T::ZIBBO_TYPE_TOBB, 0x8FC9F2, 2},
    {T::ZIBBO_TYPE_SOLVI, 0xFFD98A, 2},
    {T::ZIBBO_TYPE_ORWENNA, 0xF7B3C8, 11},
    {T::ZIBBO_TYPE_PRIKK, 0xB9E3A8, 0},
    {T::ZIBBO_TYPE_WUMO, 0xFFC29A, 2},
    {T::ZIBBO_TYPE_KREL, 0xC9B8F0, 11},
}};

}  // namespace

Canvas AvatarPainter::paint(int index) {
  const Look& look = kLooks[static_cast<std::size_t>(((index % kCount) + kCount) % kCount)];
  constexpr float c = kSize * 0.5f;
  Canvas out(kSize, kSize);
  const Color back = Palette::hex(look.background);
  out.fill(Circle{c, c, c - 1.0f}, paint::Radial(Gradient(Palette::shade(back, 0.35f), Palette::shade(back, -0.18f)),
                                                 c * 0.8f, c * 0.6f, c * 1.2f));
  const PiecePainter painter(ZibboSet::New);
  Canvas piece = painter.body(look.character);
  painter.face(piece, look.character, look.frame);
  // The character sits low in the badge, cut off by its rim like a portrait.
  const Circle badge{c, c, c - 1.0f};
  out.draw(piece, (kSize - PiecePainter::kCell) / 2, kSize - PiecePainter::kCell + 10);
  out.fill(Subtract<Circle, Circle>{Circle{c, c, kSize * 1.0f}, badge}, Color{0, 0, 0, 1}, Blend::Erase);
  out.fill(Outline<Circle>{Circle{c, c, c - 3.5f}, 3.0f}, Palette::cream().withAlpha(0.9f));
  return out;
}

}  // namespace zibbo
