#pragma once
// The play screen's copy of the game set-up, and the rule that turns mode and progress into
// the difficulty the rules play at.
#include <cstdint>

#include "core/Enums.h"

namespace zibbo {

class GameManagerInterface;

class Options {
 public:
  explicit Options(GameManagerInterface* gameManagerIn);

  DifficultyEnum getInGameDifficulty() const;

  ZibboSet zibboSet;
  DifficultyEnum difficulty;
  // Raised by each won round.
  DifficultyEnum inGameDifficulty;
  GameModeEnum mode;
  GameTypeEnum gameType = GameTypeEnum::GAME_TYPE_SINGLEPLAYER;
  std::int32_t numOfBombsToAdd;
  std::int32_t numOfWildCardsToAdd;
  std::int32_t numOfRowbuildersToAdd;
  GameManagerInterface* gameManager;
};

}  // namespace zibbo
