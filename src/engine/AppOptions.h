#pragma once
// The command line of the game binary. Harness options (--headless, --frames, --input, ...)
// serve tests and measurement; options the engine does not know are kept for the game.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "engine/RendererChoice.h"
#include "engine/Vec.h"

namespace zibbo {

struct AppOptions {
  bool headless = false;
  long frames = -1;  // quit after this many frames; -1 runs until quit
  std::string dataDir;
  std::string screenshot;
  std::string inputFile;
  std::string scene;
  std::optional<DateTime> clockStartUtc;
  std::int64_t clockOffsetSeconds = 0;
  std::optional<std::uint32_t> randomSeed;
  // Insets in pixels from the left, top, right and bottom edges.
  std::optional<Rect> safeAreaInsets;
  std::optional<RendererMode> renderer;            // over the setting
  std::map<std::string, std::string> gameOptions;  // "--mode classic" → {"mode", "classic"}

  // Nothing on a malformed line; `error` says what was wrong.
  static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);
  // "2026-01-01T12:00:00Z" or "...+02:00" / "...-05:00"; the offset is that of the local clock.
  static bool parseClock(const std::string& text, DateTime& utc, std::int64_t& offsetSeconds);
};

}  // namespace zibbo
