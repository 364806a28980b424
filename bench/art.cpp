// Start-up cost of the procedural art and sound: everything the game paints and synthesises
// before its first frame, on the machine's threads and on one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <future>

#include "art/ArtLibrary.h"
#include "art/PieceSheetBuilder.h"
#include "art/SoundLibrary.h"
#include "engine/AudioClip.h"
#include "engine/AudioClipRegistry.h"
#include "engine/Resources.h"

namespace zibbo {
namespace {

void BM_PieceSheet(benchmark::State& state) {
  const auto set = static_cast<ZibboSet>(state.range(0));
  const auto threads = static_cast<unsigned>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(PieceSheetBuilder::build(set, threads));
}
BENCHMARK(BM_PieceSheet)
    ->ArgNames({"set", "threads"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// All the art the game registers at start-up.
void BM_AllArt(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    ArtLibrary::registerResources(threads);
    Resources::clear();
  }
}
BENCHMARK(BM_AllArt)->ArgName("threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sound clip and music loop.
void BM_AllSound(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    AudioClipRegistry registry;
    SoundLibrary::registerAll(registry, threads);
    benchmark::DoNotOptimize(registry.size());
  }
}
BENCHMARK(BM_AllSound)->ArgName("threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Clip(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(SoundLibrary::make(name));
}
BENCHMARK_CAPTURE(BM_Clip, music01, "music01")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clip, music02, "music02")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clip, bombExplode, "bombExplode")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zibbo

// The first run of a process is what start-up pays (fresh memory, cold caches), so it is
// printed on its own before the repeated measurements.
int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  zibbo::ArtLibrary::registerResources();
  const auto t1 = Clock::now();
  zibbo::AudioClipRegistry registry;
  zibbo::SoundLibrary::registerAll(registry);
  const auto t2 = Clock::now();
  zibbo::Resources::clear();
  const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::printf("first run: art %.1f ms, sound %.1f ms (%zu clips)\n", ms(t1 - t0), ms(t2 - t1), registry.size());
  // The two are independent, so start-up can run them side by side.
  const auto t3 = Clock::now();
  zibbo::AudioClipRegistry again;
  auto sound = std::async(std::launch::async, [&again] { zibbo::SoundLibrary::registerAll(again); });
  zibbo::ArtLibrary::registerResources();
  sound.get();
  std::printf("second run, art and sound side by side: %.1f ms\n", ms(Clock::now() - t3));
  zibbo::Resources::clear();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
