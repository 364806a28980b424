#pragma once
// The daily game's leaderboard. Only its date operations are here so far, which every daily
// date of the game goes through; the scores come later.
#include <string>

#include "core/DateTime.h"

namespace zibbo {

class DailyGameLeaderboard {
 public:
  // "yyyyMMdd" from the date's own calendar fields.
  static std::string GetDateAsString(DateTime date);
  static std::string GetTodaysUTCDateAsString();
  // Now in UTC minus five hours, never daylight saving; its calendar fields are Eastern time.
  static DateTime GetTodaysEasternTimeDate();
  static std::string GetTodaysEasternTimeDateAsString();
};

}  // namespace zibbo
