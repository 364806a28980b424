#include "online/scores/DailyGameLeaderboard.h"

#include "core/Clock.h"
#include "core/DateIds.h"
#include "core/Services.h"

namespace zibbo {

std::string DailyGameLeaderboard::GetDateAsString(DateTime date) { return DateIds::getDateAsString(date); }

std::string DailyGameLeaderboard::GetTodaysUTCDateAsString() {
  return DateIds::getTodaysUTCDateAsString(Services::get<Clock>());
}

DateTime DailyGameLeaderboard::GetTodaysEasternTimeDate() {
  return DateIds::getTodaysEasternTimeDate(Services::get<Clock>());
}

std::string DailyGameLeaderboard::GetTodaysEasternTimeDateAsString() {
  return DateIds::getTodaysEasternTimeDateAsString(Services::get<Clock>());
}

}  // namespace zibbo
