/*
 * Holds the description of the next game in static fields, which the two set-up methods overwrite
 * as a whole so that nothing from an earlier game leaks into the next. Prepare loads the profile's
 * difficulty and piece set once, guarded by prepared_, and Reset clears that guard along with the
 * fields.
 */
#include "gameplay/modes/GameSetup.h"

#include "core/Services.h"
#include "core/TextFormat.h"
#include "profile/PlayerData.h"

namespace zibbo {

GameModeEnum GameSetup::gameMode = GameModeEnum::Story;
DifficultyEnum GameSetup::startDifficulty = DifficultyEnum::Easy;
DifficultyEnum GameSetup::difficulty = DifficultyEnum::Easy;
ZibboSet GameSetup::zibboSet = ZibboSet::Classic;
bool GameSetup::resume = false;
std::uint32_t GameSetup::seed = 0;
bool GameSetup::isGameOfTheday = false;
std::uint32_t GameSetup::gameOfTheDaySeed = 0;
std::uint32_t GameSetup::gameOfTheDaySeedIncrement = 0;
std::int32_t GameSetup::numOfBombsToAdd = 0;
std::int32_t GameSetup::numOfWildCardsToAdd = 0;
std::int32_t GameSetup::numOfRowbuildersToAdd = 0;
bool GameSetup::prepared_ = false;

namespace {
const ResetHooks::Registrar reset("GameSetup", [] { GameSetup::Reset(); });
}  // namespace

void GameSetup::Prepare() {
  // After the first call, later profile changes are not picked up here until Reset runs.
  if (prepared_) return;
  prepared_ = true;
  startDifficulty = difficulty = PlayerData::difficulty();
  zibboSet = PlayerData::zibboSet();
}

void GameSetup::Reset() {
  gameMode = GameModeEnum::Story;
  startDifficulty = difficulty = DifficultyEnum::Easy;
  zibboSet = ZibboSet::Classic;
  resume = false;
  seed = 0;
  isGameOfTheday = false;
  gameOfTheDaySeed = 0;
  gameOfTheDaySeedIncrement = 0;
  numOfBombsToAdd = numOfWildCardsToAdd = numOfRowbuildersToAdd = 0;
  prepared_ = false;
}

void GameSetup::SetupNewGame(GameModeEnum modeIn, DifficultyEnum diffIn, ZibboSet zibboSetIn, bool resumeIn,
                             std::int32_t bombsToAdd, std::int32_t wildcardsToAdd, std::int32_t rowBuildersToAdd) {
  // Must precede the assignments: it sets the guard, so a later Prepare, such as the one in
  // Options, cannot replace these choices with the profile's.
  Prepare();
  gameMode = modeIn;
  startDifficulty = difficulty = diffIn;
  zibboSet = zibboSetIn;
  resume = resumeIn;
  seed = 0;
  gameOfTheDaySeed = 0;
  isGameOfTheday = false;
  gameOfTheDaySeedIncrement = 0;
  numOfBombsToAdd = bombsToAdd;
  numOfWildCardsToAdd = wildcardsToAdd;
  numOfRowbuildersToAdd = rowBuildersToAdd;
}

void GameSetup::SetupNewGameOfTheDay(GameModeEnum modeIn, DifficultyEnum diffIn, ZibboSet zibboSetIn, bool resumeIn,
                                     std::uint32_t seedIn, bool isGameOfThedayIn,
                                     std::uint32_t gameOfTheDaySeedIncrementIn) {
  Prepare();
  gameMode = modeIn;
  startDifficulty = difficulty = diffIn;
  zibboSet = zibboSetIn;
  resume = resumeIn;
  // Both fields start equal, but GetGODSeedAsString reads only gameOfTheDaySeed, so the score id
  // survives when seed is cleared.
  seed = gameOfTheDaySeed = seedIn;
  isGameOfTheday = isGameOfThedayIn;
  gameOfTheDaySeedIncrement = gameOfTheDaySeedIncrementIn;
  numOfBombsToAdd = numOfWildCardsToAdd = numOfRowbuildersToAdd = 0;
}

std::string GameSetup::GetGODSeedAsString() {
  Prepare();
  std::string digits = TextFormat::integer(gameOfTheDaySeed);
  // Pads on the left: 1234 becomes "00001234". Eight digits or more stay as they are.
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return digits;
}

}  // namespace zibbo
