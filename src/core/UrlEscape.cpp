/*
 * Escapes and unescapes text byte by byte. The four public functions are two shared loops, each
 * with a flag that says whether a blank and '+' stand for each other.
 */
#include "core/UrlEscape.h"

namespace zibbo {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

std::string decode(std::string_view text, bool plusIsBlank) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must lie inside the text, so a trailing "%4" is copied as it stands.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = hexValue(text[i + 1]);
      const int lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // For "%2F" this is 2 * 16 + 15 = 47, a slash. Going on from here skips the '+' test
        // below, so "%2B" stays a plus even in urlDecode().
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(c == '+' && plusIsBlank ? ' ' : c);
  }
  return out;
}

std::string encode(std::string_view text, bool blankAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // As unsigned, a byte such as 0xC3 splits into the indices 12 and 3; a negative char would
    // index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out.push_back(ch);
    } else if (c == ' ' && blankAsPlus) {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace

std::string UrlEscape::percentDecode(std::string_view text) { return decode(text, false); }
std::string UrlEscape::urlDecode(std::string_view text) { return decode(text, true); }
std::string UrlEscape::percentEncode(std::string_view text) { return encode(text, false); }
std::string UrlEscape::formEncode(std::string_view text) { return encode(text, true); }

}  // namespace zibbo
