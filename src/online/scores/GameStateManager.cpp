#include "online/scores/GameStateManager.h"

#include <map>

#include "core/Services.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {

namespace {

// The player's best daily-game score per date id, for this run.
std::map<std::string, std::int32_t, std::less<>>& highScoreByDate() {
  static std::map<std::string, std::int32_t, std::less<>> scores;
  return scores;
}

ResetHooks::Registrar resetGameStateManager("GameStateManager", [] {
  GameStateManager::SocialID.reset();
  GameStateManager::Username.reset();
  highScoreByDate().clear();
});

}  // namespace

void GameStateManager::SetGODHighscore(std::string_view scoreDate, std::int32_t score) {
  auto& scores = highScoreByDate();
  auto it = scores.find(scoreDate);
  if (it != scores.end() && it->second >= score) return;
  scores[std::string(scoreDate)] = score;
  // Today's best survives the run; the profile's next save flushes it.
  if (scoreDate == DailyGameLeaderboard::GetTodaysEasternTimeDateAsString()) {
    PlayerPrefsEx::SetString("godHighscoreDate", scoreDate);
    PlayerPrefsEx::SetInt("godHighscore", score);
  }
}

std::int32_t GameStateManager::GetGODHighscore(std::string_view scoreDate) {
  const auto& scores = highScoreByDate();
  auto it = scores.find(scoreDate);
  return it == scores.end() ? 0 : it->second;
}

}  // namespace zibbo
