// The launcher and the playfield's frame: the firing path, one frame of a playfield with the aim
// line on over a full board, whole rounds played by a bot that fires as soon as it may, and the
// play-out to rest that a save runs after a shot.
// Target: at least 10,000 simulated frames a second (0.6 % of the 60 Hz budget per frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/World.h"
#include "gameplay/board/Aimer.h"
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/Vise.h"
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

constexpr float kFrame = 1.0f / 60.0f;

// A world with an aim line, a profile in memory and one playfield whose top `rows` rows are
// filled with random characters.
class Playfield {
 public:
  Playfield() {
    GameConstants::setPlayGeometry(testing::kTopEdgeOfGun);
    GameSetup::SetupNewGame(GameModeEnum::Classic, DifficultyEnum::Easy, ZibboSet::Classic, false, 0, 0, 0);
    GameObject& aimer = world.CreateObject("Aimer");
    aimer.AddComponent<LineRenderer>();
    aimer.AddComponent<Aimer>();
    gm = std::make_unique<FakeGameManager>();
    gm->laserAim = true;
  }

  void newRound(std::uint32_t seed, std::int32_t rows) {
    gm->playfield = nullptr;
    if (playfield) {
      playfield->zibboBoard->RemoveAllZibbos();
      playfield->gun->RemoveAllZibbos();
    }
    playfield = std::make_unique<GameplayManager>(gm.get(), 0, Rect{}, &gm->styleBonus());
    gm->playfield = playfield.get();
    gm->gameStats().startGame();
    for (SeededRand* r : {&playfield->boardRand, &playfield->zibboRand, &playfield->lobRand, &playfield->moodRand})
      r->setSeed(seed);
    ZibboBoard& board = *playfield->zibboBoard;
    board.boardActive = true;
    for (std::int32_t row = 0; row < rows; ++row)
      for (std::int32_t col = 0; col < 9; ++col) {
        Zibbo* z = gm->InstanciateZibbo();
        z->InitZibbo(static_cast<T>(playfield->boardRand.nextIntRange(1, 7)), ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL,
                     ZibboSet::Classic, S::ZIBBO_STATE_IN_BOARD, row, col, gm.get(), playfield.get());
        board.setZibbo(z, col, row);
      }
    board.updateZibboPresence();
    playfield->gun->init();
  }

  // One frame of the play screen in state Play; true once the round is over.
  bool frame() {
    world.step(kFrame);
    const bool over = playfield->UpdateGameplay();
    playfield->draw();
    world.endOfFrame();
    return over;
  }

  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  FakeClock clock;
  ScopedService<Clock> clockGuard{&clock};
  World world;
  std::unique_ptr<FakeGameManager> gm;
  std::unique_ptr<GameplayManager> playfield;
};

void BM_FiringPathOnFullBoard(benchmark::State& state) {
  Playfield p;
  p.newRound(20260101u, 11);
  Gun& gun = *p.playfield->gun;
  SeededRand angles(5u);
  for (auto _ : state) {
    gun.gunAngleRad = angles.nextDoubleRange(GameplayManager::gunAngleMin, GameplayManager::gunAngleMax);
    gun.SetPath(false);
    benchmark::DoNotOptimize(gun.xTrailSpotLight.data());
  }
}
BENCHMARK(BM_FiringPathOnFullBoard)->Unit(benchmark::kMicrosecond);

// The flattest shot up an empty board: the most corners a path has in play.
void BM_FiringPathFlattestBank(benchmark::State& state) {
  Playfield p;
  p.newRound(20260101u, 1);
  Gun& gun = *p.playfield->gun;
  gun.gunAngleRad = GameplayManager::gunAngleMin;
  for (auto _ : state) {
    gun.SetPath(false);
    benchmark::DoNotOptimize(gun.xTrailSpotLight.data());
  }
}
BENCHMARK(BM_FiringPathFlattestBank)->Unit(benchmark::kMicrosecond);

// A board filled down to row 11, the aim line drawn every frame, nothing fired.
void BM_PlayfieldFrameOnFullBoard(benchmark::State& state) {
  Playfield p;
  p.newRound(20260101u, 12);
  for (auto _ : state) benchmark::DoNotOptimize(p.frame());
}
BENCHMARK(BM_PlayfieldFrameOnFullBoard)->Unit(benchmark::kMicrosecond);

// Rounds from six filled rows; the bot turns the launcher to a seeded angle and fires whenever
// it may, and a new round starts when one ends. Items are simulated frames.
void BM_SimulatedPlayWithBot(benchmark::State& state) {
  Playfield p;
  std::uint32_t round = 1;
  p.newRound(round, 6);
  SeededRand bot(99u);
  std::int64_t frames = 0;
  for (auto _ : state) {
    Gun& gun = *p.playfield->gun;
    if (gun.isFiringEnabled() && p.playfield->gunEnabled) {
      gun.gunAngleRad = bot.nextDoubleRange(0.3f, 2.84f);
      gun.fireZibbo();
    }
    if (p.frame()) p.newRound(++round, 6);
    ++frames;
  }
  state.SetItemsProcessed(frames);
  state.counters["rounds"] = static_cast<double>(round);
}
BENCHMARK(BM_SimulatedPlayWithBot)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What a save adds when it is taken right after a shot: the rules run without input until the
// shot has landed and what it burst and released has gone (up to a second and a half of play).
void BM_SettleAfterAShotOnFullBoard(benchmark::State& state) {
  Playfield p;
  SeededRand angles(7u);
  std::uint32_t round = 1;
  for (auto _ : state) {
    state.PauseTiming();
    p.newRound(++round, 8);
    Gun& gun = *p.playfield->gun;
    gun.gunAngleRad = angles.nextDoubleRange(0.5f, 2.6f);
    gun.fireZibbo();
    p.frame();
    state.ResumeTiming();
    benchmark::DoNotOptimize(p.playfield->settle(kFrame));
  }
}
BENCHMARK(BM_SettleAfterAShotOnFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
