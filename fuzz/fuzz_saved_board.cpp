// Saved board strings: any bytes, split at '|' into the type, mood, set and starter strings,
// are read onto a playfield that already holds pieces and written back out, without a crash
// or a throw; what is written is always one whole board in the saved alphabet.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/World.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameManagerInterface.h"
#include "gameplay/GameSetup.h"
#include "gameplay/GameStats.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Options.h"
#include "gameplay/Story.h"
#include "gameplay/StyleBonus.h"
#include "gameplay/Tutorial.h"
#include "gameplay/Zibbo.h"
#include "gameplay/ZibboBoard.h"
#include "puzzles/Puzzle.h"
#include "store/MemoryStore.h"

namespace {

using namespace zibbo;

class FuzzGameManager : public GameManagerInterface {
 public:
  FuzzGameManager() : options_(this), stats_(this), styleBonus_(this) {}

  Options& options() override { return options_; }
  GameStats& gameStats() override { return stats_; }
  Puzzle* puzzle() override { return &puzzle_; }
  Story* story() override { return &story_; }
  Tutorial* tutorial() override { return &tutorial_; }
  GameplayManager* getGameplayManager() override { return playfield; }
  bool continuingFromSavedGame() const override { return true; }
  std::int32_t numGamesWithoutRestarting() const override { return 0; }
  bool OldAimEnabled() const override { return false; }
  bool IsSocialLoggedIn() const override { return false; }
  void updatePushRoofCount(std::int32_t, bool) override {}
  void FlashViseGoodie() override {}

  StyleBonus& styleBonus() { return styleBonus_; }
  GameplayManager* playfield = nullptr;

 private:
  Options options_;
  GameStats stats_;
  StyleBonus styleBonus_;
  Puzzle puzzle_;
  Story story_;
  Tutorial tutorial_;
};

void setUpOnce() {
  static MemoryStore store;
  static const bool once = [] {
    Services::provide<KeyValueStore>(&store);
    log::setSink([](log::Level, std::string_view) {});
    GameConstants::setPlayGeometry(-2.6757049f);
    GameSetup::SetupNewGame(GameModeEnum::Classic, DifficultyEnum::Easy, ZibboSet::Classic, false, 0, 0, 0);
    return true;
  }();
  (void)once;
}

void check(bool ok) {
  if (!ok) std::abort();
}

bool inAlphabet(const std::string& text, std::string_view alphabet) {
  return text.size() == static_cast<std::size_t>(ZibboBoard::PACKED_ZIBBO_BUFFER_SIZE_IN_BYTES) &&
         text.find_first_not_of(alphabet) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setUpOnce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts(4);
  std::size_t part = 0;
  for (const char c : input) {
    if (c == '|' && part + 1 < parts.size())
      ++part;
    else
      parts[part] += c;
  }

  try {
    World world;
    FuzzGameManager gm;
    GameplayManager playfield(&gm, 0, Rect{}, &gm.styleBonus());
    gm.playfield = &playfield;
    ZibboBoard& board = *playfield.zibboBoard;
    // Pieces already hanging, so that overwriting and bursting are reached too.
    for (std::int32_t col = 0; col < GameConstants::BOARD_WIDTH; col += 2) {
      Zibbo* z = gm.InstanciateZibbo();
      z->InitZibbo(ZibboTypeEnum::ZIBBO_TYPE_TOBB, ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL, ZibboSet::New,
                   ZibboStateEnum::ZIBBO_STATE_IN_BOARD, col % 3, col, &gm, &playfield);
      board.setZibbo(z, col, col % 3);
    }

    board.updateFromString(parts[0], parts[1], parts[2], parts[3]);
    const float lowest = ZibboBoard::STARTING_VISE_OFFSET -
                         static_cast<float>(GameConstants::BOARD_HEIGHT) * GameConstants::ZIBBO_HEIGHT - 0.001f;
    check(board.destYViseOffset >= lowest && board.yViseOffset == board.destYViseOffset);

    check(inAlphabet(playfield.GetBoardAsString(), "0123456789;:"));
    check(inAlphabet(playfield.GetBoardZibboMoodAsString(), "0123456789"));
    check(inAlphabet(playfield.GetBoardZibboSetAsString(), "01"));
    check(inAlphabet(playfield.GetBoardStarterZibboAsString(), "01"));
  } catch (...) {
    std::abort();
  }
  return 0;
}
