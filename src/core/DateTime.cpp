/*
 * Converts between tick counts and calendar fields, and does the clamped arithmetic on dates.
 * Fields become a day number counted from 1970, which is shifted to count from year 1 and scaled
 * to ticks; the getters run the same path backwards. Sums saturate at the 64-bit limits first and
 * are then clamped to the date range, so a stored tick count is never negative and plain division
 * rounds down.
 */
#include "core/DateTime.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace zibbo {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, which puts the leap day last; January and February belong
  // to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March. For 1 January the shifted month is 10, giving (1530 + 2) / 5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1970-01-01, era 4 and day 135080 of it give 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  // Division truncates toward zero, so negative days are shifted first to land in the era below.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on an era's final day,
  // 146096: without it the result would be 400 instead of 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kEpochDays = 719162;  // days from 0001-01-01 to 1970-01-01

std::int64_t clampTicks(std::int64_t t) {
  if (t < 0) return 0;
  if (t > DateTime::kMaxTicks) return DateTime::kMaxTicks;
  return t;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  // Overflow needs both operands to have the same sign, so the sign of b tells which limit was
  // passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<std::int64_t>::max()
                                                     : std::numeric_limits<std::int64_t>::min();
  return r;
}

std::int64_t secondsToTicks(double seconds) {
  const double t = std::round(seconds * static_cast<double>(DateTime::kTicksPerSecond));
  // NaN fails both comparisons below and would reach the cast, where the result is undefined.
  if (std::isnan(t)) return 0;
  // The bound sits just under the 64-bit maximum of about 9.22e18, so the final cast always fits.
  if (t >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (t <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(t);
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

DateTime DateTime::fromTicks(std::int64_t ticks, DateTimeKind kind) { return DateTime(clampTicks(ticks), kind); }

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
  // The month is tested before the day because daysInMonth uses it as an array index. 29 February
  // 2023 fails here and gives tick 0 with the requested kind.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    return DateTime(0, kind);
  }
  const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDays;
  const std::int64_t ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                             second * kTicksPerSecond + millisecond * kTicksPerMillisecond;
  return DateTime(ticks, kind);
}

DateTime DateTime::fromUnixSeconds(double seconds, DateTimeKind kind) {
  return fromTicks(saturatingAdd(kUnixEpochTicks, secondsToTicks(seconds)), kind);
}

int DateTime::year() const { return civilFromDays(ticks_ / kTicksPerDay - kEpochDays).year; }
int DateTime::month() const { return civilFromDays(ticks_ / kTicksPerDay - kEpochDays).month; }
int DateTime::day() const { return civilFromDays(ticks_ / kTicksPerDay - kEpochDays).day; }
int DateTime::hour() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
int DateTime::minute() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
int DateTime::second() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
int DateTime::millisecond() const { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }
// 0001-01-01 was a Monday.
int DateTime::dayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }
int DateTime::dayOfYear() const {
  // Counts from 1 January of the same year, then adds one: 1 February is 31 days on, so day 32.
  const std::int64_t days = ticks_ / kTicksPerDay - kEpochDays;
  const Civil c = civilFromDays(days);
  return static_cast<int>(days - daysFromCivil(c.year, 1, 1)) + 1;
}
DateTime DateTime::date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }

DateTime DateTime::addTicks(std::int64_t ticks) const { return fromTicks(saturatingAdd(ticks_, ticks), kind_); }
DateTime DateTime::addSeconds(double seconds) const { return addTicks(secondsToTicks(seconds)); }

DateTime DateTime::toUniversalTime(std::int64_t utcOffsetSeconds) const {
  // A date already in UTC comes back unchanged, so a repeated conversion does not apply the offset
  // twice.
  if (kind_ == DateTimeKind::Utc) return *this;
  return fromTicks(saturatingAdd(ticks_, -utcOffsetSeconds * kTicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::toLocalTime(std::int64_t utcOffsetSeconds) const {
  if (kind_ == DateTimeKind::Local) return *this;
  return fromTicks(saturatingAdd(ticks_, utcOffsetSeconds * kTicksPerSecond), DateTimeKind::Local);
}

double DateTime::unixSeconds() const {
  // The subtraction is done in whole ticks, before rounding to double; dates before 1970 come out
  // negative.
  return static_cast<double>(ticks_ - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
}

std::string DateTime::toIsoString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year(), month(), day(), hour(), minute(), second());
  return buf;
}

TimeSpan TimeSpan::fromSeconds(double seconds) { return TimeSpan(secondsToTicks(seconds)); }

}  // namespace zibbo
