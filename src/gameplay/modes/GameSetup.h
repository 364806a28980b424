#pragma once
// The hand-off from the menus to the play screen: what the next game is. A menu fills it just
// before it loads the play scene; the play screen reads it when it starts and at each round.
#include <cstdint>
#include <string>

#include "core/Enums.h"

namespace zibbo {

class GameSetup {
 public:
  static GameModeEnum gameMode;
  static DifficultyEnum startDifficulty;
  static DifficultyEnum difficulty;
  static ZibboSet zibboSet;
  static bool resume;
  // The next round's board seed, used once; 0 for none.
  static std::uint32_t seed;
  static bool isGameOfTheday;
  // The daily game's Eastern date id "yyyyMMdd" as a number.
  static std::uint32_t gameOfTheDaySeed;
  static std::uint32_t gameOfTheDaySeedIncrement;
  static std::int32_t numOfBombsToAdd;
  static std::int32_t numOfWildCardsToAdd;
  static std::int32_t numOfRowbuildersToAdd;

  static void SetupNewGame(GameModeEnum modeIn, DifficultyEnum diffIn, ZibboSet zibboSetIn, bool resumeIn,
                           std::int32_t bombsToAdd, std::int32_t wildcardsToAdd, std::int32_t rowBuildersToAdd);
  static void SetupNewGameOfTheDay(GameModeEnum modeIn, DifficultyEnum diffIn, ZibboSet zibboSetIn, bool resumeIn,
                                   std::uint32_t seedIn, bool isGameOfThedayIn,
                                   std::uint32_t gameOfTheDaySeedIncrementIn);
  // The daily score's id: the seed padded with zeros to eight digits.
  static std::string GetGODSeedAsString();

  // The first use takes the difficulty and piece set from the profile; every operation and
  // the play screen's options call it before touching the fields.
  static void Prepare();
  // Back to the state before first use (tests).
  static void Reset();

  GameSetup() = delete;

 private:
  static bool prepared_;
};

}  // namespace zibbo
