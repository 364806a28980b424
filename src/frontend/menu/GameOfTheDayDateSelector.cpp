#include "frontend/menu/GameOfTheDayDateSelector.h"

#include "core/TextFormat.h"
#include "engine/TextRenderer.h"
#include "online/scores/DailyGameLeaderboard.h"

namespace zibbo {

void GameOfTheDayDateSelector::SetGameOfTheDayDate(DateTime date) {
  gameOfTheDayDate = date;
  gameOfTheDayStringDate = DailyGameLeaderboard::GetDateAsString(date);
  if (TextRenderer* text = displayedDate.get())
    text->setText(TextFormat::integer(date.month()) + "/" + TextFormat::integer(date.day()) + "/" +
                  TextFormat::integer(date.year()));
}

}  // namespace zibbo
