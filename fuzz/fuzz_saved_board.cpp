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
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/GameSetup.h"
#include "store/MemoryStore.h"
#include "support/FakeGameManager.h"

namespace {

using namespace zibbo;

void setUpOnce() {
  static MemoryStore store;
  static const bool once = [] {
    Services::provide<KeyValueStore>(&store);
    log::setSink([](log::Level, std::string_view) {});
    GameConstants::setPlayGeometry(testing::kTopEdgeOfGun);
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
    testing::FakeGameManager gm;
    gm.continuing = true;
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
