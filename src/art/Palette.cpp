/*
 * Builds colours as floats from packed hex values and blends between them. The named tones and the
 * piece colours go through `hex`, and `shade` is a `mix` towards a fixed light or dark.
 */
#include "art/Palette.h"

#include <algorithm>

namespace zibbo {

// 0xFFC62E becomes 1.0, 198 / 255 = 0.776 and 46 / 255 = 0.18. Bits above the lowest 24 are
// ignored.
Color Palette::hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// t is not limited here, so values outside 0..1 overshoot; `shade` limits its own amount first.
Color Palette::mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Palette::shade(Color c, float amount) {
  // The target takes c's alpha, so shading leaves opacity alone. Amounts past 1 stop at the target
  // colour.
  if (amount >= 0.0f) return mix(c, Color{1.0f, 0.98f, 0.95f, c.a}, std::min(amount, 1.0f));
  // Shadows lean towards the palette's ink rather than grey, which keeps them rich.
  const Color deep{0.10f, 0.06f, 0.20f, c.a};
  return mix(c, deep, std::min(-amount, 1.0f));
}

// The weights add up to 1, so white gives 1. Alpha plays no part.
float Palette::luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Color Palette::character(ZibboTypeEnum type) {
  switch (type) {
    case ZibboTypeEnum::ZIBBO_TYPE_SOLVI:
      return hex(0xFFC62E);  // sunflower yellow
    case ZibboTypeEnum::ZIBBO_TYPE_ORWENNA:
      return hex(0xFF7A1F);  // tangerine
    case ZibboTypeEnum::ZIBBO_TYPE_TOBB:
      return hex(0x2E9BFF);  // sky blue
    case ZibboTypeEnum::ZIBBO_TYPE_PRIKK:
      return hex(0xEE2D48);  // cherry red
    case ZibboTypeEnum::ZIBBO_TYPE_WUMO:
      return hex(0x9350F0);  // grape
    case ZibboTypeEnum::ZIBBO_TYPE_KREL:
      return hex(0xFF66C4);  // bubble-gum pink
    case ZibboTypeEnum::ZIBBO_TYPE_VERDALIE:
      return hex(0x3CC84E);  // leaf green
    case ZibboTypeEnum::ZIBBO_TYPE_DULLBONE:
      return hex(0xE8E0CC);  // bone
    case ZibboTypeEnum::ZIBBO_TYPE_ROCK:
      return hex(0x8A8796);  // slate
    case ZibboTypeEnum::ZIBBO_TYPE_WILDCARD:
      return hex(0xFFFFFF);
    case ZibboTypeEnum::ZIBBO_TYPE_JOKER:
      return hex(0xFFD23F);
    default:
      // Types without a case of their own get a plain grey rather than an error.
      return hex(0xB0B0B0);
  }
}

Color Palette::ink() { return hex(0x221A3A); }
Color Palette::night() { return hex(0x1B1F4A); }
Color Palette::cream() { return hex(0xFFFDF6); }
Color Palette::gold() { return hex(0xFFC83A); }
Color Palette::mouth() { return hex(0x6A1230); }
Color Palette::tongue() { return hex(0xFF6F87); }
// Partly transparent, so the skin below shows through.
Color Palette::blush() { return hex(0xFF5C8A, 0.35f); }
Color Palette::uiBlue() { return hex(0x149BCF); }
Color Palette::uiGreen() { return hex(0x3DBE4E); }
Color Palette::uiRed() { return hex(0xE9434B); }
Color Palette::uiGrey() { return hex(0x8C93A3); }
Color Palette::uiYellow() { return hex(0xFFC531); }
Color Palette::uiSlate() { return hex(0x3A4047); }

}  // namespace zibbo
