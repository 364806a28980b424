#pragma once
// The daily game's leaderboard, on the scene object "DailyGameLeaderboard": the date operations
// every daily date of the game goes through; posting the player's score and listening to a
// date's scores in the cloud database, merged with the player's own best into the run's table;
// and the social login that gives the player the identity the scores are kept under.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "online/scores/GameOfTheDayScores.h"
#include "online/scores/GameStateManager.h"

namespace zibbo {

class Scene;
class UiButton;

class DailyGameLeaderboard : public Component {
 public:
  static constexpr const char* kObjectName = "DailyGameLeaderboard";
  using Records = std::map<std::string, GameOfTheDayScores>;  // by social id

  // Dates ---------------------------------------------------------------------------------
  // "yyyyMMdd" from the date's own calendar fields.
  static std::string GetDateAsString(DateTime date);
  static std::string GetTodaysUTCDateAsString();
  // Now in UTC minus five hours, never daylight saving; its calendar fields are Eastern time.
  static DateTime GetTodaysEasternTimeDate();
  static std::string GetTodaysEasternTimeDateAsString();

  // Scores --------------------------------------------------------------------------------
  // Writes the player's score of a date to the database. Nothing without a date, a name or a
  // social id, for a social id that cannot be a database key, or while no active object
  // "DailyGameLeaderboard" is in the scene.
  static void PostScore(std::string_view scoreDate, std::int32_t newScore);
  // The friends-only flag changes nothing that is loaded.
  void RetrieveScoresListener(bool friendsOnly, std::string_view dateToSearch);
  // Draws what the run's table holds for the date and listens to its scores; nothing before
  // the player has a social id.
  void RetrieveScoresByDateListener(std::string_view dateToSearch);
  // The same for today's Eastern date.
  void RetrieveScoresByDateListener();

  // The merge of a date's records, with the player's own row, into the run's table.
  static void OnGotdScoresChanged(const std::string& dateToSearch, const Records& records);
  static void AddScoreToDictionary(const GameOfTheDayScores& record, std::string_view date);
  static GameStateManager::ScoreEntry HandleScoreItem(const GameOfTheDayScores& record, std::string_view date);
  static void addUserToScoreBySocialIDIfDoesntExist(std::string_view date);
  static void addUserToScoreBySocialID(std::string_view date, std::int32_t score);
  // 0 without an entry or a readable score.
  static std::int32_t getScoreFromHandledScoreItem(const GameStateManager::ScoreEntry* entry);

  // Login ---------------------------------------------------------------------------------
  Ref<UiButton> LoginButton;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void InitCallback();
  void OnLoginClick();
  void OnLoginComplete(bool loadGODScoreBoard);
  void OnShareClick();

  // A new object "DailyGameLeaderboard" in the scene with this component, active or not (the
  // menus activate it once the privacy opt-in is done).
  static DailyGameLeaderboard& Create(Scene& scene, bool active);

 private:
  static void initialiseSdk(DailyGameLeaderboard* board);
  // What the SDK's initialisation leads to; `board` may have gone meanwhile.
  static void sdkReady(DailyGameLeaderboard* board);
};

}  // namespace zibbo
