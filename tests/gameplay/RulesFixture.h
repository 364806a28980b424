/*
 * Builds a real GameplayManager, with its board and gun, on top of a fake GameManager, so that
 * rules can be tested without loading a scene. SetUp() resets the global state, sets the geometry
 * and the game mode, and then creates the two managers, which point at each other. A test usually
 * fills the board from text with load(), acts through fire(), board() or gun(), and reads the
 * outcome back with stateAt(), states() or played(). The profile lives in a store owned by the
 * fixture, so nothing carries over between tests.
 */
#pragma once
// A playfield without the play screen: a fake GameManager, an in-memory profile, the play
// geometry and boards drawn as text ('.' empty, '1'-'7' classic characters, '8' Dullbone,
// 'A'-'G' the new set's characters, 'R' rock, 'W' wildcard, 's' a sleeping Solvi).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Services.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/GameSetup.h"
#include "profile/PlayerData.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"
#include "support/FakeGameManager.h"

namespace zibbo::testing {

// What one character of a board drawing stands for.
struct Piece {
  ZibboTypeEnum type;
  ZibboSet set;
  bool asleep;
};

// Returns false for '.' and for characters without a piece, leaving an invalid classic piece in
// out. Digits and letters map onto the same type values: '3' gives 3 in the classic set, 'C' gives
// 'C' - 'A' + 1 = 3 in the new one.
inline bool pieceOf(char c, Piece& out) {
  using T = ZibboTypeEnum;
  out = {T::ZIBBO_TYPE_INVALID, ZibboSet::Classic, false};
  if (c >= '1' && c <= '8')
    out.type = static_cast<T>(c - '0');
  else if (c >= 'A' && c <= 'G')
    out = {static_cast<T>(c - 'A' + 1), ZibboSet::New, false};
  else if (c == 'R')
    out.type = T::ZIBBO_TYPE_ROCK;
  else if (c == 'W')
    out.type = T::ZIBBO_TYPE_WILDCARD;
  else if (c == 's')
    out = {T::ZIBBO_TYPE_SOLVI, ZibboSet::Classic, true};
  else
    return false;
  return true;
}

// A world, a profile in memory, the play geometry and one playfield of the given mode.
class RulesTest : public ::testing::Test {
 protected:
  // The order matters: the hooks clear global state before anything is set, and the game manager
  // has to exist before newPlayfield() passes it on.
  void SetUp() override {
    ResetHooks::resetAll();
    GameConstants::setPlayGeometry(kTopEdgeOfGun);
    PlayerData::setSfxActive(true);
    GameSetup::SetupNewGame(mode(), DifficultyEnum::Easy, ZibboSet::Classic, false, 0, 0, 0);
    world.CreateObject("Audio Manager").AddComponent<AudioManager>();
    AudioManager::clearHistory();
    gm = std::make_unique<FakeGameManager>();
    newPlayfield();
  }
  // The playfield goes first because it was built with a pointer to the game manager.
  void TearDown() override {
    playfield.reset();
    gm.reset();
    ResetHooks::resetAll();
  }
  // Override this to test another mode. SetUp() calls it after construction, so the override is
  // the one that runs.
  virtual GameModeEnum mode() const { return GameModeEnum::Classic; }

  // Also called in the middle of a test to get an empty board under the same game manager. The
  // manager's pointer is cleared first, so it does not refer to the old playfield while that one
  // is replaced. Take board() and gun() again afterwards.
  void newPlayfield() {
    gm->playfield = nullptr;
    playfield = std::make_unique<GameplayManager>(gm.get(), 0, Rect{}, &gm->styleBonus());
    gm->playfield = playfield.get();
  }

  ZibboBoard& board() { return *playfield->zibboBoard; }
  GameStats& stats() { return gm->gameStats(); }
  Gun& gun() { return *playfield->gun; }

