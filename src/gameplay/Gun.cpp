#include "gameplay/Gun.h"

#include <algorithm>

#include "gameplay/GameManagerInterface.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Options.h"
#include "gameplay/ZibboBoard.h"

namespace zibbo {

float Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION = -0.03f;
float Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION = -3.47f;

Gun::Gun(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn)
    : gameManager(gameManagerIn), gameplayManager(gameplayManagerIn), zibboBoard(gameplayManagerIn->zibboBoard.get()) {
  if (gameManager->continuingFromSavedGame()) energyAmount = energyTarget = gameplayManager->savedEnergy;
}

// The launcher's pieces and goodie bar are loaded with the launcher's own rules.
void Gun::init() {}

// Drawn with the launcher's own rules.
void Gun::draw() {}

ZibboTypeEnum Gun::getValidNewZibboType() {
  SeededRand& rand = gameplayManager->zibboRand;
  auto type = static_cast<ZibboTypeEnum>(rand.nextIntRange(1.0f, 7.0f));
  if (zibboBoard->checkOnlyDullbonesOrMagicZibbos() || !zibboBoard->getAnyTypePresent())
    return static_cast<ZibboTypeEnum>(rand.nextIntRange(1.0f, 7.0f));
  for (int draws = 1; draws < 1000 && !zibboBoard->getIsTypePresent(type); ++draws)
    type = static_cast<ZibboTypeEnum>(rand.nextIntRange(1.0f, 7.0f));
  return type;
}

void Gun::decrementEnergyPercent(float decrease) {
  if (gameManager->options().mode == GameModeEnum::TimeAttack) return;
  // The Story and story-quest scaling of the relief arrives with the launcher's mode rules.
  const float multiplier = 1.0f;
  energyTarget = std::max(0.0f, energyTarget - multiplier * decrease);
}

}  // namespace zibbo
