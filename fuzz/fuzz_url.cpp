// Link parameters and URLs come from outside: the decoders must take any bytes, and escaping
// must always be undone by the matching decoder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/UrlEscape.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_url: %s\n", what);
    // The abort is what makes the fuzzer keep the input; the message tells which rule broke.
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zibbo::UrlEscape;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string percent = UrlEscape::percentDecode(input);
  const std::string url = UrlEscape::urlDecode(input);
  check(percent.size() <= input.size(), "percentDecode grew the text");
  // Must come before the loop, which indexes both texts by the length of one.
  check(url.size() == percent.size(), "the decoders differ in length");
  // For "a+b" the results are "a+b" and "a b"; for "a%2Bb" both hold a real '+'.
  for (std::size_t i = 0; i < url.size(); ++i)
    check(url[i] == percent[i] || (percent[i] == '+' && url[i] == ' '), "the decoders differ beyond '+'");

  const std::string encoded = UrlEscape::percentEncode(input);
  const std::string form = UrlEscape::formEncode(input);
  check(UrlEscape::percentDecode(encoded) == input, "percentDecode(percentEncode(x)) != x");
  check(UrlEscape::urlDecode(form) == input, "urlDecode(formEncode(x)) != x");
  // This holds only if percentEncode escapes '+' too, as urlDecode would turn a bare one into a
  // blank.
  check(UrlEscape::urlDecode(encoded) == input, "urlDecode(percentEncode(x)) != x");
  check(encoded.find(' ') == std::string::npos && form.find(' ') == std::string::npos, "a blank was left");
  // The worst case is each byte becoming '%' and two hex digits, so 2 bytes give at most 6.
  check(encoded.size() <= 3 * input.size(), "percentEncode grew too much");
  return 0;
}
