#pragma once
// Gives the UI kit's skins the game's painted art: panels, buttons, the switch, the round
// buttons and the goodie socket, each with the border its corners keep.
namespace zibbo {

class UiArtSkins {
 public:
  static void define();
};

}  // namespace zibbo
