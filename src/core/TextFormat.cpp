/*
 * Fills numbered placeholders in one pass over the pattern and writes integers as text. The
 * readers share the index i, and each one moves it past what it consumed. Any malformed item ends
 * the whole call with nothing, so a half-filled text never gets out. The integer writers put the
 * sign in front of digits made from the magnitude alone.
 */
#include "core/TextFormat.h"

#include <utility>

namespace zibbo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Largest index or alignment a format item may name; larger ones are bad formats.
constexpr std::size_t kMaxNumber = 1'000'000;

// Needs at least one digit and leaves i on the first character after the number. The limit is
// tested after every digit, long before out could overflow: 999999 passes and 1000000 does not.
bool readNumber(std::string_view s, std::size_t& i, std::size_t& out) {
  if (i >= s.size() || !isDigit(s[i])) return false;
  out = 0;
  while (i < s.size() && isDigit(s[i])) {
    out = out * 10 + static_cast<std::size_t>(s[i] - '0');
    if (out >= kMaxNumber) return false;
    ++i;
  }
  return true;
}

void skipBlanks(std::string_view s, std::size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
}

// The digits of |value|, built from the end so the smallest integer needs no special case.
std::string magnitudeDigits(std::int64_t value, bool grouped) {
  // Negating in unsigned arithmetic is defined even for the smallest value, whose magnitude
  // 9223372036854775808 does not fit in int64_t.
  std::uint64_t m = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string rev;
  int count = 0;
  // The body runs at least once, so zero gives "0".
  do {
    // The comma goes in before the 4th, 7th and later digits counted from the right: 1234567 is
    // built as "765,432,1" and then reversed.
    if (grouped && count > 0 && count % 3 == 0) rev.push_back(',');
    rev.push_back(static_cast<char>('0' + m % 10));
    m /= 10;
    ++count;
  } while (m != 0);
  return std::string(rev.rbegin(), rev.rend());
}

}  // namespace

std::optional<std::string> TextFormat::format(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      return std::nullopt;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    ++i;
    std::size_t index = 0;
    if (!readNumber(pattern, i, index)) return std::nullopt;
    skipBlanks(pattern, i);
    bool leftAlign = false;
    std::size_t width = 0;
    if (i < pattern.size() && pattern[i] == ',') {
      ++i;
      skipBlanks(pattern, i);
      if (i < pattern.size() && pattern[i] == '-') {
        leftAlign = true;
        ++i;
      }
      if (!readNumber(pattern, i, width)) return std::nullopt;
      skipBlanks(pattern, i);
    }
    if (i < pattern.size() && pattern[i] == ':') {
      // Skips the format part up to its closing brace; an opening brace inside it makes the
      // pattern bad.
      while (i < pattern.size() && pattern[i] != '}') {
        if (pattern[i] == '{') return std::nullopt;
        ++i;
      }
    }
    if (i >= pattern.size() || pattern[i] != '}') return std::nullopt;
    ++i;
    if (index >= args.size()) return std::nullopt;
    const std::string& arg = args[index];
    // The width is a minimum: a longer argument is never cut. "{0,5}" with "abc" gets two blanks
    // in front.
    const std::size_t pad = width > arg.size() ? width - arg.size() : 0;
    if (!leftAlign) out.append(pad, ' ');
    out += arg;
    if (leftAlign) out.append(pad, ' ');
  }
  return out;
}

std::string TextFormat::formatOr(std::string_view pattern, const std::vector<std::string>& args,
                                 std::string_view fallback) {
  if (auto text = format(pattern, args)) return std::move(*text);
  return std::string(fallback);
}

std::string TextFormat::integer(std::int64_t value) { return (value < 0 ? "-" : "") + magnitudeDigits(value, false); }

std::string TextFormat::groupedInteger(std::int64_t value) {
  return (value < 0 ? "-" : "") + magnitudeDigits(value, true);
}

std::string TextFormat::twoDigits(std::int64_t value) {
  std::string digits = magnitudeDigits(value, false);
  // The sign is not counted as a digit, so -7 becomes "-07".
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return (value < 0 ? "-" : "") + digits;
}

}  // namespace zibbo
