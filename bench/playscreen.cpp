// One frame of the play screen, update and draw, with every cell of the board filled, drawn
// whole by the software renderer at 540x960. Goal: a median of 4 ms or less. And as the game
// draws it: only what changed. To see where a frame goes:
// ZIBBO_DRAW_LIST=1 lists the largest sprites, ZIBBO_HIDE=name,name switches objects off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MedianFrame.h"
#include "art/ArtLibrary.h"
#include "core/Clock.h"
#include "core/Services.h"
#include "engine/FrameRenderer.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/RecordingRenderBackend.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "engine/sdl/SdlDisplay.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/board/ZibboSetVariables.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/GameScene.h"
#include "profile/PlayerData.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"

namespace {

using namespace zibbo;

void BM_PlayScreenFrame(benchmark::State& state) {
  // The benchmark runs twice in one process, once for each argument, so the state kept outside
  // this function is cleared before the setup and again at the end.
  ResetHooks::resetAll();
  MemoryStore store;
  // Each guard is declared after its service and before the world. Destruction runs backwards, so
  // the world goes first, then the guards, then the services.
  ScopedService<KeyValueStore> storeGuard{&store};
  FakeClock clock;
  ScopedService<Clock> clockGuard{&clock};
  RandomSource random;
  ScopedService<RandomSource> randomGuard{&random};
  World world(&clock);
  // The callback copies the two energy positions from the art's values into a component on each
  // object it is called for; the set itself is not needed.
  ArtLibrary::registerAll(world, [](GameObject& object, ZibboSet, const SetArtValues& values) {
    auto& variables = object.AddComponent<ZibboSetVariables>();
    variables.energy0XPosition = values.energy0XPosition;
    variables.energy100XPosition = values.energy100XPosition;
  });
  world.registerScene(GameScene::kName, &GameScene::Build);
  PlayerData::setFirstTimeHowToPauseShown(true);
  GameSetup::SetupNewGame(GameModeEnum::Classic, DifficultyEnum::Medium, ZibboSet::New, false, 0, 0, 0);
  // Set after SetupNewGame, so nothing that call does to the seed can replace it, and before the
  // scene loads, so both runs start from the same one.
  GameSetup::seed = 2024;
  world.LoadSceneNow(GameScene::kName);
  // One whole frame runs before the manager is looked up, and the check below covers a screen that
  // failed to start.
  world.step(1.0f / 60.0f);
  world.endOfFrame();
  GameManager* gm = GameManager::i();
  if (!gm || !gm->getGameplayManager()) {
    state.SkipWithError("the play screen did not start");
    return;
  }
  // Every cell holds a piece: rows of alternating kinds so nothing bursts by itself.
  std::string types, moods(117, '5'), sets(117, '1'), starters(117, '0');
  // 13 rows of 9 cells, a digit from 1 to 7 for each. The kind goes up by one along a row and each
  // row starts one further: cell 0 is '1', cell 8 wraps to '2', cell 9 is '2' and cell 10 is '3'.
  // The four strings must have the same length, one character for each cell.
  for (int cell = 0; cell < 117; ++cell) types += static_cast<char>('1' + (cell % 9 + cell / 9) % 7);
  gm->getGameplayManager()->zibboBoard->updateFromString(types, moods, sets, starters);

  if (const char* hide = std::getenv("ZIBBO_HIDE")) {
    std::string names = hide;
    std::size_t at = 0;
    while (at <= names.size()) {
      // The min turns "no more commas" into the end of the text, so the last name needs no comma
      // after it. With "a,b" the first pass takes "a" and moves to 2, the second takes "b" and
      // moves to 4, past the end. A name that is not found is skipped.
      const std::size_t comma = std::min(names.find(',', at), names.size());
      if (GameObject* o = world.Find(names.substr(at, comma - at), FindInactive::Include)) o->SetActive(false);
      at = comma + 1;
    }
  }
  if (std::getenv("ZIBBO_DRAW_LIST")) {
    // Renders into a list of draw calls instead of pixels, before the display exists, so listing
    // adds nothing to the timed frames.
    RecordingRenderBackend rec;
    FrameRenderer fr;
    fr.render(world, rec);
    struct Big {
      double area;
      std::string name;
    };
    std::vector<Big> bigs;
    double total = 0;
    int texts = 0, lines = 0;
    for (const auto& c : rec.draws()) {
      if (c.kind == RecordingRenderBackend::Kind::Text) ++texts;
      if (c.kind == RecordingRenderBackend::Kind::Line) ++lines;
      if (c.kind != RecordingRenderBackend::Kind::Sprite) continue;
      const auto& k = c.sprite.corners;
      // Width from corners 0 and 1, height from corners 0 and 3, which fits sprites that stand
      // upright: 100 by 50 gives 5000. The abs keeps a mirrored sprite's area positive.
      const double a = std::abs((k[1].x - k[0].x) * (k[3].y - k[0].y));
      total += a;
      bigs.push_back({a, c.source ? c.source->gameObject().name() : "?"});
    }
    // Largest first, as only the first 25 are printed.
    std::sort(bigs.begin(), bigs.end(), [](const Big& x, const Big& y) { return x.area > y.area; });
    std::printf("sprite pixels %.0f in %zu sprites, %d texts, %d lines\n", total, bigs.size(), texts, lines);
    for (std::size_t i = 0; i < 25 && i < bigs.size(); ++i)
      std::printf("  %8.0f %s\n", bigs[i].area, bigs[i].name.c_str());
  }
  auto display = SdlDisplay::offscreen(540, 960);
  if (!display) {
    state.SkipWithError("no software renderer");
    return;
  }
  // Untimed: it takes the first uploads out of the figure and gives the run that draws only
  // changes a frame to compare with.
  display->renderFrame(world);
  const bool whole = state.range(0) == 1;
  const double median = bench::medianFrameMilliseconds(state, [&] {
    world.step(1.0f / 60.0f);
    // Throws away the kept frame, so this run draws everything; the other run leaves it in place
    // and draws what the step changed.
    if (whole) display->invalidate();
    display->renderFrame(world);
    world.endOfFrame();
  });
  if (whole)
    std::printf("play-screen frame (full board, update and draw, software 540x960): median %.2f ms (goal <= 4 ms)\n",
                median);
  else
    std::printf("play-screen frame as the game draws it (only what changed): median %.2f ms\n", median);
  // Unloads the scenes while the store, clock and random source are still provided; the guards
  // withdraw them only when the function ends.
  world.UnloadAllScenes();
  ResetHooks::resetAll();
}
BENCHMARK(BM_PlayScreenFrame)->ArgName("whole")->Arg(1)->Arg(0)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