  // Makes a piece at the place of a cell without entering it in the board. Note that InitZibbo()
  // takes the row before the column, the reverse of the order used here.
  Zibbo* make(ZibboTypeEnum type, std::int32_t col, std::int32_t row, ZibboSet set = ZibboSet::Classic,
              ZibboStateEnum state = ZibboStateEnum::ZIBBO_STATE_IN_BOARD) {
    Zibbo* z = gm->InstanciateZibbo();
    z->InitZibbo(type, ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL, set, state, row, col, gm.get(), playfield.get());
    z->xPos = board().getXPosition(col, row);
    z->yPos = board().getYPosition(col, row);
    return z;
  }
  // Sets the cell directly, without the attaching step that fire() goes through.
  Zibbo* put(ZibboTypeEnum type, std::int32_t col, std::int32_t row, ZibboSet set = ZibboSet::Classic) {
    Zibbo* z = make(type, col, row, set);
    board().setZibbo(z, col, row);
    return z;
  }
  // Rows from row 0 down, nine characters each.
  void load(const std::vector<std::string>& rows) {
    // Characters past the ninth are ignored, and a '.' or a short row leaves the cells as they
    // were: load() adds to a board and does not clear it.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size() && c < 9; ++c) {
        Piece p;
        if (!pieceOf(rows[r][c], p)) continue;
        Zibbo* z = put(p.type, static_cast<std::int32_t>(c), static_cast<std::int32_t>(r), p.set);
        if (p.asleep) z->mood = ZibboMoodEnum::ZIBBO_MOOD_ASLEEP;
      }
    // Once at the end, when the new pieces are in their cells, since setting a cell directly is
    // not relied on to refresh the record of types present.
    board().updateZibboPresence();
  }
  // A fired piece coming to rest in a cell.
  Zibbo* fire(ZibboTypeEnum type, std::int32_t col, std::int32_t row, ZibboSet set = ZibboSet::Classic) {
    // The piece starts in the fired state, unlike the resting ones put() makes, and the board
    // itself settles it.
    Zibbo* z = make(type, col, row, set, ZibboStateEnum::ZIBBO_STATE_BEING_FIRED);
    board().attachZibboToBoard(z, col, row);
    return z;
  }
  ZibboStateEnum stateAt(std::int32_t col, std::int32_t row) {
    const Zibbo* z = board().getZibbo(col, row);
    // An empty cell reads as the invalid state, so callers need no null check.
    return z ? z->state : ZibboStateEnum::ZIBBO_STATE_INVALID;
  }
  // The board as text, one letter per cell: '.' empty, 'h' hanging, 'f' falling, 'x' exploding,
  // 'k' shaking, 'o' anything else.
  std::vector<std::string> states() {
    std::vector<std::string> out;
    for (std::int32_t row = 0; row < 13; ++row) {
      std::string line;
      for (std::int32_t col = 0; col < 9; ++col) {
        const Zibbo* z = board().getZibbo(col, row);
        if (!z)
          line += '.';
        else if (z->state == ZibboStateEnum::ZIBBO_STATE_IN_BOARD)
          line += 'h';
        else if (z->state == ZibboStateEnum::ZIBBO_STATE_FALLING)
          line += 'f';
        else if (z->state == ZibboStateEnum::ZIBBO_STATE_EXPLODING)
          line += 'x';
        else if (z->state == ZibboStateEnum::ZIBBO_STATE_SHAKING)
          line += 'k';
        else
          line += 'o';
      }
      out.push_back(line);
    }
    while (!out.empty() && out.back() == ".........") out.pop_back();
    // Empty rows at the bottom have been dropped, so an expected value ends at the lowest occupied
    // row and an empty board gives an empty vector.
    return out;
  }
  // Clip names in the order of the audio history, which SetUp() clears.
  static std::vector<std::string> played() {
    std::vector<std::string> names;
    for (const auto& p : AudioManager::history()) names.push_back(p.clip);
    return names;
  }

  // Members are destroyed from the last to the first, so the store outlives its guard, the world
  // and both managers.
  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  World world;
  std::unique_ptr<FakeGameManager> gm;
  std::unique_ptr<GameplayManager> playfield;
};

}  // namespace zibbo::testing
