#pragma once
// A point in time as 100-ns ticks since 0001-01-01 00:00:00, with a kind. Saved dates keep
// the ticks only, so whether a date is UTC or local is a property of where it is kept.
// Arithmetic clamps to the representable range instead of overflowing.
#include <cstdint>
#include <string>

namespace zibbo {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // Ticks of 1970-01-01 00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  // Ticks outside the representable range clamp to its ends.
  static DateTime fromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // The calendar date and time; out-of-range fields give the minimum date.
  static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime fromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);
  static constexpr DateTime minValue() { return DateTime(); }
  static DateTime maxValue() { return fromTicks(kMaxTicks); }
  static bool isValidTicks(std::int64_t ticks) { return ticks >= 0 && ticks <= kMaxTicks; }

  std::int64_t ticks() const { return ticks_; }
  DateTimeKind kind() const { return kind_; }
  DateTime withKind(DateTimeKind kind) const { return fromTicks(ticks_, kind); }
  bool isMin() const { return ticks_ == 0; }

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  int dayOfWeek() const;  // 0 = Sunday
  int dayOfYear() const;  // 1-based
  DateTime date() const;  // midnight of the same day, same kind

  DateTime addTicks(std::int64_t ticks) const;
  DateTime addSeconds(double seconds) const;
  DateTime addMinutes(double minutes) const { return addSeconds(minutes * 60.0); }
  DateTime addHours(double hours) const { return addSeconds(hours * 3600.0); }
  DateTime addDays(double days) const { return addSeconds(days * 86400.0); }

  // Conversions through a UTC offset in seconds. Unspecified counts as local for toUtc and as
  // UTC for toLocal, as the platform's own dates do.
  DateTime toUniversalTime(std::int64_t utcOffsetSeconds) const;
  DateTime toLocalTime(std::int64_t utcOffsetSeconds) const;

  double unixSeconds() const;

  // "yyyy-MM-ddTHH:mm:ss" for logs and tests.
  std::string toIsoString() const;

  // Comparison and subtraction look at ticks only.
  friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

 private:
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// A span of time in ticks (the difference of two dates).
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  static TimeSpan fromSeconds(double seconds);
  std::int64_t ticks() const { return ticks_; }
  double totalSeconds() const { return static_cast<double>(ticks_) / DateTime::kTicksPerSecond; }
  double totalMinutes() const { return totalSeconds() / 60.0; }
  double totalHours() const { return totalSeconds() / 3600.0; }
  double totalDays() const { return totalSeconds() / 86400.0; }
  // Whole components, as a clock shows them (sign applies to all).
  int days() const { return static_cast<int>(ticks_ / DateTime::kTicksPerDay); }
  int hours() const { return static_cast<int>((ticks_ / DateTime::kTicksPerHour) % 24); }
  int minutes() const { return static_cast<int>((ticks_ / DateTime::kTicksPerMinute) % 60); }
  int seconds() const { return static_cast<int>((ticks_ / DateTime::kTicksPerSecond) % 60); }
  friend bool operator==(TimeSpan a, TimeSpan b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(TimeSpan a, TimeSpan b) { return a.ticks_ <=> b.ticks_; }

 private:
  std::int64_t ticks_ = 0;
};

inline TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks() - b.ticks()); }
inline DateTime operator+(DateTime a, TimeSpan s) { return a.addTicks(s.ticks()); }
inline DateTime operator-(DateTime a, TimeSpan s) {
  return a.addTicks(s.ticks() == INT64_MIN ? INT64_MAX : -s.ticks());
}

}  // namespace zibbo
