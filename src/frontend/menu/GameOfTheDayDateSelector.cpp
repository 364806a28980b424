/*
 * Keeps the chosen day, its id and its displayed text in step, and asks the leaderboard for scores
 * when the player changes the day or the friends filter. Both requests pass the current filter and
 * date id, so one choice survives a change of the other.
 */
#include "frontend/menu/GameOfTheDayDateSelector.h"

#include "core/TextFormat.h"
#include "engine/TextRenderer.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/Leaderboards.h"

namespace zibbo {

void GameOfTheDayDateSelector::Start() { initTodaysDate(); }

void GameOfTheDayDateSelector::initTodaysDate() {
  SetGameOfTheDayDate(DailyGameLeaderboard::GetTodaysEasternTimeDate());
}

// Changes the date, id and text together but requests no scores; callers that need new rows ask
// for them afterwards.
void GameOfTheDayDateSelector::SetGameOfTheDayDate(DateTime date) {
  gameOfTheDayDate = date;
  gameOfTheDayStringDate = DailyGameLeaderboard::GetDateAsString(date);
  if (TextRenderer* text = displayedDate.get())
    text->setText(TextFormat::integer(date.month()) + "/" + TextFormat::integer(date.day()) + "/" +
                  TextFormat::integer(date.year()));
}

void GameOfTheDayDateSelector::OnYesterdayButton() { moveDate(-1); }
void GameOfTheDayDateSelector::OnTomorrowButton() { moveDate(+1); }

void GameOfTheDayDateSelector::moveDate(int days) {
  const DateTime candidate = gameOfTheDayDate.addDays(days);
  const DateTime today = DailyGameLeaderboard::GetTodaysEasternTimeDate();
  // Date ids compare as calendar days do.
  const std::string id = DailyGameLeaderboard::GetDateAsString(candidate);
  // Both ends are allowed: if today is the 10th, the 7th to the 10th pass, while the 6th and the
  // 11th return with nothing changed.
  if (id > DailyGameLeaderboard::GetDateAsString(today) ||
      id < DailyGameLeaderboard::GetDateAsString(today.addDays(-kDaysBack)))
    return;
  SetGameOfTheDayDate(candidate);
  // The old day's rows go before the request, so they don't stand under the new date.
  if (Leaderboards* panel = Leaderboards::GetLeaderboardFromScene()) panel->ClearLeaderBoardEntriesGUI();
  if (DailyGameLeaderboard* board = dailyGameLeaderboard.get())
    board->RetrieveScoresListener(SocialFriendsOnly, gameOfTheDayStringDate);
}

void GameOfTheDayDateSelector::toggleSocialFriendsOnly() {
  SocialFriendsOnly = !SocialFriendsOnly;
  // The toggle names the other view.
  if (TextRenderer* text = SocialFriendsToggleButtonText.get())
    text->setText(SocialFriendsOnly ? "Global scores" : "Friends scores");
  if (DailyGameLeaderboard* board = dailyGameLeaderboard.get())
    board->RetrieveScoresListener(SocialFriendsOnly, gameOfTheDayStringDate);
}

}  // namespace zibbo
