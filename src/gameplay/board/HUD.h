#pragma once
// Per-playfield tracker of the score and pieces used; it draws nothing, the play screen writes
// the visible texts.
#include <cstdint>

#include "engine/Vec.h"

namespace zibbo {

class GameManagerInterface;
class GameplayManager;

class HUD {
 public:
  static constexpr float TIME_UNTIL_BOTTOM_BAR_DISAPPEARS = 10000.0f;

  HUD(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn);

  void UpdateHUD(float deltaTime);
  void showBottomHUDAgain() { totalTime = 0; }
  void resize(Rect /*playfield*/) {}

  std::int32_t oldZibbosUsed = -1;
  std::int32_t oldScore = -1;
  float totalTime = 0;
  GameManagerInterface* gameManager;
  GameplayManager* gameplayManager;
};

}  // namespace zibbo
