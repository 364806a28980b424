#pragma once
// The daily-game page's date: the day whose leaderboard is shown, as a calendar date and as
// its date id, and the text that shows it.
#include <string>

#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class TextRenderer;

class GameOfTheDayDateSelector : public Component {
 public:
  // The date in the short form "M/d/yyyy".
  Ref<TextRenderer> displayedDate;
  std::string gameOfTheDayStringDate;  // "yyyyMMdd"
  DateTime gameOfTheDayDate;

  void SetGameOfTheDayDate(DateTime date);
};

}  // namespace zibbo
