// The link-parameter text, the query of a link URL, the readings of link values and the
// escaping of mail fields.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/UrlEscape.h"
#include "online/links/VRXUtils.h"

namespace zibbo {
namespace {

TEST(LinkParameters, PairTextsAndQueriesParseAsLinksWriteThem) {
  struct Case {
    const char* text;
    bool isUrl;
    LinkParameters expected;
  };
  // A pair is kept if it splits at "=" into exactly two pieces and its key is not empty. In the
  // first row "c=3=4" has three pieces and "=5" has no key, so both go, while "d=" stays with an
  // empty value. A repeated key takes the last value, "+" stays a plus, and broken escapes stay as
  // written.
  const Case cases[] = {
      {"a=1&&b=2&c=3=4&=5&d=", false, {{"a", "1"}, {"b", "2"}, {"d", ""}}},
      {"x=%41%2B+", false, {{"x", "A++"}}},
      {"a=1&a=2", false, {{"a", "2"}}},
      {"k=%zz%4", false, {{"k", "%zz%4"}}},
      {"", false, {}},
      {"https://links.zibbo.game/open?x=1&y=2#top", true, {{"x", "1"}, {"y", "2#top"}}},
      {"https://links.zibbo.game/open?a=?&b=c?d", true, {{"a", "?"}, {"b", "c?d"}}},
      {"https://links.zibbo.game/open", true, {}},
      {"", true, {}},
      // A padded "v" left unescaped splits into more than two pieces, so the pair is dropped.
      {"https://links.zibbo.game/open?v=U2FsdGVkX18AESIzRFVmdw==", true, {}},
      {"https://links.zibbo.game/open?v=U2FsdGVkX18AESIzRFVmdw%3D%3D", true, {{"v", "U2FsdGVkX18AESIzRFVmdw=="}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The URL reading starts after the first "?": later ones belong to values, and a "#top" stays
    // in the last value.
    EXPECT_EQ(c.isUrl ? VRXUtils::GetParams(c.text) : VRXUtils::KeyValueStringToDict(c.text), c.expected);
  }
  // The second argument is a set of separators, each of which splits on its own.
  EXPECT_EQ(VRXUtils::KeyValueStringToDict("a=1;b=2&c=3", ";&"), (LinkParameters{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
}

TEST(LinkParameters, NumbersAndSwitchesReadOnlyInTheirPlainForms) {
  struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Blanks around the number, one sign and leading zeros are accepted. Both ends of the 32-bit
  // range read, and one step beyond either gives no value instead of wrapping. The last row is a
  // digit three of another script.
  const IntCase ints[] = {
      {"42", 42},
      {" -50\t", -50},
      {"+7", 7},
      {"007", 7},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"2147483648", {}},
      {"-2147483649", {}},
      {"99999999999999999999", {}},
      {"1.5", {}},
      {"", {}},
      {" ", {}},
      {"0x10", {}},
      {"1e3", {}},
      {"--1", {}},
      {"1 2", {}},
      {"\xD9\xA3", {}},
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VRXUtils::ReadInt(c.text), c.value);
    // 99 is in no row, so an output left untouched would show: a failed reading has to write 0.
    std::int32_t out = 99;
    EXPECT_EQ(VRXUtils::UpdateIntPlayerDataFromDeeplink({{"n", c.text}}, "n", out), c.value.has_value());
    EXPECT_EQ(out, c.value.value_or(0));
  }
  struct BoolCase {
    const char* text;
    std::optional<bool> value;
  };
  const BoolCase bools[] = {{"true", true}, {" TRUE ", true}, {"False", false}, {"1", {}},
                            {"0", {}},      {"yes", {}},      {"", {}},         {"truee", {}}};
  for (const BoolCase& c : bools) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VRXUtils::ReadBool(c.text), c.value);
  }
  // All three start away from their defaults, to show that a missing key clears the variable as
  // well as returning false.
  std::int32_t n = 5;
  bool flag = true;
  std::string text = "old";
  EXPECT_FALSE(VRXUtils::UpdateIntPlayerDataFromDeeplink({}, "n", n));
  EXPECT_FALSE(VRXUtils::UpdateBoolPlayerDataFromDeeplink({}, "b", flag));
  EXPECT_FALSE(VRXUtils::UpdateStringPlayerDataFromDeeplink({}, "s", text));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(flag);
  EXPECT_EQ(text, "");
  // An empty string is a value here, whereas an empty text fails as a number.
  EXPECT_TRUE(VRXUtils::UpdateStringPlayerDataFromDeeplink({{"s", ""}}, "s", text));
}

TEST(LinkParameters, MailFieldsEscapeEveryMarkAndBlank) {
  // The two UTF-8 bytes of the accented letter are escaped one by one, and a blank becomes %20,
  // since percentDecode must give the same text back.
  const std::string text = "Hi & bye?\nA=B #1 50% caf\xC3\xA9+";
  const std::string escaped = VRXUtils::MyEscapeURL(text);
  EXPECT_EQ(escaped, "Hi%20%26%20bye%3F%0AA%3DB%20%231%2050%25%20caf%C3%A9%2B");
  EXPECT_EQ(UrlEscape::percentDecode(escaped), text);
}

}  // namespace
}  // namespace zibbo
