// One frame of the demo scene (the UI kit, the overlays, both piece sets, the scrolling sky and
// its two turning fogs) with the software renderer at 540x960: the world's step and the
// drawing, whole. Goal: a median of 10 ms or less. And as the game draws it: only what changed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "MedianFrame.h"
#include "core/Services.h"
#include "engine/World.h"
#include "engine/sdl/SdlDisplay.h"
#include "frontend/DemoScene.h"

namespace zibbo {
namespace {

void BM_DemoFrame(benchmark::State& state) {
  World world;
  world.registerScene(DemoScene::kName, &DemoScene::Build);
  auto display = SdlDisplay::offscreen(540, 960);
  if (!display) {
    state.SkipWithError("no software renderer");
    return;
  }
  display->syncScreenSize(world);
  world.LoadSceneNow(DemoScene::kName);
  // Past the panel's slide and with every texture uploaded, as after the first second.
  for (int i = 0; i < 60; ++i) {
    world.step(1.0f / 60.0f);
    display->renderFrame(world);
    world.endOfFrame();
  }
  const bool whole = state.range(0) == 1;
  const double median = bench::medianFrameMilliseconds(state, [&] {
    world.step(1.0f / 60.0f);
    if (whole) display->invalidate();
    display->renderFrame(world);
    world.endOfFrame();
  });
  state.counters["draws"] = static_cast<double>(display->frameRenderer().drawCount());
  if (whole)
    std::printf(
        "demo frame (UI kit, overlays, 22 pieces, sky, turning fogs; software 540x960): median %.2f ms "
        "(goal <= 10 ms)\n",
        median);
  else
    std::printf("demo frame as the game draws it (only what changed): median %.2f ms\n", median);
  ResetHooks::resetAll();
}
BENCHMARK(BM_DemoFrame)->ArgName("whole")->Arg(1)->Arg(0)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zibbo

BENCHMARK_MAIN();
