#pragma once
// The launcher of one playfield: the piece about to be fired and the next one on the deck,
// the firing path of the current shot and the danger bar.
#include <array>
#include <cstdint>

#include "core/Enums.h"
#include "engine/Handle.h"

namespace zibbo {

class GameManagerInterface;
class GameplayManager;
class Zibbo;
class ZibboBoard;

class Gun {
 public:
  static constexpr std::int32_t DECK_TO_GUN_FRAMES = 6;
  static constexpr std::int32_t MAX_PATH_POINTS = 40;

  // Where the piece about to be fired sits.
  static float ZIBBO_NEXT_TO_FIRE_X_POSITION;
  static float ZIBBO_NEXT_TO_FIRE_Y_POSITION;

  Gun(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn);

  // Loads the launcher for the round.
  void init();
  void draw();

  // A random ordinary type still on the board, or any ordinary type when the board holds
  // nothing that can be matched.
  ZibboTypeEnum getValidNewZibboType();
  // Relief of the danger bar when pieces are released; nothing in Time Attack.
  void decrementEnergyPercent(float decrease);

  Ref<Zibbo> zibboNextToFire;
  Ref<Zibbo> zibboOnDeck;
  float ZIBBO_ON_DECK_X_POSITION = -2.5f;
  float ZIBBO_ON_DECK_Y_POSITION = -3.5f;
  std::int32_t deckToGunFrameCounter = 0;

  float energyAmount = 0;
  float energyTarget = 0;
  std::int32_t numBanksLastFired = 0;

  // The current shot's corners, the horizontal direction to take at each, the corner reached
  // and the last corner's index, and the destination cell.
  std::array<float, MAX_PATH_POINTS> targetx{};
  std::array<float, MAX_PATH_POINTS> targety{};
  std::array<float, MAX_PATH_POINTS> targetdx{};
  std::int32_t targetstep = 0;
  std::int32_t maxsteps = 0;
  std::int32_t stopx = 0;
  std::int32_t stopy = 0;

  GameManagerInterface* gameManager;
  GameplayManager* gameplayManager;
  ZibboBoard* zibboBoard;
};

}  // namespace zibbo
