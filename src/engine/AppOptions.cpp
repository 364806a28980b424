/*
 * Reads the command line against one table of options, which also produces the help text. parse()
 * finds the row for each argument, takes a value if the row names one, and either runs the row's
 * apply function or, where there is none, stores the value in gameOptions for the game. The apply
 * functions check the value and fill the fields, and the first refusal ends the parse with its
 * error text. Parsing touches nothing outside the options being built and the error string.
 */
#include "engine/AppOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace zibbo {

namespace {

// Accepts only text that is a number from end to end: "12x", " 5" and "+5" are refused, and so is
// a value too large for long long.
bool parseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  const auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

bool parseInsets(const std::string& s, Rect& out) {
  float v[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const auto comma = s.find(',', start);
    // A comma must follow each of the first three numbers and none may follow the fourth. "1,2,3"
    // fails at the third number and "1,2,3,4,5" at the fourth.
    if ((i < 3) != (comma != std::string::npos)) return false;
    long long n;
    // For the last number comma is npos, and substr() cuts the oversized length down to the rest
    // of the text.
    if (!parseInt(s.substr(start, comma - start), n) || n < 0) return false;
    v[i] = static_cast<float>(n);
    start = comma + 1;
  }
  out = {v[0], v[1], v[2], v[3]};  // left, top, right, bottom
  return true;
}

using Option = AppOptions::Option;

// A new option joins by adding its row here (and to README's table, which lists the same).
constexpr std::array kOptions = {
    Option{"data-dir", "DIR", "where the profile and saved game live (default: the user's data folder)",
           [](AppOptions& o, const std::string& v, std::string&) {
             o.dataDir = v;
             return true;
           }},
    Option{"headless", "", "no window or sound device: SDL's dummy drivers and the software renderer",
           [](AppOptions& o, const std::string&, std::string&) {
             o.headless = true;
             return true;
           }},
    Option{"frames", "N", "quit after N frames",
           [](AppOptions& o, const std::string& v, std::string& error) {
             long long n;
             // Negative counts are refused because -1 in frames means no limit.
             if (!parseInt(v, n) || n < 0) {
               error = "--frames needs a count";
               return false;
             }
             o.frames = static_cast<long>(n);
             return true;
           }},
    Option{"screenshot", "FILE", "write the last frame as a PNG",
           [](AppOptions& o, const std::string& v, std::string&) {
             o.screenshot = v;
             return true;
           }},
    Option{"input", "FILE",
           "play timed input: lines t x y down|move|up, t key back, t quit (t in seconds of game time, x y in window "
           "pixels from the top-left)",
           [](AppOptions& o, const std::string& v, std::string&) {
             o.inputFile = v;
             return true;
           }},
    Option{"clock", "2026-01-01T12:00:00+02:00",
           "start the clock there, with that UTC offset, and move it with the frames",
           [](AppOptions& o, const std::string& v, std::string& error) {
             // Parsed into locals first, so the start time and its offset are stored together or
             // not at all.
             DateTime utc;
             std::int64_t off;
             if (!AppOptions::parseClock(v, utc, off)) {
               error = "--clock needs a time like 2026-01-01T12:00:00+02:00";
               return false;
             }
             o.clockStartUtc = utc;
             o.clockOffsetSeconds = off;
             return true;
           }},
    Option{"random-seed", "N", "seed the unseeded random source (headless runs use a fixed one)",
           [](AppOptions& o, const std::string& v, std::string& error) {
             long long n;
             // The bounds keep the cast below lossless; 4294967295 is the largest seed.
             if (!parseInt(v, n) || n < 0 || n > 0xffffffffLL) {
               error = "--random-seed needs a number";
               return false;
             }
             o.randomSeed = static_cast<std::uint32_t>(n);
             return true;
           }},
    Option{"scene", "NAME", "start in another scene",
           [](AppOptions& o, const std::string& v, std::string&) {
             o.scene = v;
             return true;
           }},
    Option{"safe-area", "L,T,R,B", "pretend the screen has insets of that many pixels",
           [](AppOptions& o, const std::string& v, std::string& error) {
             Rect r;
             if (!parseInsets(v, r)) {
               error = "--safe-area needs L,T,R,B";
               return false;
             }
             o.safeAreaInsets = r;
             return true;
           }},
    Option{"renderer", "auto|software|accelerated", "which renderer draws the window (over the renderer setting)",
           [](AppOptions& o, const std::string& v, std::string& error) {
             o.renderer = RendererChoice::parse(v);
             if (!o.renderer) {
               error = "--renderer needs auto, software or accelerated";
               return false;
             }
             return true;
           }},
    Option{"link", "URL",
           "open that dynamic link once the game has started, as if the player had tapped it (may be repeated)",
           [](AppOptions& o, const std::string& v, std::string&) {
             // Repeats add up here, in the order given, whereas a repeated single-valued option
             // keeps its last value.
             o.links.push_back(v);
             return true;
           }},
    Option{"push", "FILE", "open the game from the push message in that JSON file, as if its notification was tapped",
           [](AppOptions& o, const std::string& v, std::string&) {
             o.pushFile = v;
             return true;
           }},
    // The game's own: handed to it as they stand.
    Option{"mode", "classic|timeattack|puzzle|story|tutorial|storyquest",
           "start that game at once, past the menus (default classic)"},
    Option{"difficulty", "0-4", "its difficulty, Child to Evil (default 2, Medium)"},
    Option{"seed", "N", "the seed of its first board (default: from the clock)"},
    Option{"help", "", "print these options and quit",
           [](AppOptions& o, const std::string&, std::string&) {
             o.help = true;
             return true;
           }},
};

// The result points into the static table, so it stays valid for the whole run; null means the
// name is unknown.
const Option* findOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

std::string optionUsage(const Option& option) {
  std::string usage = "--" + std::string(option.name);
  if (!option.value.empty()) usage += " " + std::string(option.value);
  return usage;
}

}  // namespace

