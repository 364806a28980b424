/*
 * Checks the typed encodings that PlayerPrefsEx lays over a key-value store. The fixture registers
 * a MemoryStore as the KeyValueStore service, and the static P calls work on it. A test can
 * therefore write through P and look at the raw value, or plant raw text and read it through P.
 * Booleans are kept as integers, 64-bit integers and dates as decimal text, and lists as text
 * joined by '|'. Reads of damaged text give defaults, and the tests that look for a log line start
 * their capture before those reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "store/MemoryStore.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {
namespace {

using P = PlayerPrefsEx;

class PlayerPrefsExTest : public ::testing::Test {
 protected:
  MemoryStore store;
  // Declared after store, so the registration ends before the store it points to is destroyed.
  ScopedService<KeyValueStore> registered{&store};
};

TEST_F(PlayerPrefsExTest, EveryEncodingRoundTrips) {
  P::SetBool("bool.true", true);
  P::SetBool("bool.false", false);
  EXPECT_TRUE(P::GetBool("bool.true"));
  EXPECT_FALSE(P::GetBool("bool.false"));
  // Looks past P at the raw integer, since a round trip alone would pass with any pair of values.
  EXPECT_EQ(store.getInt("bool.true"), 1);
  EXPECT_EQ(store.getInt("bool.false"), 0);

  for (std::int32_t v : {INT32_MIN, -1, 0, 7, INT32_MAX}) {
    P::SetInt("int", v);
    EXPECT_EQ(P::GetInt("int"), v);
  }
  for (float v : {-0.0f, 1.5f, -3.25e-7f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::infinity()}) {
    P::SetFloat("float", v);
    EXPECT_EQ(P::GetFloat("float"), v);
    EXPECT_EQ(std::signbit(P::GetFloat("float")), std::signbit(v));
  }
  for (const std::string& v :
       {std::string(), std::string("h\xC3\xA9llo"), std::string("a|b"), std::string("x\0y", 3)}) {
    P::SetString("string", v);
    EXPECT_EQ(P::GetString("string"), v);
  }
  // 4294967296 is 2^32: cut to 32 bits it would read back as 0.
  for (std::int64_t v : {INT64_MIN, std::int64_t{-42}, std::int64_t{0}, std::int64_t{4'294'967'296}, INT64_MAX}) {
    P::SetLong("long", v);
    EXPECT_EQ(P::GetLong("long"), v);
  }
  for (DateTime v : {DateTime::minValue(), DateTime::maxValue(), DateTime::fromParts(2026, 1, 1, 12, 30, 15, 250),
                     DateTime::fromTicks(DateTime::kUnixEpochTicks + 1, DateTimeKind::Utc)}) {
    // Only the ticks are stored. The last date goes in as Utc and comes back with the same ticks,
    // but Unspecified. It lies one tick past the epoch, so rounding to milliseconds would show.
    P::SetDateTime("date", v);
    const DateTime back = P::GetDateTime("date");
    EXPECT_EQ(back.ticks(), v.ticks());
    EXPECT_EQ(back.kind(), DateTimeKind::Unspecified);
  }
  for (const std::vector<std::int32_t>& v :
       std::vector<std::vector<std::int32_t>>{{}, {0}, {1, 2, 3}, {INT32_MIN, INT32_MAX, -5}}) {
    P::SetIntArray("ints", v);
    EXPECT_EQ(P::GetIntArray("ints"), v);
  }
  // Empty elements count by position: {"", ""} is stored as "|" and splits into two again. The
  // list {""} is missing here because it cannot round trip; ListTexts covers it.
  for (const std::vector<std::string>& v : std::vector<std::vector<std::string>>{
           {}, {"a"}, {"a", "", "c"}, {"", "x"}, {"x", ""}, {"", ""}, {"two words", "\xE2\x9C\x93"}}) {
    P::SetStringArray("strings", v);
    EXPECT_EQ(P::GetStringArray("strings"), v);
  }
}

// Each value stored here equals what an absent key reads, so HasKey is the one way to tell them
// apart.
TEST_F(PlayerPrefsExTest, HasKeySeesEveryKindAndEncoding) {
  EXPECT_FALSE(P::HasKey("k"));
  P::SetBool("b", false);
  P::SetFloat("f", 0.0f);
  P::SetString("s", "");
  P::SetIntArray("l", {});
  for (const char* key : {"b", "f", "s", "l"}) EXPECT_TRUE(P::HasKey(key)) << key;
  EXPECT_FALSE(P::HasKey("B"));
}

TEST_F(PlayerPrefsExTest, AbsentKeysReadTheirDefaults) {
  EXPECT_FALSE(P::GetBool("none"));
  EXPECT_EQ(P::GetInt("none"), 0);
  EXPECT_EQ(P::GetFloat("none"), 0.0f);
  EXPECT_EQ(P::GetString("none"), "");
  EXPECT_EQ(P::GetLong("none"), 0);
  EXPECT_TRUE(P::GetDateTime("none").isMin());
  EXPECT_TRUE(P::GetIntArray("none").empty());
  EXPECT_TRUE(P::GetStringArray("none").empty());
  EXPECT_FALSE(P::HasKey("none"));
}

// Text as a damaged or hand-edited store may hold it, read as a 64-bit integer and as a date.
TEST_F(PlayerPrefsExTest, StoredTextReadAsLongAndDate) {
  // A single expected number serves both reads, as the expected date is worked out from asLong.
  struct Case {
    std::string stored;
    std::int64_t asLong;
  };
  // Space around the number, one sign and leading zeros are accepted; the rest of the text must be
  // ASCII digits to its end. A number outside 64 bits reads 0 and is not clamped. The last entry
  // is three bytes, '4', NUL, '2', and must read as neither 4 nor 42.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"42", 42},
      {" 42 ", 42},
      {"\t42\r\n", 42},
      {"+42", 42},
      {"-42", -42},
      {"007", 7},
      {"4 2", 0},
      {"42abc", 0},
      {"0x10", 0},
      {"1.5", 0},
      {"1e3", 0},
      {"+", 0},
      {"-", 0},
      {"   ", 0},
      {"+-1", 0},
      {"--1", 0},
      {"\xEF\xBC\x91\xEF\xBC\x92", 0},  // full-width digits
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", 0},
      {"-9223372036854775809", 0},
      {"99999999999999999999999", 0},
      {"3155378975999999999", DateTime::kMaxTicks},
      {"3155378976000000000", DateTime::kMaxTicks + 1},
      {std::string("4\0", 2) + "2", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stored \"" + c.stored + "\"");
    store.setString("k", c.stored);
    EXPECT_EQ(P::GetLong("k"), c.asLong);
    const DateTime date = P::GetDateTime("k");
    // A good integer can still be no date: 3155378976000000000 is one past kMaxTicks, so GetLong
    // returns it while GetDateTime gives ticks 0.
    EXPECT_EQ(date.ticks(), DateTime::isValidTicks(c.asLong) ? c.asLong : 0);
    EXPECT_EQ(date.kind(), DateTimeKind::Unspecified);
  }
}

TEST_F(PlayerPrefsExTest, UnreadableTextIsLoggedButEmptyTextIsNot) {
  log::Capture capture;
  store.setString("empty", "");
  EXPECT_EQ(P::GetLong("empty"), 0);
  EXPECT_TRUE(capture.lines().empty());
  store.setString("letters", "twelve");
  EXPECT_EQ(P::GetLong("letters"), 0);
  EXPECT_TRUE(capture.contains("letters"));
  // "-5" is a well-formed integer, but the date read turns it down, and that too is logged under
  // its key.
  store.setString("negative", "-5");
  EXPECT_TRUE(P::GetDateTime("negative").isMin());
  EXPECT_TRUE(capture.contains("negative"));
}

TEST_F(PlayerPrefsExTest, DamagedIntegerListPiecesReadZeroInPlace) {
  struct Case {
    const char* stored;
    std::vector<std::int32_t> expected;
    bool damaged;
  };
  // Each piece between delimiters is read by itself, and a bad one becomes 0 in its place, so
  // later elements keep their index. "1|2|" splits into "1", "2" and "", giving {1, 2, 0}. Wholly
  // empty text is the exception: it is an empty list and not damage.
  const Case cases[] = {
      {"", {}, false},
      {"1|2|3", {1, 2, 3}, false},
      {" 7 |+8|-9", {7, 8, -9}, false},
      {"-2147483648|2147483647", {INT32_MIN, INT32_MAX}, false},
      {"1||3", {1, 0, 3}, true},
      {"1|x|3", {1, 0, 3}, true},
      {"2147483648|-2147483649|5", {0, 0, 5}, true},
      {"|", {0, 0}, true},
      {"abc", {0}, true},
      {"1|2|", {1, 2, 0}, true},
      {"[1,2]", {0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    log::Capture capture;
    store.setString("list", c.stored);
    EXPECT_EQ(P::GetIntArray("list"), c.expected);
    // Compared both ways: damaged lists must log the key, and good ones must not. The capture is
    // new in each round, so an earlier line cannot count.
    EXPECT_EQ(capture.contains("list"), c.damaged);
  }
}

TEST_F(PlayerPrefsExTest, EncodingsReadThroughAKeyOfAnotherKindGiveDefaults) {
  store.setInt("number", 5);
  store.setString("text", "1");
  log::Capture capture;
  // The integer 5 is not turned into the text "5" on the way, nor the text "1" into true below: a
  // key of another kind reads as its default.
  EXPECT_EQ(P::GetLong("number"), 0);
  EXPECT_TRUE(P::GetDateTime("number").isMin());
  EXPECT_TRUE(P::GetIntArray("number").empty());
  EXPECT_TRUE(P::GetStringArray("number").empty());
  EXPECT_FALSE(P::GetBool("text"));
  EXPECT_TRUE(capture.contains("number"));
  EXPECT_TRUE(capture.contains("text"));
}

// The rule is greater than zero, not different from zero, so -1 reads false.
TEST_F(PlayerPrefsExTest, BoolReadsPositiveIntegersAsTrue) {
  const std::pair<std::int32_t, bool> cases[] = {{2, true},  {1, true},   {INT32_MAX, true},
                                                 {0, false}, {-1, false}, {INT32_MIN, false}};
  for (auto [stored, expected] : cases) {
    store.setInt("bool", stored);
    EXPECT_EQ(P::GetBool("bool"), expected) << stored;
  }
}

TEST_F(PlayerPrefsExTest, LongIsWrittenAsPlainDecimalText) {
  P::SetLong("long", -1234567890123);
  EXPECT_EQ(store.getString("long"), "-1234567890123");
  P::SetLong("long", 42);
  EXPECT_EQ(store.getString("long"), "42");
  // The magnitude 9223372036854775808 does not fit in a signed 64-bit integer, so writing this
  // value by negating it first would overflow.
  P::SetLong("long", INT64_MIN);
  EXPECT_EQ(store.getString("long"), "-9223372036854775808");
}

TEST_F(PlayerPrefsExTest, LocalAndUtcDatesWithTheSameWallClockAreStoredAlike) {
  const DateTime local = DateTime::fromParts(2026, 3, 1, 8, 30, 0, 0, DateTimeKind::Local);
  const DateTime utc = DateTime::fromParts(2026, 3, 1, 8, 30, 0, 0, DateTimeKind::Utc);
  P::SetDateTime("local", local);
  P::SetDateTime("utc", utc);
  // Nothing is shifted to a common zone: 08:30 local and 08:30 UTC give the same ticks and the
  // same text. The kind is lost, so the text form below has no zone mark.
  EXPECT_EQ(store.getString("local"), store.getString("utc"));
  EXPECT_EQ(store.getString("local"), std::to_string(local.ticks()));
  EXPECT_EQ(P::GetDateTime("utc").toIsoString(), "2026-03-01T08:30:00");
}

TEST_F(PlayerPrefsExTest, ListTexts) {
  P::SetIntArray("ints", {1, 2, 3});
  EXPECT_EQ(store.getString("ints"), "1|2|3");

  P::SetIntArray("ints", {});
  EXPECT_EQ(store.getString("ints"), "");
  // The stored text is empty, but the key exists, which tells an emptied list from one never set.
  EXPECT_TRUE(P::HasKey("ints"));
  EXPECT_EQ(P::GetIntArray("ints").size(), 0u);

  P::SetStringArray("strings", {"a", "", "c"});
  EXPECT_EQ(store.getString("strings"), "a||c");
  EXPECT_EQ(P::GetStringArray("strings"), (std::vector<std::string>{"a", "", "c"}));

  // A single empty element cannot be told from an empty list.
  P::SetStringArray("strings", {""});
  EXPECT_EQ(store.getString("strings"), "");
  EXPECT_EQ(P::GetStringArray("strings").size(), 0u);

  // Elements are not escaped: one holding the delimiter comes back as two.
  P::SetStringArray("strings", {"left|right"});
  EXPECT_EQ(P::GetStringArray("strings"), (std::vector<std::string>{"left", "right"}));
  // Saved lists depend on this character: with another one, "1|2|3" would no longer split into
  // three.
  EXPECT_EQ(PlayerPrefsEx::delimiter, '|');
}

}  // namespace
}  // namespace zibbo
