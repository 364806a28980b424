// Whole-process figures: start of `zibbo --headless --frames 1` to its exit (which bounds the
// first presented frame of play, as the app starts straight into a game) and the peak resident
// memory of that process; the same over two seconds of play. Goals: 150 ms, 40 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

long runOnce(const std::string& dataDir, long frames, double& seconds) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string f = std::to_string(frames);
    execl(ZIBBO_EXE, ZIBBO_EXE, "--headless", "--frames", f.c_str(), "--data-dir", dataDir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return usage.ru_maxrss;  // kilobytes
}

void runGame(benchmark::State& state, long frames, const char* what) {
  const auto dir = std::filesystem::temp_directory_path() / ("zibbo-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  long peakKb = 0;
  double best = 1e9;
  for (auto _ : state) {
    double seconds = 0;
    peakKb = std::max(peakKb, runOnce(dir.string(), frames, seconds));
    best = std::min(best, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  std::printf("%s: best %.0f ms, peak %.1f MB (goals: 150 ms to the first frame, 40 MB)\n", what, best * 1000.0,
              static_cast<double>(peakKb) / 1024.0);
  std::filesystem::remove_all(dir);
}

void StartToFirstFrame(benchmark::State& state) { runGame(state, 1, "start to the first frame of play"); }
void StartAndTwoSecondsOfFrames(benchmark::State& state) { runGame(state, 120, "start and two seconds of play"); }

}  // namespace

BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StartAndTwoSecondsOfFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
