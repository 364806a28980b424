/*
 * Checks two ways of escaping text for URLs that differ in the blank: one writes %20 and keeps '+'
 * when decoding, the other uses '+' for a blank. Both work on bytes, so the input need not be
 * UTF-8. Decoding cannot fail, as a malformed escape is passed through.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/UrlEscape.h"

namespace zibbo {
namespace {

TEST(UrlEscape, Decoding) {
  struct Case {
    std::string in;
    std::string percent;  // '+' kept
    std::string url;      // '+' as a blank
  };
  // A '%' without two hex digits after it stays, and decoding resumes at the very next byte. So
  // %%41 keeps the first '%' and turns %41 into A, and in %+1 the '+' still becomes a blank for
  // urlDecode().
  const Case cases[] = {
      {"", "", ""},
      {"plain", "plain", "plain"},
      {"a%20b", "a b", "a b"},
      {"a+b", "a+b", "a b"},
      {"%2B+%2b", "+++", "+ +"},
      {"%41%62%7E", "Ab~", "Ab~"},
      {"%e2%9c%93 %E2%9C%93", "\xE2\x9C\x93 \xE2\x9C\x93", "\xE2\x9C\x93 \xE2\x9C\x93"},
      {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},  // raw UTF-8 passes through
      {"%00x", std::string("\0x", 2), std::string("\0x", 2)},
      {"%FF%80", "\xFF\x80", "\xFF\x80"},  // bytes, whether or not they are UTF-8
      // Malformed escapes stay as they are.
      {"%zz", "%zz", "%zz"},
      {"%4", "%4", "%4"},
      {"%", "%", "%"},
      {"100%", "100%", "100%"},
      {"%g1%1g", "%g1%1g", "%g1%1g"},
      {"%%41", "%A", "%A"},
      {"%2", "%2", "%2"},
      {"%+1", "%+1", "% 1"},
      {"%252B", "%2B", "%2B"},  // decoded once only
      {"key=a%26b&x=%3D", "key=a&b&x==", "key=a&b&x=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlEscape::percentDecode(c.in), c.percent) << c.in;
    EXPECT_EQ(UrlEscape::urlDecode(c.in), c.url) << c.in;
  }
}

TEST(UrlEscape, Escaping) {
  struct Case {
    std::string in;
    std::string percent;  // blank as %20
    std::string form;     // blank as '+'
  };
  // A real '+' becomes %2B in both forms; left bare, it would come back from urlDecode() as a
  // blank.
  const Case cases[] = {
      {"", "", ""},
      {"AZaz09-_.~", "AZaz09-_.~", "AZaz09-_.~"},
      {"Zibbo App Feedback", "Zibbo%20App%20Feedback", "Zibbo+App+Feedback"},
      {"a+b", "a%2Bb", "a%2Bb"},
      {"100% & =?/#", "100%25%20%26%20%3D%3F%2F%23", "100%25+%26+%3D%3F%2F%23"},
      {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
      {"\xE2\x9C\x93", "%E2%9C%93", "%E2%9C%93"},
      {std::string("\0\n\x7F", 3), "%00%0A%7F", "%00%0A%7F"},
      {"\xFF", "%FF", "%FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlEscape::percentEncode(c.in), c.percent) << c.in;
    EXPECT_EQ(UrlEscape::formEncode(c.in), c.form) << c.in;
  }
}

TEST(UrlEscape, EveryByteSurvivesARoundTrip) {
  std::string all;
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // This tail already looks escaped, so it survives only if each '%' is itself written as %25.
  all += " + %zz %";
  EXPECT_EQ(UrlEscape::percentDecode(UrlEscape::percentEncode(all)), all);
  EXPECT_EQ(UrlEscape::urlDecode(UrlEscape::formEncode(all)), all);
  // This mixed pair works because percentEncode() leaves no bare '+' for urlDecode() to turn into
  // a blank.
  EXPECT_EQ(UrlEscape::urlDecode(UrlEscape::percentEncode(all)), all);
}

}  // namespace
}  // namespace zibbo