// Reads the local time and its zone, then converts to UTC. The outputs are written only on
// success.
bool AppOptions::parseClock(const std::string& text, DateTime& utc, std::int64_t& offsetSeconds) {
  int y, mo, d, h, mi, s;
  char tail[16] = {};
  // Six fields are enough because the zone may be left out, which then counts as UTC. The width 15
  // leaves room in tail for the terminator.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%15s", &y, &mo, &d, &h, &mi, &s, tail) < 6) return false;
  const std::string zone = tail;
  std::int64_t offset = 0;
  if (zone.empty() || zone == "Z") {
    offset = 0;
  } else if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 6 && zone[3] == ':') {
    long long zh, zm;
    if (!parseInt(zone.substr(1, 2), zh) || !parseInt(zone.substr(4, 2), zm) || zh > 14 || zm > 59) return false;
    // The sign covers hours and minutes alike: "-05:30" gives -(18000 + 1800) = -19800 seconds.
    offset = (zh * 3600 + zm * 60) * (zone[0] == '-' ? -1 : 1);
  } else {
    return false;
  }
  const DateTime local = DateTime::fromParts(y, mo, d, h, mi, s);
  // The minimum date is taken as a sign that the parts form no valid time, unless the text spells
  // out that very moment.
  if (local.isMin() && !(y == 1 && mo == 1 && d == 1 && h == 0 && mi == 0 && s == 0)) return false;
  // UTC is local time minus the offset, so 12:00 at +02:00 becomes 10:00.
  utc = local.addSeconds(static_cast<double>(-offset)).withKind(DateTimeKind::Utc);
  offsetSeconds = offset;
  return true;
}

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  // Asking for the list is never an error, whatever else the line holds.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    // The search covers value positions too, so "--scene --help" also prints the list. Nothing
    // else on the line is applied.
    o.help = true;
    return o;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (a.rfind("--", 0) != 0) {
      error = "unexpected argument " + a;
      return std::nullopt;
    }
    const std::string key = a.substr(2);
    const Option* option = findOption(key);
    if (!option) {
      error = "unknown option " + a;
      return std::nullopt;
    }
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value (" + optionUsage(*option) + ")";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like: in "--frames --headless" the second
      // word is the value, and the count check refuses it.
      value = args[++i];
    }
    // A row without an apply function belongs to the game. Its value is passed on unchecked under
    // the name without dashes, and a repeat replaces the earlier one.
    if (!option->apply)
      o.gameOptions[key] = value;
    else if (!option->apply(o, value, error))
      return std::nullopt;
  }
  return o;
}

// The span views the static table, so callers may keep it.
std::span<const AppOptions::Option> AppOptions::knownOptions() { return kOptions; }

std::string AppOptions::helpText() {
  std::size_t width = 0;
  // The first pass finds the widest usage text. The second pads every row to that width plus two,
  // so the subtraction cannot go below zero and the descriptions line up.
  for (const Option& option : kOptions) width = std::max(width, optionUsage(option).size());
  std::string text = "Usage: zibbo [options]\n\nOptions:\n";
  for (const Option& option : kOptions) {
    const std::string usage = optionUsage(option);
    text += "  " + usage + std::string(width - usage.size() + 2, ' ') + std::string(option.help) + "\n";
  }
  return text;
}

}  // namespace zibbo
