// Whole-process figures of `zibbo --headless`, which starts straight into a game: from the
// start of the process to its first presented frame of play (the line the app logs then), and
// the peak resident memory of the process over one frame and over two seconds of play.
// Goals: 150 ms to the first frame, 40 MB.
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

struct Run {
  double firstFrameSeconds = 0;
  double exitSeconds = 0;
  long peakKb = 0;
};

Run runOnce(const std::string& dataDir, long frames) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const std::string f = std::to_string(frames);
    execl(ZIBBO_EXE, ZIBBO_EXE, "--headless", "--frames", f.c_str(), "--data-dir", dataDir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  Run run;
  std::string pending;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, static_cast<std::size_t>(n));
    if (run.firstFrameSeconds == 0 && pending.find("first frame presented") != std::string::npos)
      run.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (pending.size() > 65536) pending.erase(0, pending.size() - 64);
  }
  close(pipeFds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.exitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  return run;
}

void runGame(benchmark::State& state, long frames, const char* what) {
  const auto dir = std::filesystem::temp_directory_path() / ("zibbo-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  long peakKb = 0;
  double bestFirst = 1e9, bestExit = 1e9;
  for (auto _ : state) {
    const Run run = runOnce(dir.string(), frames);
    peakKb = std::max(peakKb, run.peakKb);
    bestFirst = std::min(bestFirst, run.firstFrameSeconds);
    bestExit = std::min(bestExit, run.exitSeconds);
    state.SetIterationTime(run.firstFrameSeconds);
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  std::printf(
      "%s: first frame of play after %.0f ms (best), exit after %.0f ms, peak %.1f MB "
      "(goals: 150 ms, 40 MB)\n",
      what, bestFirst * 1000.0, bestExit * 1000.0, static_cast<double>(peakKb) / 1024.0);
  std::filesystem::remove_all(dir);
}

void StartToFirstFrame(benchmark::State& state) { runGame(state, 1, "one frame"); }
void StartAndTwoSecondsOfFrames(benchmark::State& state) { runGame(state, 120, "two seconds of play"); }

}  // namespace

BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StartAndTwoSecondsOfFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
