#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/DateIds.h"

namespace zibbo {
namespace {

TEST(DateIds, DateForms) {
  struct Case {
    DateTime date;
    const char* text;
    std::int32_t id;
    const char* topic;
  };
  const Case cases[] = {
      {DateTime::fromParts(2026, 1, 1), "20260101", 20260101, "01012026"},
      {DateTime::fromParts(1983, 5, 29, 23, 59, 59), "19830529", 19830529, "05291983"},
      {DateTime::fromParts(2024, 2, 29, 12, 0, 0, 0, DateTimeKind::Local), "20240229", 20240229, "02292024"},
      {DateTime::fromParts(2025, 12, 31, 0, 0, 0, 0, DateTimeKind::Utc), "20251231", 20251231, "12312025"},
      {DateTime::minValue(), "00010101", 10101, "01010001"},
      {DateTime::maxValue(), "99991231", 99991231, "12319999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateIds::getDateAsString(c.date), c.text);
    EXPECT_EQ(DateIds::getDateAsDateID(c.date), c.id) << c.text;
    EXPECT_EQ(DateIds::getDateAsTopicString(c.date), c.topic) << c.text;
  }
}

// Today's ids read the UTC clock whatever the device's zone; Eastern is always UTC-5.
TEST(DateIds, TodayInUtcAndEastern) {
  struct Case {
    DateTime utc;
    std::int64_t deviceOffset;
    const char* utcText;
    const char* easternText;
  };
  const Case cases[] = {
      {DateTime::fromParts(2026, 1, 1, 12, 0, 0), 0, "20260101", "20260101"},
      {DateTime::fromParts(2026, 1, 1, 4, 59, 59), 0, "20260101", "20251231"},
      {DateTime::fromParts(2026, 1, 1, 5, 0, 0), 0, "20260101", "20260101"},
      // Late evening in a zone ahead: the local day is already the next one.
      {DateTime::fromParts(2026, 6, 30, 23, 0, 0), 3 * 3600, "20260630", "20260630"},
      // Summer in New York: real Eastern time would be UTC-4, the game still uses UTC-5.
      {DateTime::fromParts(2026, 7, 4, 4, 30, 0), -4 * 3600, "20260704", "20260703"},
      {DateTime::fromParts(2024, 3, 1, 2, 0, 0), 0, "20240301", "20240229"},
      {DateTime::fromParts(1, 1, 1, 3, 0, 0), 0, "00010101", "00010101"},  // clamps at the start
  };
  for (const auto& c : cases) {
    const FakeClock clock(c.utc, c.deviceOffset);
    SCOPED_TRACE(c.utc.toIsoString());
    EXPECT_EQ(DateIds::getTodaysUTCDateAsString(clock), c.utcText);
    EXPECT_EQ(DateIds::getTodaysDateAsDateID(clock), std::stoi(c.utcText));
    EXPECT_EQ(DateIds::getTodaysEasternTimeDateAsString(clock), c.easternText);
    EXPECT_EQ(DateIds::getTodaysEasternTimeDateID(clock), std::stoi(c.easternText));
  }
}

TEST(DateIds, EasternDateIsFiveHoursBehindUtc) {
  const FakeClock clock(DateTime::fromParts(2026, 3, 8, 3, 15, 0), 3600);
  const DateTime eastern = DateIds::getTodaysEasternTimeDate(clock);
  EXPECT_EQ(eastern, DateTime::fromParts(2026, 3, 7, 22, 15, 0));
  EXPECT_EQ(clock.utcNow() - eastern, TimeSpan::fromSeconds(5 * 3600));
}

}  // namespace
}  // namespace zibbo
