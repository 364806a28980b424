#pragma once
// A catalogue under test with the little of a play screen it asks about (mode and difficulty),
// an in-memory profile, and boards written as rows of digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Services.h"
#include "gameplay/GameManagerInterface.h"
#include "gameplay/GameStats.h"
#include "gameplay/Options.h"
#include "puzzles/Puzzle.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"

namespace zibbo::testing {

class FakePlayScreen : public GameManagerInterface {
 public:
  FakePlayScreen(GameModeEnum mode, DifficultyEnum difficulty) : options_(this), stats_(this) {
    options_.mode = mode;
    options_.difficulty = difficulty;
    options_.inGameDifficulty = difficulty;
  }

  Options& options() override { return options_; }
  GameStats& gameStats() override { return stats_; }
  Puzzle* puzzle() override { return nullptr; }
  Story* story() override { return nullptr; }
  Tutorial* tutorial() override { return nullptr; }
  GameplayManager* getGameplayManager() override { return nullptr; }
  bool continuingFromSavedGame() const override { return false; }
  std::int32_t numGamesWithoutRestarting() const override { return 0; }
  bool OldAimEnabled() const override { return false; }
  bool IsSocialLoggedIn() const override { return false; }
  void updatePushRoofCount(std::int32_t, bool) override {}
  void FlashViseGoodie() override {}

 private:
  Options options_;
  GameStats stats_;
};

class PuzzleTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetHooks::resetAll(); }
  void TearDown() override { ResetHooks::resetAll(); }

  // Rows from row 0 down; missing rows are empty.
  static PuzzleBoard board(std::vector<std::string> rows) {
    rows.resize(12, "000000000");
    return rows;
  }

  // The row as digits, '0' for an empty cell.
  static std::string rowOf(const Puzzle& p, std::int32_t row) {
    std::string out;
    for (std::int32_t col = 0; col < 9; ++col) out += static_cast<char>('0' + toInt(p.getPuzzleEntry(row, col)));
    return out;
  }

  // Asks for a magic type for every type-5 cell in row-major order, as the board builder does.
  static std::vector<ZibboTypeEnum> magicCells(Puzzle& p, GameManagerInterface& screen) {
    std::vector<ZibboTypeEnum> out;
    for (std::int32_t row = 0; row < 12; ++row)
      for (std::int32_t col = 0; col < 9; ++col)
        if (p.getPuzzleEntry(row, col) == ZibboTypeEnum::ZIBBO_TYPE_WUMO)
          out.push_back(p.getReplacementMagicZibbo(screen));
    return out;
  }

  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
};

}  // namespace zibbo::testing
