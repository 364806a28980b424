#include "gameplay/modes/Options.h"

#include <algorithm>

#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/modes/GameSetup.h"

namespace zibbo {

// Members are initialised in declaration order and zibboSet is declared first, so the Prepare call
// in its initialiser runs before the other GameSetup fields are copied.
Options::Options(GameManagerInterface* gameManagerIn)
    : zibboSet((GameSetup::Prepare(), GameSetup::zibboSet)),
      difficulty(GameSetup::difficulty),
      inGameDifficulty(GameSetup::difficulty),
      mode(GameSetup::gameMode),
      numOfBombsToAdd(GameSetup::numOfBombsToAdd),
      numOfWildCardsToAdd(GameSetup::numOfWildCardsToAdd),
      numOfRowbuildersToAdd(GameSetup::numOfRowbuildersToAdd),
      gameManager(gameManagerIn) {}

DifficultyEnum Options::getInGameDifficulty() const {
  switch (mode) {
    case GameModeEnum::Story:
    case GameModeEnum::Tutorial:
    case GameModeEnum::StoryQuest:
      return DifficultyEnum::Easy;
    case GameModeEnum::Classic:
    case GameModeEnum::TimeAttack: {
      // The sum is 64-bit so that a large game count cannot overflow before the cap at Evil. A
      // null manager adds nothing.
      const std::int64_t raised = static_cast<std::int64_t>(toInt(inGameDifficulty)) +
                                  (gameManager ? gameManager->numGamesWithoutRestarting() : 0);
      return static_cast<DifficultyEnum>(std::min<std::int64_t>(raised, toInt(DifficultyEnum::Evil)));
    }
    default:
      return difficulty;
  }
}

}  // namespace zibbo
