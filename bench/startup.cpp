// Whole-process figures of the game binary.
// Headless (`zibbo --headless` on a fresh profile, which starts at the menus): from the start
// of the process to its first presented frame (the line the app logs then), and the peak
// resident memory of the process over one frame and over two seconds of the menus; the same
// for a game asked for at once (`--mode classic`).
// In a real window under Xvfb, as a new player starts it (a fresh profile, the renderer chosen
// for the machine): process start to the first pixels in the window, the CPU share of a core
// over 5 s of the privacy opt-in standing still, and the peak resident memory; then with a game
// asked for at once, the CPU over 5 s of the first round's still tip panel and over 5 s of the
// round left alone after its button is tapped, and the peak from start to the round in play.
// Each figure is printed beside its goal. Without xvfb-run (scripts/setup installs xvfb) the
// window figures are skipped, and the bench says so.
// ZIBBO_BENCH_GAME=path measures another build of the game.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

const char* game() {
  const char* other = std::getenv("ZIBBO_BENCH_GAME");
  return other && *other ? other : ZIBBO_EXE;
}

struct Run {
  double firstFrameSeconds = 0;
  double exitSeconds = 0;
  long peakKb = 0;
};

// Reads the child's stderr until `line` shows, or the child closes it; the time it showed.
double waitForLine(int fd, const char* line, Steady::time_point start, std::string& pending) {
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, static_cast<std::size_t>(n));
    if (pending.find(line) != std::string::npos) return std::chrono::duration<double>(Steady::now() - start).count();
    if (pending.size() > 65536) pending.erase(0, pending.size() - 256);
  }
  return 0;
}

