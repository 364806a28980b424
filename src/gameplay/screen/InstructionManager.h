#pragma once
// The how-to-play pages as a screen of their own, the scene "Instructions": leaving goes back
// to the menu scene of the player's menu mode.
#include "gameplay/screen/InstructionPages.h"

namespace zibbo {

class InstructionManager : public InstructionPages {
 public:
  void Awake() override { setUpPages(); }
  void GoToTitleMenu();

 protected:
  void leave() override { GoToTitleMenu(); }
};

}  // namespace zibbo
