// Core hot paths: the seeded generator draws behind every board and piece sequence.
#include <benchmark/benchmark.h>

#include "core/SeededRand.h"

namespace {

// One timed pass makes a million draws, since a single draw is far too short to time by itself.
constexpr int kDraws = 1'000'000;

void BM_SeededRandIntRange(benchmark::State& state) {
  // The generator is made once, outside the loop, so later passes continue its sequence from this
  // fixed seed.
  zibbo::SeededRand rand(20260101u);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += rand.nextIntRange(1, 7);
    // Handing over the sum keeps the compiler from dropping the draws.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_SeededRandIntRange)->Unit(benchmark::kMillisecond);

void BM_SeededRandFloat(benchmark::State& state) {
  zibbo::SeededRand rand(20260101u);
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += rand.nextFloat();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_SeededRandFloat)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