void drain(int fd) {
  char buffer[4096];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

// An X server for the run: xvfb-run holds it open while its command (cat) waits on our pipe.
class VirtualScreen {
 public:
  bool start() {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      dup2(out[1], STDOUT_FILENO);
      dup2(in[0], STDIN_FILENO);
      close(out[0]);
      close(out[1]);
      close(in[0]);
      close(in[1]);
      execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c",
             "echo \"$DISPLAY\"; echo \"$XAUTHORITY\"; exec cat >/dev/null", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    close(in[0]);
    keepOpen_ = in[1];
    // Two lines: the display and the file that lets a client in.
    std::string text;
    char buffer[256];
    for (ssize_t n; std::count(text.begin(), text.end(), '\n') < 2 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    const auto first = text.find('\n');
    if (first == std::string::npos) return false;
    display_ = text.substr(0, first);
    authority_ = text.substr(first + 1, text.find('\n', first + 1) - first - 1);
    return !display_.empty();
  }
  ~VirtualScreen() {
    if (keepOpen_ >= 0) close(keepOpen_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }
  const std::string& authority() const { return authority_; }

 private:
  pid_t pid_ = -1;
  int keepOpen_ = -1;
  std::string display_, authority_;
};

// The game with those options, its stderr on `fd`; without a screen in the environment as it
// is, else on that X display with no sound card.
pid_t startGame(const std::vector<std::string>& options, const VirtualScreen* screen, int& fd) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (screen) {
      setenv("DISPLAY", screen->display().c_str(), 1);
      setenv("XAUTHORITY", screen->authority().c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);  // a virtual screen has no sound card
      unsetenv("SDL_VIDEODRIVER");
    }
    std::vector<char*> argv{const_cast<char*>(game())};
    for (const std::string& o : options) argv.push_back(const_cast<char*>(o.c_str()));
    argv.push_back(nullptr);
    execv(game(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  fd = pipeFds[0];
  return pid;
}

Run runOnce(const std::string& dataDir, long frames, const std::vector<std::string>& extra) {
  const auto start = Steady::now();
  int fd = -1;
  std::vector<std::string> options{"--headless", "--frames", std::to_string(frames), "--data-dir", dataDir};
  options.insert(options.end(), extra.begin(), extra.end());
  const pid_t pid = startGame(options, nullptr, fd);
  if (pid < 0) return {};
  Run run;
  std::string pending;
  run.firstFrameSeconds = waitForLine(fd, "first frame presented", start, pending);
  drain(fd);
  close(fd);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.exitSeconds = std::chrono::duration<double>(Steady::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  return run;
}

void runGame(benchmark::State& state, long frames, const char* what, const std::vector<std::string>& extra = {}) {
  const auto dir = fs::temp_directory_path() / ("zibbo-bench-" + std::to_string(getpid()));
  long peakKb = 0;
  double bestFirst = 1e9, bestExit = 1e9;
  for (auto _ : state) {
    // A fresh profile each time: the first screen a new player sees.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Run run = runOnce(dir.string(), frames, extra);
    peakKb = std::max(peakKb, run.peakKb);
    bestFirst = std::min(bestFirst, run.firstFrameSeconds);
    bestExit = std::min(bestExit, run.exitSeconds);
    state.SetIterationTime(run.firstFrameSeconds);
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  std::printf(
      "%s: first frame after %.0f ms (best), exit after %.0f ms, peak %.1f MB "
      "(goals: 100 ms, 45 MB)\n",
      what, bestFirst * 1000.0, bestExit * 1000.0, static_cast<double>(peakKb) / 1024.0);
  fs::remove_all(dir);
}

void StartToFirstMenuFrame(benchmark::State& state) { runGame(state, 1, "headless menus, one frame"); }
void StartAndTwoSecondsOfMenus(benchmark::State& state) { runGame(state, 120, "headless menus, two seconds"); }
void StartToFirstFrameOfPlay(benchmark::State& state) {
  runGame(state, 1, "headless game at once, one frame", {"--mode", "classic"});
}

// The window figures -----------------------------------------------------------------------

bool haveXvfbRun() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (access((std::string(dir) + "/xvfb-run").c_str(), X_OK) == 0) return true;
  return false;
}

// CPU time of the process so far, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long peakKbOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

struct WindowRun {
  double firstPixelsMs = 0;
  double stillCpu = 0, roundCpu = 0;  // share of a core
  long peakKb = 0;                    // the game's own process
  long anyPeakKb = 0;                 // with the children it started (the renderer probe)
  bool inWindow = false;              // drew into an X window, not somewhere else SDL found
};

// The game in a window with a fresh profile: its first screen still from 3 s to 8 s (the menus'
// opt-in, or with a game asked for the first round's tip panel, whose button the game's own
// input script taps at 8.5 s), then the round alone from 11.5 s to 16.5 s.
WindowRun runWindow(const VirtualScreen& screen, const fs::path& dir, bool game) {
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::ofstream(dir / "tap.input") << "8.5 340 575 down\n8.55 340 575 up\n";
  const auto start = Steady::now();
  int fd = -1;
  std::vector<std::string> options{"--data-dir", (dir / "data").string()};
  if (game) options.insert(options.end(), {"--mode", "classic", "--input", (dir / "tap.input").string()});
  const pid_t pid = startGame(options, &screen, fd);
  if (pid < 0) return {};
  WindowRun run;
  std::string pending;
  run.firstPixelsMs = 1000.0 * waitForLine(fd, "first frame presented", start, pending);
  run.inWindow = pending.find("video driver: x11") != std::string::npos;
  std::thread reader([fd] { drain(fd); });
  const auto at = [&](double seconds) {
    std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
  };
  at(3.0);
  double c0 = cpuSeconds(pid);
  at(8.0);
  run.stillCpu = (cpuSeconds(pid) - c0) / 5.0;
  if (game) {
    at(11.5);
    c0 = cpuSeconds(pid);
    at(16.5);
    run.roundCpu = (cpuSeconds(pid) - c0) / 5.0;
  }
  run.peakKb = peakKbOf(pid);
  kill(pid, SIGTERM);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  reader.join();
  close(fd);
  run.anyPeakKb = usage.ru_maxrss;
  if (run.firstPixelsMs == 0) std::fprintf(stderr, "the game showed no first frame:\n%s\n", pending.c_str());
  return run;
}

void InAWindowUnderXvfb(benchmark::State& state) {
  if (!haveXvfbRun()) {
    std::printf("window figures skipped: xvfb-run is missing (scripts/setup installs xvfb)\n");
    state.SkipWithError("xvfb-run is missing");
    for (auto _ : state) {
    }
    return;
  }
  VirtualScreen screen;
  if (!screen.start()) {
    std::printf("window figures skipped: xvfb-run did not start an X server\n");
    state.SkipWithError("no X server");
    for (auto _ : state) {
    }
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("zibbo-bench-window-" + std::to_string(getpid()));
  std::vector<WindowRun> menus, games;
  for (auto _ : state) {
    menus.push_back(runWindow(screen, dir, false));
    games.push_back(runWindow(screen, dir, true));
  }
  fs::remove_all(dir);
  const auto median = [](const std::vector<WindowRun>& runs, auto field) {
    std::vector<double> v;
    for (const WindowRun& r : runs) v.push_back(static_cast<double>(field(r)));
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const auto notInWindow = [](const WindowRun& r) { return !r.inWindow; };
  if (std::any_of(menus.begin(), menus.end(), notInWindow) || std::any_of(games.begin(), games.end(), notInWindow)) {
    std::printf("window figures skipped: the game did not open its window on the virtual screen\n");
    state.SkipWithError("no window");
    return;
  }
  const auto first = [](const WindowRun& r) { return r.firstPixelsMs; };
  const auto still = [](const WindowRun& r) { return r.stillCpu; };
  const auto round = [](const WindowRun& r) { return r.roundCpu; };
  const auto peak = [](const WindowRun& r) { return r.peakKb / 1024.0; };
  const auto anyPeak = [](const WindowRun& r) { return r.anyPeakKb / 1024.0; };
  state.counters["first_pixels_ms"] = median(menus, first);
  state.counters["menu_cpu_pct"] = median(menus, still) * 100.0;
  state.counters["tip_cpu_pct"] = median(games, still) * 100.0;
  state.counters["round_cpu_pct"] = median(games, round) * 100.0;
  state.counters["peak_MB"] = median(menus, peak);
  std::printf("window under Xvfb, median of %zu runs each:\n", menus.size());
  std::printf("  the menus first (a fresh profile):\n");
  std::printf("    process start to first pixels in the window: %.0f ms (goal <= 100 ms)\n", median(menus, first));
  std::printf("    CPU while the opt-in stands still: %.1f %% of a core (goal <= 2 %%)\n",
              median(menus, still) * 100.0);
  std::printf("    peak resident memory: %.1f MB (goal <= 45 MB)", median(menus, peak));
  if (median(menus, anyPeak) > median(menus, peak) + 0.5)
    std::printf("; the renderer probe, a process of its own: %.1f MB", median(menus, anyPeak));
  std::printf("\n  a game asked for at once (--mode classic):\n");
  std::printf("    process start to first pixels in the window: %.0f ms\n", median(games, first));
  std::printf("    CPU while the still tip panel shows: %.1f %% of a core (goal <= 2 %%)\n",
              median(games, still) * 100.0);
  std::printf("    CPU during the round left alone: %.1f %% of a core (goal <= 7 %%)\n", median(games, round) * 100.0);
  std::printf("    peak resident memory, start to the round in play: %.1f MB (goal <= 45 MB)\n", median(games, peak));
}

}  // namespace

BENCHMARK(StartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StartAndTwoSecondsOfMenus)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StartToFirstFrameOfPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(InAWindowUnderXvfb)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_MAIN();
