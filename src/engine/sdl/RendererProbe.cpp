/*
 * Learns which renderer SDL would pick by trying it in a forked child and reading the answer back
 * through a pipe. start() forks, the child runs ask() and writes two lines, and wait() collects
 * them until the pipe ends or time runs out, then hands them to parse(). The probe owns the pipe's
 * read end and the child's process id; wait() and the destructor between them close the one and
 * reap the other.
 */
#include "engine/sdl/RendererProbe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Log.h"

namespace zibbo {

namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, without the GL headers

// Line breaks separate the fields of the answer, so none may remain inside a field. Null becomes
// an empty string.
std::string oneLine(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}
}  // namespace

// A step that fails leaves its string empty, yet both line ends are still written, so parse() can
// tell "no renderer" from a child that died early. The window and renderer are left to the end of
// the child process.
std::string RendererProbe::ask() {
  std::string name, openGl;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (SDL_Window* window = SDL_CreateWindow("Zibbo renderer probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                              16, 16, SDL_WINDOW_HIDDEN)) {
      if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) name = oneLine(info.name);
        // A current context means the renderer just made is an OpenGL one; for others the second
        // line stays empty.
        if (SDL_GL_GetCurrentContext()) {
          using GetString = const unsigned char* (*)(unsigned);
          if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            openGl = oneLine(reinterpret_cast<const char*>(get(kGlRenderer)));
        }
      }
    }
  }
  return name + "\n" + openGl + "\n";
}

// "opengl\nabc\n" has its breaks at 6 and 10, giving "opengl" and the 3 characters from 7. "\n\n"
// is a valid answer with both fields empty, while text cut before the second break is none.
std::optional<RendererProbe::Answer> RendererProbe::parse(const std::string& text) {
  const auto first = text.find('\n');
  if (first == std::string::npos) return std::nullopt;
  const auto second = text.find('\n', first + 1);
  if (second == std::string::npos) return std::nullopt;
  return Answer{text.substr(0, first), text.substr(first + 1, second - first - 1)};
}

// Outside Linux this is always true, so the folder decides nothing there.
bool RendererProbe::graphicsDevicePresent(const std::filesystem::path& dev) {
#ifdef __linux__
  // Direct rendering devices (every GPU driver of Mesa), and NVIDIA's own driver.
  std::error_code ec;
  if (std::filesystem::is_directory(dev / "dri", ec))
    for (const auto& entry : std::filesystem::directory_iterator(dev / "dri", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("card") || name.starts_with("render")) return true;
    }
  return std::filesystem::exists(dev / "nvidiactl", ec);
#else
  (void)dev;
  return true;
#endif
}

std::unique_ptr<RendererProbe> RendererProbe::start() {
  int fds[2];
  if (pipe(fds) != 0) {
    log::warning(std::string("renderer: cannot ask what the accelerated renderer is: ") + std::strerror(errno));
    return nullptr;
  }
  const pid_t child = fork();
  if (child < 0) {
    log::warning(std::string("renderer: cannot ask what the accelerated renderer is: ") + std::strerror(errno));
    close(fds[0]);
    close(fds[1]);
    return nullptr;
  }
  if (child == 0) {
    close(fds[0]);
    const std::string answer = ask();
    [[maybe_unused]] const ssize_t written = write(fds[1], answer.data(), answer.size());
    // No destructors, no exit handlers: they belong to the game's process.
    _exit(0);
  }
  // The child must hold the only write end: with this one open, read() would never report the end
  // of the pipe.
  close(fds[1]);
  // Keeps the pipe out of programs this process may later exec.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  return std::unique_ptr<RendererProbe>(new RendererProbe(child, fds[0]));
}

// Answers once: the pipe is closed before returning, so a second call gives nothing.
std::optional<RendererProbe::Answer> RendererProbe::wait(std::chrono::milliseconds timeout) {
  if (fd_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string text;
  char buffer[512];
  bool ended = false;
  for (;;) {
    // Recomputed on each turn, so that signals and partial reads do not stretch the timeout. Once
    // time is up, poll still gets a timeout of 0 and takes data already waiting.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    ended = n <= 0;
    if (ended) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd_);
  fd_ = -1;
  // A child that has not closed its end by now (a driver that hangs) has had its time. One
  // that has is on its way out; it is reaped now if it is gone, else when the probe goes.
  if (!ended) {
    kill(child_, SIGKILL);
    reap(true);
  } else {
    reap(false);
  }
  // Two full lines count even if the child was killed for not closing its end in time.
  return parse(text);
}

// Without blocking, waitpid gives 0 for a child still running, and child_ is kept for a later try.
// Any other result drops the id, so that it is not signalled or waited for again.
void RendererProbe::reap(bool block) {
  if (child_ <= 0) return;
  int status = 0;
  pid_t done;
  while ((done = waitpid(child_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (done != 0) child_ = -1;
}

RendererProbe::~RendererProbe() {
  // A pipe still open means wait() was not called. The child may be hanging in a driver, so it is
  // killed before the blocking reap below.
  if (fd_ >= 0) {
    close(fd_);
    if (child_ > 0) kill(child_, SIGKILL);
  }
  reap(true);
}

}  // namespace zibbo
