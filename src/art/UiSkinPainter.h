#pragma once
// Paints the menus' skins: panels and frames, buttons in the four colours dialogs ask for
// (and the theme's blue), the two faces of a toggle, and the round close and pause buttons.
// Panels and buttons keep their corners within `kPanelBorder` / `kButtonBorder` pixels, so
// the UI can stretch their middles.
#include <string_view>

#include "art/Canvas.h"

namespace zibbo {

class UiSkinPainter {
 public:
  enum class Frame { Plain, Yellow, Grey };
  enum class Button { Green, Red, Grey, Yellow, Blue };

  static constexpr int kPanelSize = 192;
  static constexpr int kPanelBorder = 56;
  static constexpr int kButtonWidth = 240;
  static constexpr int kButtonHeight = 100;
  static constexpr int kButtonBorder = 48;

  static Canvas panel(Frame frame);
  static Canvas button(Button colour);
  static Canvas toggle(bool on);
  static Canvas closeButton();
  static Canvas pauseButton();
  // The round socket a goodie icon sits in on the goodie bar.
  static Canvas goodieSlot();

  static std::string_view name(Frame frame);
  static std::string_view name(Button colour);
};

}  // namespace zibbo
