#pragma once
// Date ids ("yyyyMMdd" as text or as a number) and the daily game's Eastern date. The daily
// game, its leaderboard, the push topics, links and the profile all take their dates here.
#include <cstdint>
#include <string>

#include "core/Clock.h"
#include "core/DateTime.h"

namespace zibbo {

class DateIds {
 public:
  // The daily game's US Eastern time: a fixed offset, never daylight saving.
  static constexpr std::int64_t kEasternOffsetSeconds = -5 * 3600;

  // The calendar fields of the date as they stand; no zone conversion.
  static std::string getDateAsString(DateTime date);       // "yyyyMMdd"
  static std::int32_t getDateAsDateID(DateTime date);      // yyyyMMdd as a number
  static std::string getDateAsTopicString(DateTime date);  // "MMddyyyy", for push topic names

  static std::string getTodaysUTCDateAsString(const Clock& clock);
  static std::int32_t getTodaysDateAsDateID(const Clock& clock);  // today in UTC

  // Now in UTC minus five hours. It keeps the UTC kind, so only its calendar fields mean
  // Eastern time; do not convert it again.
  static DateTime getTodaysEasternTimeDate(const Clock& clock);
  static std::string getTodaysEasternTimeDateAsString(const Clock& clock);
  static std::int32_t getTodaysEasternTimeDateID(const Clock& clock);
};

}  // namespace zibbo
