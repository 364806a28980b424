// Zibbo: builds the App, registers the scenes and runs.
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bootstrap.h"
#include "engine/sdl/App.h"

int main(int argc, char** argv) {
  // Large buffers (pictures, sounds, painting canvases) go back to the system when freed,
  // rather than stay as free heap the process keeps resident.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  // The painters' and workers' small allocations share a few heaps: a heap per thread keeps
  // its free memory resident long after that thread's work.
  mallopt(M_ARENA_MAX, 4);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = zibbo::AppOptions::parse(args, error);
  if (!options) {
    std::fprintf(stderr, "zibbo: %s\n\n%s", error.c_str(), zibbo::AppOptions::helpText().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(zibbo::AppOptions::helpText().c_str(), stdout);
    return 0;
  }
  zibbo::App app(std::move(*options));
  if (!app.init([&app] { zibbo::startEarly(app.options()); })) return 1;
  zibbo::bootstrap(app);
  return app.run();
}
