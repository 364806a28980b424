/*
 * Pins the calendar, arithmetic and zone rules of DateTime and the parts of TimeSpan. A date is a
 * count of ticks from the start of year 1 plus a kind, and comparing two dates looks at the ticks
 * alone, so tests check the kind separately where it matters. Bad fields give the minimum date,
 * while arithmetic and conversions that would leave the range stop at its nearer end. Expected
 * values come from fixed tables or, for the walk over every day, from a small calendar kept in the
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/DateTime.h"

namespace zibbo {
namespace {

constexpr std::int64_t kHour = DateTime::kTicksPerHour;

TEST(DateTime, CalendarRoundTrips) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    std::int64_t ticks;  // -1: not pinned
  };
  // A millisecond is 10,000 ticks, so 23:59:59.999 on the last day is 9,999 ticks short of the
  // maximum. Rows with -1 are checked through their fields and the way back from ticks.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 0, DateTime::kUnixEpochTicks},
      {9999, 12, 31, 23, 59, 59, 999, DateTime::kMaxTicks - 9'999},
      {2000, 2, 29, 12, 30, 15, 250, -1},  // leap by the 400 rule
      {2024, 2, 29, 0, 0, 0, 0, -1},
      {1600, 2, 29, 6, 0, 0, 0, -1},
      {2023, 12, 31, 23, 59, 59, 0, -1},
      {4, 2, 29, 0, 0, 0, 0, -1},  // the first leap day
      {2026, 1, 1, 12, 0, 0, 0, 639'028'656'000'000'000},
  };
  for (const auto& c : cases) {
    const DateTime t = DateTime::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc);
    SCOPED_TRACE(t.toIsoString());
    if (c.ticks >= 0) {
      EXPECT_EQ(t.ticks(), c.ticks);
    }
    EXPECT_EQ(t.year(), c.y);
    EXPECT_EQ(t.month(), c.mo);
    EXPECT_EQ(t.day(), c.d);
    EXPECT_EQ(t.hour(), c.h);
    EXPECT_EQ(t.minute(), c.mi);
    EXPECT_EQ(t.second(), c.s);
    EXPECT_EQ(t.millisecond(), c.ms);
    EXPECT_EQ(t.kind(), DateTimeKind::Utc);
    // Building from the ticks alone must give an equal date, even though no kind is passed.
    EXPECT_EQ(DateTime::fromTicks(t.ticks()), t);
  }
}

// Every day of the whole range: each one follows the previous in the calendar and maps back
// to its own ticks.
TEST(DateTime, EveryDayFromYearOneTo9999) {
  // The expected date is carried forward by hand, so an error in DateTime's own calendar cannot
  // hide by appearing on both sides of the comparison.
  int y = 1, m = 1, d = 1;
  // Years divisible by 100 are leap years only if 400 divides them too: 2000 is one, 1900 is not.
  auto isLeap = [](int yr) { return (yr % 4 == 0 && yr % 100 != 0) || yr % 400 == 0; };
  auto monthLength = [&](int yr, int mo) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mo == 2 && isLeap(yr) ? 29 : kDays[mo - 1];
  };
  int failures = 0;
  int dayOfYear = 1;
  // Five failures end the walk, since one calendar error could otherwise report millions of days.
  // The maximum lies within the last day, so the step past it ends the loop.
  for (std::int64_t t = 0; t <= DateTime::kMaxTicks && failures < 5; t += DateTime::kTicksPerDay) {
    const DateTime dt = DateTime::fromTicks(t);
    if (dt.year() != y || dt.month() != m || dt.day() != d || dt.dayOfYear() != dayOfYear ||
        DateTime::fromParts(y, m, d).ticks() != t) {
      ADD_FAILURE() << "day " << t / DateTime::kTicksPerDay << " reads " << dt.toIsoString() << ", expected " << y
                    << "-" << m << "-" << d;
      ++failures;
    }
    ++dayOfYear;
    // The day is raised first and then checked against the month. After 31 December 2023, d
    // becomes 32, which turns the month to 13 and so the year to 2024, with the day of the year
    // back at 1.
    if (++d > monthLength(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
        dayOfYear = 1;
      }
    }
  }
  // The step after 31 December 9999 leaves the test's calendar in year 10000. Any other value
  // means the walk stopped early.
  EXPECT_EQ(y, 10000);
}

TEST(DateTime, WeekdaysAndDaysOfYear) {
  // Weekdays count from Sunday as 0, so Monday is 1 and Friday 5.
  EXPECT_EQ(DateTime::minValue().dayOfWeek(), 1);  // a Monday
  EXPECT_EQ(DateTime::fromParts(2026, 1, 1).dayOfWeek(), 4);
  EXPECT_EQ(DateTime::fromParts(2000, 2, 29).dayOfWeek(), 2);
  EXPECT_EQ(DateTime::fromParts(9999, 12, 31).dayOfWeek(), 5);
  EXPECT_EQ(DateTime::fromParts(2024, 12, 31).dayOfYear(), 366);
  // 2100 is divisible by 4 but has no leap day, so its last day is number 365.
  EXPECT_EQ(DateTime::fromParts(2100, 12, 31).dayOfYear(), 365);
  const DateTime t = DateTime::fromParts(2024, 3, 5, 17, 45, 2, 0, DateTimeKind::Local);
  // The time is dropped and the kind kept. The dates compare equal although one is local and the
  // other has no kind, hence the separate check of the kind.
  EXPECT_EQ(t.date(), DateTime::fromParts(2024, 3, 5));
  EXPECT_EQ(t.date().kind(), DateTimeKind::Local);
}

TEST(DateTime, OutOfRangeFieldsGiveTheMinimumDate) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
  };
  // Each row has one field out of range or a day its month lacks. Nothing is carried over: second
  // 60 does not become the next minute, nor 31 April the first of May.
  const Case cases[] = {
      {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0},
      {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0},
      {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
      {2024, 1, 1, -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const DateTime t = DateTime::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Local);
    EXPECT_TRUE(t.isMin()) << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "."
                           << c.ms;
    // The kind asked for survives even when the fields are refused.
    EXPECT_EQ(t.kind(), DateTimeKind::Local);
  }
}

TEST(DateTime, TicksClampToTheRange) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // Ticks are clamped to the nearer end, unlike bad calendar fields, which give the minimum
  // whichever side they miss on.
  EXPECT_EQ(DateTime::fromTicks(-1).ticks(), 0);
  EXPECT_EQ(DateTime::fromTicks(kMin).ticks(), 0);
  EXPECT_EQ(DateTime::fromTicks(DateTime::kMaxTicks + 1).ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime::fromTicks(kMax).ticks(), DateTime::kMaxTicks);
  EXPECT_FALSE(DateTime::isValidTicks(-1));
  EXPECT_FALSE(DateTime::isValidTicks(DateTime::kMaxTicks + 1));
  EXPECT_TRUE(DateTime::isValidTicks(DateTime::kMaxTicks));
  // The text stops at whole seconds, so the last tick of the range reads 23:59:59.
  EXPECT_EQ(DateTime::maxValue().toIsoString(), "9999-12-31T23:59:59");
  EXPECT_EQ(DateTime::minValue().toIsoString(), "0001-01-01T00:00:00");
}

TEST(DateTime, ArithmeticSaturatesAtBothEnds) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  const DateTime mid = DateTime::fromParts(2026, 6, 15, 8, 0, 0, 0, DateTimeKind::Local);
  const DateTime max = DateTime::maxValue();
  const DateTime min = DateTime::minValue();

  EXPECT_EQ(max.addSeconds(1), max);
  EXPECT_EQ(min.addSeconds(-1), min);
  // So many seconds do not fit a 64-bit tick count, and converting such a double to an integer is
  // undefined in C++. The clamp therefore has to come before the conversion. Infinities take the
  // same way, and NaN leaves the date as it was.
  EXPECT_EQ(mid.addSeconds(1e300), max);
  EXPECT_EQ(mid.addSeconds(-1e300), min);
  EXPECT_EQ(mid.addSeconds(std::numeric_limits<double>::infinity()), max);
  EXPECT_EQ(mid.addSeconds(-std::numeric_limits<double>::infinity()), min);
  EXPECT_EQ(mid.addSeconds(std::nan("")), mid);
  EXPECT_EQ(mid.addDays(1e20), max);
  EXPECT_EQ(max.addTicks(kMax), max);
  EXPECT_EQ(min.addTicks(kMin), min);
  // Here the plain sum of the ticks would overflow 64 bits, so a check made after adding would
  // come too late.
  EXPECT_EQ(mid.addTicks(kMax), max);
  EXPECT_EQ(mid.addTicks(kMin), min);
  // Taking away the most negative span moves forward, to the maximum. Its negation does not fit 64
  // bits, so the subtraction cannot simply negate and add.
  EXPECT_EQ(mid - TimeSpan(kMin), max);
  EXPECT_EQ(mid + TimeSpan(kMax), max);
  // Stopping at an end must not lose the kind, which the comparisons above would not notice.
  EXPECT_EQ(mid.addDays(1e20).kind(), DateTimeKind::Local);

  EXPECT_EQ(mid.addHours(1.5), DateTime::fromParts(2026, 6, 15, 9, 30, 0));
  // 8:00 is 480 minutes after midnight, so 481 back is one minute before it, on the day before.
  EXPECT_EQ(mid.addMinutes(-481), DateTime::fromParts(2026, 6, 14, 23, 59, 0));
  // A second is 10,000,000 ticks, so 0.0001234 seconds are 1234.
  EXPECT_EQ(mid.addSeconds(0.0001234), mid.addTicks(1234));  // rounded to the nearest tick
}

TEST(DateTime, ZoneConversions) {
  // Offsets are seconds ahead of UTC: taken away on the way to UTC, added on the way to local
  // time.
  const std::int64_t plus2 = 2 * 3600;
  const std::int64_t minus5 = -5 * 3600;
  const DateTime local = DateTime::fromParts(2026, 3, 1, 1, 0, 0, 0, DateTimeKind::Local);
  const DateTime utc = DateTime::fromParts(2026, 3, 1, 1, 0, 0, 0, DateTimeKind::Utc);
  const DateTime unspecified = DateTime::fromParts(2026, 3, 1, 1, 0, 0);

  const DateTime toUtc = local.toUniversalTime(plus2);
  EXPECT_EQ(toUtc.kind(), DateTimeKind::Utc);
  // 01:00 less two hours is 23:00 the day before, which is 28 February as 2026 is no leap year.
  EXPECT_EQ(toUtc, DateTime::fromParts(2026, 2, 28, 23, 0, 0));
  EXPECT_EQ(toUtc.toLocalTime(plus2), local);
  EXPECT_EQ(toUtc.toLocalTime(plus2).kind(), DateTimeKind::Local);

  // Already in the wanted kind: unchanged whatever the offset.
  EXPECT_EQ(utc.toUniversalTime(plus2), utc);
  EXPECT_EQ(local.toLocalTime(minus5), local);

  // A date without a kind (as read back from the store) is local on the way to UTC ...
  EXPECT_EQ(unspecified.toUniversalTime(plus2), toUtc);
  EXPECT_EQ(unspecified.toUniversalTime(plus2).kind(), DateTimeKind::Utc);
  // ... and UTC on the way to local.
  EXPECT_EQ(unspecified.toLocalTime(minus5), DateTime::fromParts(2026, 2, 28, 20, 0, 0));
  EXPECT_EQ(unspecified.toLocalTime(minus5).kind(), DateTimeKind::Local);

  // There and back with the same offset must return the first date; the offset is not stored in
  // the date, so callers have to pass the same one.
  EXPECT_EQ(utc.toLocalTime(minus5).toUniversalTime(minus5), utc);
}

TEST(DateTime, ZoneConversionsClampAtTheEnds) {
  // "Never" in a zone ahead of UTC would be before year 1.
  const DateTime never = DateTime::minValue().withKind(DateTimeKind::Local);
  EXPECT_TRUE(never.toUniversalTime(3600).isMin());
  EXPECT_TRUE(DateTime::minValue().toUniversalTime(14 * 3600).isMin());
  EXPECT_TRUE(DateTime::minValue().withKind(DateTimeKind::Utc).toLocalTime(-3600).isMin());
  // A zone behind UTC adds its hours on the way to UTC, which would run past the last tick of
  // 9999.
  EXPECT_EQ(DateTime::maxValue().toUniversalTime(-5 * 3600), DateTime::maxValue());
  EXPECT_EQ(DateTime::maxValue().withKind(DateTimeKind::Utc).toLocalTime(3600), DateTime::maxValue());
}

TEST(DateTime, UnixSeconds) {
  EXPECT_EQ(DateTime::fromUnixSeconds(0).ticks(), DateTime::kUnixEpochTicks);
  EXPECT_EQ(DateTime::fromUnixSeconds(0).kind(), DateTimeKind::Utc);
  // Half a second is exact in a double even at this size, so both the 500 milliseconds and the way
  // back can be checked closely.
  const DateTime t = DateTime::fromUnixSeconds(1767225600.5);  // 2026-01-01 00:00:00.5
  EXPECT_EQ(t.toIsoString(), "2026-01-01T00:00:00");
  EXPECT_EQ(t.millisecond(), 500);
  EXPECT_DOUBLE_EQ(t.unixSeconds(), 1767225600.5);
  // 1e12 seconds are over 31,000 years, so going back that far from 1970 lands before year 1.
  EXPECT_TRUE(DateTime::fromUnixSeconds(-1e12).isMin());
  EXPECT_EQ(DateTime::fromUnixSeconds(1e30), DateTime::maxValue());
}

TEST(TimeSpan, ComponentsKeepTheSign) {
  // Hours, minutes and seconds are what is left after the larger units, whereas the totals express
  // the whole span: here hours() is 3 and totalHours() a little over 27.
  const TimeSpan span = DateTime::fromParts(2026, 1, 2, 3, 4, 5) - DateTime::fromParts(2026, 1, 1);
  EXPECT_EQ(span.days(), 1);
  EXPECT_EQ(span.hours(), 3);
  EXPECT_EQ(span.minutes(), 4);
  EXPECT_EQ(span.seconds(), 5);
  EXPECT_DOUBLE_EQ(span.totalHours(), 27 + 4 / 60.0 + 5 / 3600.0);
  // The parts of a negative span round towards zero and carry the sign, so this is -1 day and -3
  // hours, not -2 days and some hours forward.
  const TimeSpan back(-span.ticks());
  EXPECT_EQ(back.days(), -1);
  EXPECT_EQ(back.hours(), -3);
  EXPECT_EQ(back.seconds(), -5);
  EXPECT_EQ(TimeSpan::fromSeconds(1.5).ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::fromSeconds(-1e300).ticks(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(TimeSpan(2 * kHour).totalMinutes(), 120.0);
}

}  // namespace
}  // namespace zibbo
