#pragma once
// The command line of the game binary. Every option any layer knows is one row of one table:
// harness options (--headless, --frames, --input, ...) serve tests and measurement and are
// read here; the game's own options are handed to it in gameOptions. An option no row names
// is an error, and --help prints the table.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "engine/RendererChoice.h"
#include "engine/Vec.h"

namespace zibbo {

struct AppOptions {
  // One known option.
  struct Option {
    std::string_view name;   // without the leading "--"
    std::string_view value;  // what it takes, as the help shows it; empty for a switch
    std::string_view help;   // what it does
    // Where an engine option's value goes (a switch gets the empty text); none hands the value
    // to the game in gameOptions. False with `error` set refuses the value.
    bool (*apply)(AppOptions& options, const std::string& value, std::string& error) = nullptr;
  };

  bool headless = false;
  bool help = false;  // print the options and quit
  long frames = -1;   // quit after this many frames; -1 runs until quit
  std::string dataDir;
  std::string screenshot;
  std::string inputFile;
  std::string scene;
  std::optional<DateTime> clockStartUtc;
  std::int64_t clockOffsetSeconds = 0;
  std::optional<std::uint32_t> randomSeed;
  // Insets in pixels from the left, top, right and bottom edges.
  std::optional<Rect> safeAreaInsets;
  // Links to open once the app has started, as if the player had opened them (--link URL).
  std::vector<std::string> links;
  // A push message the app was opened from, as its notification (--push FILE).
  std::string pushFile;
  std::optional<RendererMode> renderer;            // over the setting
  std::map<std::string, std::string> gameOptions;  // "--mode classic" → {"mode", "classic"}

  // Nothing on a malformed line; `error` says what was wrong.
  static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);
  // "2026-01-01T12:00:00Z" or "...+02:00" / "...-05:00"; the offset is that of the local clock.
  static bool parseClock(const std::string& text, DateTime& utc, std::int64_t& offsetSeconds);

  // Every option, in the order the help lists them.
  static std::span<const Option> knownOptions();
  // The usage line and one line per option, as --help prints them.
  static std::string helpText();
};

}  // namespace zibbo
