#pragma once
// Paints the small pictures of the menus and the goodie bar: one icon per goodie type, the
// classic-art icons of the goodie bar, coins and lives.
#include "art/Canvas.h"
#include "core/Enums.h"

namespace zibbo {

class IconPainter {
 public:
  static constexpr int kSize = 112;  // pixels, the same as a piece frame

  static Canvas goodie(GoodieTypes type);
  static Canvas classicStone();
  static Canvas classicRowBuilder();
  static Canvas classicWildcard();
  static Canvas coin();
  static Canvas life();
};

}  // namespace zibbo
