// The chapter films: one frame of a playing film over the play screen, update and draw, by the
// software renderer at 540x960 (goal: a median of 4 ms or less); building and preparing the
// longest film, chapter 0's (goal: 300 ms or less); and the memory a prepared film holds (goal:
// 10 MB or less).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "MedianFrame.h"
#include "art/ArtLibrary.h"
#include "art/StoryArt.h"
#include "core/Clock.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/Resources.h"
#include "engine/VideoPlayer.h"
#include "engine/World.h"
#include "engine/sdl/SdlDisplay.h"
#include "gameplay/board/ZibboSetVariables.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/CinematicManager.h"
#include "gameplay/screen/CinematicsScene.h"
#include "gameplay/screen/GameScene.h"
#include "profile/PlayerData.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"

namespace {

using namespace zibbo;
using Steady = std::chrono::steady_clock;

double ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The play screen of a story-quest level whose chapter film is due, with the game's art.
struct FilmWorld {
  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  FakeClock clock;
  ScopedService<Clock> clockGuard{&clock};
  RandomSource random;
  ScopedService<RandomSource> randomGuard{&random};
  World world{&clock};

  FilmWorld() {
    ResetHooks::resetAll();
    ArtLibrary::registerAll(world, [](GameObject& object, ZibboSet, const SetArtValues& values) {
      auto& variables = object.AddComponent<ZibboSetVariables>();
      variables.energy0XPosition = values.energy0XPosition;
      variables.energy100XPosition = values.energy100XPosition;
    });
    StoryArt::registerAll();
    world.registerScene(GameScene::kName, &GameScene::Build);
    world.registerScene(CinematicsScene::kName, &CinematicsScene::Build);
    world.registerScene("Top Level Menu", [](Scene&) {});
  }
  ~FilmWorld() {
    world.UnloadAllScenes();
    world.step(0);
    ResetHooks::resetAll();
  }
  // Chapter 0's film, playing.
  VideoPlayer* play() {
    PlayerData::setFirstTimeHowToPauseShown(true);
    PlayerData::setStoryQuestLevel(3);
    PlayerData::setLastCinematicIndexPlayed(-1);
    GameSetup::SetupNewGame(GameModeEnum::StoryQuest, DifficultyEnum::Medium, ZibboSet::New, false, 0, 0, 0);
    world.LoadSceneNow(GameScene::kName);
    for (int i = 0; i < 10; ++i) {
      world.step(1.0f / 60.0f);
      world.endOfFrame();
      if (GameObject* o = world.Find("Cinematic Manager"))
        if (VideoPlayer* p = o->GetComponent<CinematicManager>()->cinematicVideoPlayer.get(); p && p->isPlaying())
          return p;
    }
    return nullptr;
  }
};

void BM_FilmFrame(benchmark::State& state) {
  FilmWorld w;
  VideoPlayer* film = w.play();
  auto display = SdlDisplay::offscreen(540, 960);
  if (!film || !display) {
    state.SkipWithError(film ? "no software renderer" : "the film did not start");
    return;
  }
  // Frames from all over the film, so every kind of shot is drawn.
  int i = 0;
  const int frames = film->frameCount() - 30;
  const double median = bench::medianFrameMilliseconds(state, [&] {
    film->setFrame((i++ * 37) % frames);
    w.world.step(1.0f / 60.0f);
    display->renderFrame(w.world);
    w.world.endOfFrame();
  });
  std::printf(
      "film frame (chapter 0, over the play screen, update and draw, software 540x960): median %.2f ms "
      "(goal <= 4 ms)\n",
      median);
}
BENCHMARK(BM_FilmFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

// What the film is made of when asked for, then ready to play: its tracks, its scenery and the
// player's first picture.
void BM_BuildAndPrepareLongestFilm(benchmark::State& state) {
  ResetHooks::resetAll();
  StoryArt::registerAll();
  World world;
  VideoPlayer& player = world.CreateObject("player").AddComponent<VideoPlayer>();
  std::vector<double> times;
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    const auto start = Steady::now();
    std::shared_ptr<const VideoClip> clip = Resources::getFilm(StoryArt::filmPath(0));
    player.setClip(clip);
    player.Prepare();
    world.step(1.0f / 60.0f);
    const auto end = Steady::now();
    if (!player.isPrepared()) {
      state.SkipWithError("the film did not prepare");
      return;
    }
    times.push_back(ms(end - start));
    held = std::max(held, mallinfo2().uordblks - before);
    player.setClip(nullptr);
    clip.reset();
  }
  std::sort(times.begin(), times.end());
  const double median = times.empty() ? 0 : times[times.size() / 2];
  state.counters["median_ms"] = median;
  std::printf("longest film (chapter 0, %.0f s) built and prepared: median %.1f ms (goal <= 300 ms)\n", 1171 / 30.0,
              median);
  std::printf("memory of the prepared film: %.1f MB (goal <= 10 MB)\n", static_cast<double>(held) / (1024.0 * 1024.0));
  ResetHooks::resetAll();
}
BENCHMARK(BM_BuildAndPrepareLongestFilm)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
