#pragma once
// Game code reads time only through a Clock, so tests and replays can set it.
#include <chrono>
#include <cstdint>
#include <mutex>

#include "core/DateTime.h"

namespace zibbo {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime utcNow() const = 0;
  // The device's current offset from UTC, in seconds (east positive).
  virtual std::int64_t utcOffsetSeconds() const = 0;
  // Seconds since the app started, never going back.
  virtual double realSecondsSinceStart() const = 0;

  DateTime localNow() const { return utcNow().toLocalTime(utcOffsetSeconds()).withKind(DateTimeKind::Local); }
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
 public:
  SystemClock();
  DateTime utcNow() const override;
  std::int64_t utcOffsetSeconds() const override;
  double realSecondsSinceStart() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told; safe to read from other threads.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(DateTime utc = DateTime::fromParts(2026, 1, 1, 12, 0, 0), std::int64_t utcOffsetSeconds = 0);
  DateTime utcNow() const override;
  std::int64_t utcOffsetSeconds() const override;
  double realSecondsSinceStart() const override;

  void setUtcNow(DateTime utc);
  void setUtcOffsetSeconds(std::int64_t offset);
  // Moves the wall clocks and the real-time counter alike.
  void advance(double seconds);

 private:
  mutable std::mutex mutex_;
  DateTime utc_;
  std::int64_t offset_;
  double real_ = 0.0;
};

}  // namespace zibbo
