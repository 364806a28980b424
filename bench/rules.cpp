// The rules' hot paths on a full board: a shot's attach, grouping and release, and the
// anchoring walk. Target: a shot's attach, group and release within 5 us (median).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/Services.h"
#include "engine/World.h"
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/GameSetup.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"
#include "support/FakeGameManager.h"

namespace {

using namespace zibbo;
using testing::FakeGameManager;
using S = ZibboStateEnum;
using T = ZibboTypeEnum;

struct Placed {
  Zibbo* zibbo;
  std::int32_t col, row;
};

// A playfield whose board holds a piece in every cell `filled` accepts, of random types.
class Bench {
 public:
  template <typename Filled>
  Bench(std::uint32_t seed, Filled filled) {
    GameConstants::setPlayGeometry(testing::kTopEdgeOfGun);
    GameSetup::SetupNewGame(GameModeEnum::Classic, DifficultyEnum::Medium, ZibboSet::Classic, false, 0, 0, 0);
    gm = std::make_unique<FakeGameManager>();
    playfield = std::make_unique<GameplayManager>(gm.get(), 0, Rect{}, &gm->styleBonus());
    gm->playfield = playfield.get();
    SeededRand rand(seed);
    for (std::int32_t row = 0; row < 13; ++row)
      for (std::int32_t col = 0; col < 9; ++col) {
        const T type = filled(col, row);
        if (type == T::ZIBBO_TYPE_INVALID) continue;
        const T chosen = type == T::ZIBBO_TYPE_MAX ? static_cast<T>(rand.nextIntRange(1, 7)) : type;
        layout.push_back({piece(chosen, col, row, S::ZIBBO_STATE_IN_BOARD), col, row});
      }
    reset();
  }

  Zibbo* piece(T type, std::int32_t col, std::int32_t row, S state) {
    Zibbo* z = gm->InstanciateZibbo();
    z->InitZibbo(type, ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL, ZibboSet::Classic, state, row, col, gm.get(),
                 playfield.get());
    return z;
  }

  // Back to the starting layout, without making or destroying objects.
  void reset() {
    ZibboBoard& board = *playfield->zibboBoard;
    board.zibboArray.fill(nullptr);
    board.explodingZibboGroup.clear();
    for (const Placed& p : layout) {
      p.zibbo->state = S::ZIBBO_STATE_IN_BOARD;
      p.zibbo->xVel = p.zibbo->yVel = p.zibbo->xAcc = p.zibbo->yAcc = 0;
      board.setZibbo(p.zibbo, p.col, p.row);
    }
    board.updateZibboPresence();
  }

  void shoot(Zibbo* shot, std::int32_t col, std::int32_t row) {
    shot->state = S::ZIBBO_STATE_BEING_FIRED;
    playfield->zibboBoard->attachZibboToBoard(shot, col, row);
  }

  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  World world;
  std::unique_ptr<FakeGameManager> gm;
  std::unique_ptr<GameplayManager> playfield;
  std::vector<Placed> layout;
};

// ZIBBO_TYPE_MAX stands for a random character.
T anyType(std::int32_t, std::int32_t) { return T::ZIBBO_TYPE_MAX; }

// Every cell filled but the bottom one the shot lands in; the shot matches none of its
// neighbours, so every rule but the burst runs over 117 pieces.
void BM_AttachLandingOnFullBoard(benchmark::State& state) {
  Bench bench(20260101u, [](std::int32_t col, std::int32_t row) {
    if (col == 4 && row == 12) return T::ZIBBO_TYPE_INVALID;
    if (row >= 11 && col >= 3 && col <= 5) return T::ZIBBO_TYPE_SOLVI;
    return T::ZIBBO_TYPE_MAX;
  });
  Zibbo* shot = bench.piece(T::ZIBBO_TYPE_VERDALIE, 4, 12, S::ZIBBO_STATE_BEING_FIRED);
  ZibboBoard& board = *bench.playfield->zibboBoard;
  for (auto _ : state) {
    bench.shoot(shot, 4, 12);
    board.setZibbo(nullptr, 4, 12);
  }
}
BENCHMARK(BM_AttachLandingOnFullBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A shot completing four Solvis in the top row, which hold the left three columns: the burst
// releases 36 pieces. Column 3 is empty below the top row, so the rest stays up.
void BM_AttachBurstAndReleaseOnFullBoard(benchmark::State& state) {
  Bench bench(777u, [](std::int32_t col, std::int32_t row) {
    if (row == 0) return col <= 3 ? (col == 3 ? T::ZIBBO_TYPE_INVALID : T::ZIBBO_TYPE_SOLVI) : T::ZIBBO_TYPE_TOBB;
    if (col == 3) return T::ZIBBO_TYPE_INVALID;
    if (row == 1 && col <= 2) return T::ZIBBO_TYPE_ORWENNA;
    return anyType(col, row);
  });
  Zibbo* shot = bench.piece(T::ZIBBO_TYPE_SOLVI, 3, 0, S::ZIBBO_STATE_BEING_FIRED);
  ZibboBoard& board = *bench.playfield->zibboBoard;
  for (auto _ : state) {
    bench.reset();
    const auto begin = std::chrono::steady_clock::now();
    bench.shoot(shot, 3, 0);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  board.setZibbo(nullptr, 3, 0);
}
// Timed by hand around the shot alone: the board is put back between shots.
BENCHMARK(BM_AttachBurstAndReleaseOnFullBoard)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_UpdateConnectionsOnFullBoard(benchmark::State& state) {
  Bench bench(20260101u, anyType);
  ZibboBoard& board = *bench.playfield->zibboBoard;
  for (auto _ : state) benchmark::DoNotOptimize(board.updateConnections());
}
BENCHMARK(BM_UpdateConnectionsOnFullBoard)->Unit(benchmark::kMicrosecond);

void BM_BuildGroupsOnFullBoard(benchmark::State& state) {
  Bench bench(20260101u, anyType);
  for (auto _ : state) {
    bench.playfield->buildBoardZibboGroupLists();
    benchmark::DoNotOptimize(bench.playfield->zibboGroupManager.data());
  }
}
BENCHMARK(BM_BuildGroupsOnFullBoard)->Unit(benchmark::kMicrosecond);

void BM_BuildGroupsOnOneTypeBoard(benchmark::State& state) {
  Bench bench(20260101u, [](std::int32_t, std::int32_t) { return T::ZIBBO_TYPE_SOLVI; });
  for (auto _ : state) {
    bench.playfield->buildBoardZibboGroupLists();
    benchmark::DoNotOptimize(bench.playfield->zibboGroupManager.data());
  }
}
BENCHMARK(BM_BuildGroupsOnOneTypeBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
