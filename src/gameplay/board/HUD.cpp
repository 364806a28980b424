/*
 * Adds each frame's time to a running clock and copies the score and pieces used from the game's
 * stats into the last-seen values when they differ.
 */
#include "gameplay/board/HUD.h"

#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameStats.h"

namespace zibbo {

HUD::HUD(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn)
    : gameManager(gameManagerIn), gameplayManager(gameplayManagerIn) {}

void HUD::UpdateHUD(float deltaTime) {
  totalTime += deltaTime;
  const GameStats& stats = gameManager->gameStats();
  if (oldScore != stats.score) oldScore = stats.score;
  if (oldZibbosUsed != stats.zibbosUsed) oldZibbosUsed = stats.zibbosUsed;
}

}  // namespace zibbo
