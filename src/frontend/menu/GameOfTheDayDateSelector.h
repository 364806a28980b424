#pragma once
// The daily-game page's date: the day whose leaderboard is shown (today in Eastern time or one
// of the three days before), as a calendar date and as its date id, the text that shows it,
// and the friends/global toggle.
#include <string>

#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class DailyGameLeaderboard;
class TextRenderer;

class GameOfTheDayDateSelector : public Component {
 public:
  // Days before today that can be looked at.
  static constexpr int kDaysBack = 3;

  void SetGameOfTheDayDate(DateTime date);
  void initTodaysDate();
  void OnYesterdayButton();
  void OnTomorrowButton();
  void toggleSocialFriendsOnly();

  // Selects today.
  void Start() override;

  Ref<TextRenderer> SocialFriendsToggleButtonText;
  // The date in the short form "M/d/yyyy".
  Ref<TextRenderer> displayedDate;
  std::string gameOfTheDayStringDate;  // "yyyyMMdd"
  DateTime gameOfTheDayDate;
  Ref<DailyGameLeaderboard> dailyGameLeaderboard;
  bool SocialFriendsOnly = false;

 private:
  void moveDate(int days);
};

}  // namespace zibbo
