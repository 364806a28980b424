/*
 * Checks the filling of numbered places in a pattern and the writing of integers as text. For a
 * bad pattern format() gives nullopt and no partial text, and formatOr() turns that into a
 * fallback the caller chose. The integer helpers are tried up to both ends of the signed 64-bit
 * range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/TextFormat.h"

namespace zibbo {
namespace {

TEST(TextFormat, GoodFormats) {
  // The empty fourth argument is still an argument: {3} gives nothing between its brackets,
  // whereas an index past the end is an error.
  const std::vector<std::string> args = {"Ann", "42", "{1}", ""};
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // Doubled braces are taken in pairs from the left, so {{{0}}} is a literal brace, item 0 and a
  // literal brace. A width only pads, on the left if positive and on the right if negative; 2 is
  // too narrow for Ann and cuts nothing.
  const Case cases[] = {
      {"", ""},
      {"no items", "no items"},
      {"{0}", "Ann"},
      {"Hi {0}, you have {1} coins", "Hi Ann, you have 42 coins"},
      {"{1}{0}{1}", "42Ann42"},
      {"{{0}}", "{0}"},
      {"{{{0}}}", "{Ann}"},
      {"}}{{", "}{"},
      {"{2}", "{1}"},  // an argument is never formatted again
      {"[{3}]", "[]"},
      {"{0,5}|{0,-5}|{0,2}", "  Ann|Ann  |Ann"},
      {"{1:N0} points", "42 points"},
      {"{0 }", "Ann"},
      {"{00}", "Ann"},
      {"héllo {0} ✓", "héllo Ann ✓"},
  };
  for (const auto& c : cases) {
    const auto got = TextFormat::format(c.pattern, args);
    // Reading an empty optional is undefined, so the test has to stop here before the dereference
    // below.
    ASSERT_TRUE(got.has_value()) << c.pattern;
    EXPECT_EQ(*got, c.expected) << c.pattern;
  }
}

TEST(TextFormat, BadFormatsAreReportedNotThrown) {
  const std::vector<std::string> args = {"a", "b"};
  // One bad place spoils the whole pattern: {1}{2} fails although {1} is valid, as two arguments
  // allow only 0 and 1. The eleven-digit index and width exceed 32 bits and must be refused, not
  // wrapped into range.
  const char* cases[] = {
      "{",    "}",    "{0",    "0}",    "x { y",         "x } y",           "{2}",         "{-1}", "{a}", "{}",
      "{ 0}", "{0,}", "{0,x}", "{0:{}", "{99999999999}", "{0,99999999999}", "ok {0} {{ {", "{0}}", "{{}", "{1}{2}",
  };
  for (const char* pattern : cases) {
    EXPECT_EQ(TextFormat::format(pattern, args), std::nullopt) << pattern;
  }
  EXPECT_EQ(TextFormat::format("{0}", {}), std::nullopt);
  EXPECT_EQ(TextFormat::formatOr("{5} left", args, "Something went wrong"), "Something went wrong");
  EXPECT_EQ(TextFormat::formatOr("{1} left", args, "Something went wrong"), "b left");
}

TEST(TextFormat, Numbers) {
  // The magnitude of this value is one more than kMax, so simply negating it to get its digits
  // would overflow.
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t value;
    const char* plain;
    const char* grouped;
    const char* twoDigits;
  };
  // The sign counts neither as a digit nor towards a group: -7 becomes -07 and -1000 becomes
  // -1,000. Two digits is a minimum, so longer numbers stay whole.
  const Case cases[] = {
      {0, "0", "0", "00"},
      {7, "7", "7", "07"},
      {-7, "-7", "-7", "-07"},
      {59, "59", "59", "59"},
      {999, "999", "999", "999"},
      {1000, "1000", "1,000", "1000"},
      {-1000, "-1000", "-1,000", "-1000"},
      {1234567, "1234567", "1,234,567", "1234567"},
      {100000, "100000", "100,000", "100000"},
      {2147483647, "2147483647", "2,147,483,647", "2147483647"},
      {kMax, "9223372036854775807", "9,223,372,036,854,775,807", "9223372036854775807"},
      {kMin, "-9223372036854775808", "-9,223,372,036,854,775,808", "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextFormat::integer(c.value), c.plain);
    EXPECT_EQ(TextFormat::groupedInteger(c.value), c.grouped);
    EXPECT_EQ(TextFormat::twoDigits(c.value), c.twoDigits);
  }
}

}  // namespace
}  // namespace zibbo
