#pragma once
// A catalogue under test with the little of a play screen it asks about (mode and difficulty),
// an in-memory profile, and boards written as rows of digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Services.h"
#include "gameplay/board/GameManagerInterface.h"
#include "puzzles/Puzzle.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"
#include "support/FakeGameManager.h"

namespace zibbo::testing {

// The catalogue asks the play screen only for its mode and difficulty.
using FakePlayScreen = FakeGameManager;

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
