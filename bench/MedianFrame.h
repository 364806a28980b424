#pragma once
// Runs one frame per benchmark iteration and gives the median frame time in milliseconds, also
// as the benchmark's "median_ms" counter: a shared machine's spikes do not move a median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace zibbo::bench {

template <class Frame>
double medianFrameMilliseconds(benchmark::State& state, Frame&& frame) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  return median;
}

}  // namespace zibbo::bench
