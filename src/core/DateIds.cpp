/*
 * Formats a date's calendar fields as text or packs them into a number, for a given date or for
 * now in UTC or Eastern time.
 */
#include "core/DateIds.h"

#include <cstdio>

namespace zibbo {

std::string DateIds::getDateAsString(DateTime date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year(), date.month(), date.day());
  return buf;
}

// Year first keeps numeric order the same as date order: 5 January 2026 is 20260000 + 100 + 5 =
// 20260105.
std::int32_t DateIds::getDateAsDateID(DateTime date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

std::string DateIds::getDateAsTopicString(DateTime date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%04d", date.month(), date.day(), date.year());
  return buf;
}

std::string DateIds::getTodaysUTCDateAsString(const Clock& clock) { return getDateAsString(clock.utcNow()); }

std::int32_t DateIds::getTodaysDateAsDateID(const Clock& clock) { return getDateAsDateID(clock.utcNow()); }

DateTime DateIds::getTodaysEasternTimeDate(const Clock& clock) {
  // At 03:00 UTC on 2 January this gives 22:00 on 1 January, so the id still names the 1st.
  return clock.utcNow().addTicks(kEasternOffsetSeconds * DateTime::kTicksPerSecond);
}

std::string DateIds::getTodaysEasternTimeDateAsString(const Clock& clock) {
  return getDateAsString(getTodaysEasternTimeDate(clock));
}

std::int32_t DateIds::getTodaysEasternTimeDateID(const Clock& clock) {
  return getDateAsDateID(getTodaysEasternTimeDate(clock));
}

}  // namespace zibbo
