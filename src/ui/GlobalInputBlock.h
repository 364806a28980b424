#pragma once
// The 2D toolkit's one global input block: while it is on, the toolkit's controls (sprite
// buttons, toggles, sliders) ignore the pointer. Menus switch it on while they slide, while a
// scene loads and while the privacy opt-in is open; the retained-mode UI keeps working.
namespace zibbo {

class GlobalInputBlock {
 public:
  static void setBlocked(bool blocked);
  static bool blocked();
};

}  // namespace zibbo
