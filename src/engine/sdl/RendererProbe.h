#pragma once
// Asks, in a short-lived child process, what SDL's accelerated renderer would draw with: its
// name and, for OpenGL, the GL_RENDERER string. A software rasteriser takes tens of
// megabytes and most of a tenth of a second to start; the child pays that, not the game,
// while the game goes on starting. Start it before SDL is started in this process.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zibbo {

class RendererProbe {
 public:
  struct Answer {
    std::string renderer;  // SDL's name for it: "opengl", "opengles2", ...; empty when none starts
    std::string openGl;    // GL_RENDERER; empty when not OpenGL
  };

  // Whether the machine has a graphics device at all (under `dev`, the devices folder): a
  // Linux machine without one has no OpenGL but a software rasteriser, and needs no probe.
  static bool graphicsDevicePresent(const std::filesystem::path& dev = "/dev");
  // Nothing (logged) when no child can be started.
  static std::unique_ptr<RendererProbe> start();
  ~RendererProbe();
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;

  // The child's answer, waiting at most `timeout` for it; nothing when it gave none.
  std::optional<Answer> wait(std::chrono::milliseconds timeout);

  // What the child runs: its answer as two lines, the renderer's name and GL_RENDERER.
  static std::string ask();
  // The two lines back; nothing unless both are there.
  static std::optional<Answer> parse(const std::string& text);

 private:
  RendererProbe(pid_t child, int fd) : child_(child), fd_(fd) {}
  void reap(bool block);

  pid_t child_;
  int fd_;
};

}  // namespace zibbo
