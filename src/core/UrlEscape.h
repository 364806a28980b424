#pragma once
// Percent-encoding of link parameters and URL parts. Works on bytes, so UTF-8 text passes
// through escaping and decoding unchanged; decoding yields raw bytes and never fails.
#include <string>
#include <string_view>

namespace zibbo {

class UrlEscape {
 public:
  // "%XX" (either letter case) becomes its byte; '+' stays '+'; a '%' not followed by two
  // hexadecimal digits is kept as it stands.
  static std::string percentDecode(std::string_view text);
  // percentDecode(), except that '+' reads as a blank.
  static std::string urlDecode(std::string_view text);
  // Keeps A-Z a-z 0-9 - _ . ~ and writes every other byte as upper-case "%XX"; a blank is "%20".
  static std::string percentEncode(std::string_view text);
  // percentEncode(), except that a blank is written as '+'.
  static std::string formEncode(std::string_view text);
};

}  // namespace zibbo
