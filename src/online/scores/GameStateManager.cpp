/*
 * Keeps the run's scores and player identity, partly in statics and partly in a holder object made
 * on demand. Static calls reach the holder through Instance and fall back to 0 or do nothing when
 * there is none. The merged table belongs to the holder, and the panel sees it only after it has
 * been handed over.
 */
#include "online/scores/GameStateManager.h"

#include "core/Log.h"
#include "core/Services.h"
#include "engine/World.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/Leaderboards.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {

namespace {

Ref<GameStateManager>& holder() {
  static Ref<GameStateManager> instance;
  return instance;
}

std::shared_ptr<GameStateManager::ScoresByDate>& handedOver() {
  static std::shared_ptr<GameStateManager::ScoresByDate> table;
  return table;
}

ResetHooks::Registrar resetGameStateManager("GameStateManager", [] {
  // Only the reference is dropped here; the object itself is not destroyed. The next Instance call
  // makes a new holder with an empty table and no best scores.
  holder().reset();
  handedOver().reset();
  GameStateManager::SocialID.reset();
  GameStateManager::Username.reset();
  GameStateManager::UserTexture.reset();
  GameStateManager::Friends.reset();
  GameStateManager::FriendImages.clear();
  GameStateManager::CurrentGotdLeadeboardDate.clear();
});

}  // namespace

GameStateManager* GameStateManager::Instance() {
  if (GameStateManager* live = holder().get()) return live;
  World* world = World::current();
  // No object is created during shutdown, so callers have to accept null.
  if (!world || world->isQuitting()) return nullptr;
  GameObject& object = world->CreateObject(kObjectName);
  world->DontDestroyOnLoad(&object);
  GameStateManager& made = object.AddComponent<GameStateManager>();
  holder() = &made;
  return &made;
}

bool GameStateManager::ScoresReady() { return handedOver() != nullptr; }

const std::shared_ptr<GameStateManager::ScoresByDate>& GameStateManager::ScoresByDateBySocialID() {
  return handedOver();
}

void GameStateManager::setScoresByDateBySocialID(std::shared_ptr<ScoresByDate> table) {
  // The pointer is shared, so later merges into the same table show without another hand-over, and
  // the table stays alive even if the holder goes.
  handedOver() = std::move(table);
}

std::int32_t GameStateManager::Score() {
  const GameStateManager* self = Instance();
  return self ? self->score_ : 0;
}

void GameStateManager::setScore(std::int32_t score) {
  if (GameStateManager* self = Instance()) self->score_ = score;
}

void GameStateManager::SetGODHighscore(std::string_view scoreDate, std::int32_t score) {
  GameStateManager* self = Instance();
  if (!self) {
    log::warning("GameStateManager: no holder for the best score of " + std::string(scoreDate));
    return;
  }
  auto& scores = self->highScoreByDate_;
  auto it = scores.find(scoreDate);
  // With 120 held, 100 or 120 changes nothing, stored values included, while 150 replaces it. A
  // date's first score is kept even when it is 0.
  if (it != scores.end() && it->second >= score) return;
  scores[std::string(scoreDate)] = score;
  // Today's best survives the run; the profile's next save flushes it.
  if (scoreDate == DailyGameLeaderboard::GetTodaysEasternTimeDateAsString()) {
    PlayerPrefsEx::SetString("godHighscoreDate", scoreDate);
    PlayerPrefsEx::SetInt("godHighscore", score);
  }
}

std::int32_t GameStateManager::GetGODHighscore(std::string_view scoreDate) {
  const GameStateManager* self = Instance();
  if (!self) return 0;
  auto it = self->highScoreByDate_.find(scoreDate);
  return it == self->highScoreByDate_.end() ? 0 : it->second;
}

void GameStateManager::CallUIRedraw(std::string_view leaderBoardDate, bool clearLeaderboard) {
  // Remembered before the panel is looked up, so the date is kept even when the scene has no
  // panel.
  CurrentGotdLeadeboardDate = std::string(leaderBoardDate);
  Leaderboards* panel = Leaderboards::GetLeaderboardFromScene();
  if (!panel) return;
  if (clearLeaderboard) panel->ClearLeaderBoardEntriesGUI();
  panel->DrawSocialLeaderBoard(leaderBoardDate);
}

}  // namespace zibbo
