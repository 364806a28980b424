/*
 * Holds a fixed table of theme colours and copies one row of it into the manager's public colour
 * fields. Nothing is kept about which theme was chosen, so a switch means calling Init again,
 * which overwrites all eleven fields.
 */
#include "profile/ThemeManager.h"

#include <array>
#include <cstdint>

namespace zibbo {

namespace {

// Keeps the table as plain bytes so it can be constexpr; the conversion to Color happens only when
// a row is applied.
struct Rgba {
  std::uint8_t r, g, b, a;
  Color color() const { return Color::fromRgba8(r, g, b, a); }
};

// One row per theme, the colours in declaration order.
constexpr std::array<std::array<Rgba, 11>, 3> kThemes = {{
    // Light
    {{{255, 255, 255, 255},
      {50, 50, 50, 255},
      {50, 50, 50, 128},
      {20, 155, 207, 255},
      {255, 255, 255, 255},
      {240, 240, 240, 255},
      {50, 50, 50, 255},
      {50, 50, 50, 128},
      {20, 155, 207, 255},
      {20, 155, 207, 255},
      {50, 50, 50, 128}}},
    // Dark
    {{{24, 25, 29, 255},
      {255, 255, 255, 255},
      {108, 108, 108, 255},
      {0, 155, 207, 255},
      {255, 255, 255, 255},
      {58, 64, 71, 255},
      {255, 255, 255, 255},
      {108, 108, 108, 255},
      {0, 155, 207, 255},
      {255, 255, 255, 255},
      {108, 108, 108, 255}}},
    // ZibboRedood
    {{{255, 255, 255, 255},
      {50, 50, 50, 255},
      {50, 50, 50, 128},
      {20, 155, 207, 255},
      {255, 255, 255, 255},
      {58, 64, 71, 255},
      {50, 50, 50, 255},
      {50, 50, 50, 128},
      {0, 155, 207, 255},
      {255, 255, 255, 255},
      {50, 50, 50, 128}}},
}};

}  // namespace

void ThemeManager::Init(Theme theme) {
  const int index = static_cast<int>(theme);
  // The enum value is the row number, so the rows must stay in the order of Theme. A number cast
  // to Theme from elsewhere, such as 3 or -1, stops here before it can index past the table.
  if (index < 0 || index >= static_cast<int>(kThemes.size())) return;
  const auto& c = kThemes[static_cast<std::size_t>(index)];
  // Columns are matched by position alone: for Dark, row 1, NavBackground takes c[5], which is 58,
  // 64, 71, 255. Moving a colour in the table means moving its index here.
  MainBackground = c[0].color();
  MainText = c[1].color();
  SubText = c[2].color();
  ButtonBackground = c[3].color();
  ButtonText = c[4].color();
  NavBackground = c[5].color();
  NavMainText = c[6].color();
  NavSubText = c[7].color();
  NavButtonBackground = c[8].color();
  NavButtonText = c[9].color();
  NavButtonDisable = c[10].color();
}

}  // namespace zibbo
