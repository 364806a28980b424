#pragma once
// "{0}"-style text formatting for texts that come from outside (remote settings, data files),
// so a bad format is reported, never thrown, and the caller falls back to its own text.
// Number texts are written out by hand: no locale ever changes them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo {

class TextFormat {
 public:
  // Replaces each "{index}" by args[index]; "{{" and "}}" are literal braces. A format item may
  // carry an alignment ("{0,5}" pads on the left, "{0,-5}" on the right, counted in bytes) and
  // a format part ("{0:N0}"), which is ignored because the arguments are text already.
  // Nothing when a brace is unbalanced, an index is not a number or has no argument.
  static std::optional<std::string> format(std::string_view pattern, const std::vector<std::string>& args);
  // format(), or `fallback` when the pattern is bad.
  static std::string formatOr(std::string_view pattern, const std::vector<std::string>& args,
                              std::string_view fallback);

  static std::string integer(std::int64_t value);         // "-1234567"
  static std::string groupedInteger(std::int64_t value);  // "-1,234,567", as "N0" writes it
  static std::string twoDigits(std::int64_t value);       // "07", "-07", "123"
};

}  // namespace zibbo
