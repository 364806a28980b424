#pragma once
// Paints the sliding menu's small pictures: the navigation bar's page icons and the settings
// gear (white, for the theme to tint), the check mark, plus and arrows, the sound and music
// switches, and the coloured ones: padlock, gift, clock, trophy, the golden heart of unlimited
// lives and a Classic piece.
#include <string_view>
#include <utility>
#include <vector>

#include "art/Canvas.h"

namespace zibbo {

class MenuIconPainter {
 public:
  static constexpr int kSize = 112;  // pixels, as the other icons

  // Every icon with the resource path it goes under.
  static std::vector<std::pair<std::string_view, Canvas (*)()>> all();

  static Canvas daily();
  static Canvas arcade();
  static Canvas home();
  static Canvas more();
  static Canvas settings();
  static Canvas check();
  static Canvas plus();
  static Canvas arrowLeft();
  static Canvas arrowRight();
  static Canvas musicOn();
  static Canvas musicOff();
  static Canvas soundOn();
  static Canvas soundOff();
  static Canvas lock();
  static Canvas gift();
  static Canvas clock();
  static Canvas trophy();
  static Canvas unlimitedLife();
  static Canvas classic();
};

}  // namespace zibbo
