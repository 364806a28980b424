/*
 * Reads the machine's wall clock, zone offset and steady clock, and supplies a settable clock
 * whose reads and changes after construction all hold one mutex.
 */
#include "core/Clock.h"

#include <ctime>

namespace zibbo {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

DateTime SystemClock::utcNow() const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // A tick is 100 ns, hence the division: 1.5 s past 1970 is 1,500,000,000 ns, or 15,000,000
  // ticks.
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return DateTime::fromTicks(DateTime::kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

std::int64_t SystemClock::utcOffsetSeconds() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, so concurrent calls share no buffer; tm_gmtoff
  // already includes daylight saving.
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

double SystemClock::realSecondsSinceStart() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

FakeClock::FakeClock(DateTime utc, std::int64_t utcOffsetSeconds)
    : utc_(utc.withKind(DateTimeKind::Utc)), offset_(utcOffsetSeconds) {}

DateTime FakeClock::utcNow() const {
  std::lock_guard lock(mutex_);
  return utc_;
}

std::int64_t FakeClock::utcOffsetSeconds() const {
  std::lock_guard lock(mutex_);
  return offset_;
}

double FakeClock::realSecondsSinceStart() const {
  std::lock_guard lock(mutex_);
  return real_;
}

void FakeClock::setUtcNow(DateTime utc) {
  std::lock_guard lock(mutex_);
  utc_ = utc.withKind(DateTimeKind::Utc);
}

void FakeClock::setUtcOffsetSeconds(std::int64_t offset) {
  std::lock_guard lock(mutex_);
  offset_ = offset;
}

void FakeClock::advance(double seconds) {
  std::lock_guard lock(mutex_);
  utc_ = utc_.addSeconds(seconds);
  // A negative step turns the wall time back but leaves this counter, which must not decrease.
  if (seconds > 0) real_ += seconds;
}

}  // namespace zibbo
