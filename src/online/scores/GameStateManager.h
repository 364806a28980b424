#pragma once
// What the daily game and the social login keep for the whole run. The static side holds the
// player's social identity and picture, the friends, the pictures of leaderboard rows and the
// merged daily scores the leaderboard panel draws; the holder object "GameStateManagerManager",
// made on first use and kept across scenes, holds the last score, the player's best daily
// score per date and the one handler that merges the database's daily scores for the run.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Image.h"

namespace zibbo {

class GameStateManager : public Component {
 public:
  static constexpr const char* kObjectName = "GameStateManagerManager";

  using Picture = std::shared_ptr<const Image>;
  // One player's row of a date: the score as decimal text, and the player.
  struct ScoreEntry {
    std::string score;
    std::optional<std::string> id;
    std::optional<std::string> name;
  };
  using ScoresBySocialID = std::map<std::string, ScoreEntry, std::less<>>;
  using ScoresByDate = std::map<std::string, ScoresBySocialID, std::less<>>;

  // The holder, made on first use; none without a world or once the app quits.
  static GameStateManager* Instance();

  // Absent until the login or the profile preparation sets them; absent is not empty.
  static inline std::optional<std::string> SocialID;
  static inline std::optional<std::string> Username;
  // The player's own picture, in memory only.
  static inline Picture UserTexture;
  // The friends of the last friends request; absent before the first.
  static inline std::optional<std::vector<nlohmann::json>> Friends;
  // Pictures of leaderboard rows by social id; they only ever come in.
  static inline std::map<std::string, Picture, std::less<>> FriendImages;
  // The date id last drawn or asked to be drawn.
  static inline std::string CurrentGotdLeadeboardDate;

  // False until the merged table has been handed over once.
  static bool ScoresReady();
  // The table the panel draws; none before the first merge.
  static const std::shared_ptr<ScoresByDate>& ScoresByDateBySocialID();
  static void setScoresByDateBySocialID(std::shared_ptr<ScoresByDate> table);

  // The last game's final score.
  static std::int32_t Score();
  static void setScore(std::int32_t score);
  // Keeps the higher of the score and the one held for that date id; today's (Eastern) is
  // also stored, for the profile's next save to flush.
  static void SetGODHighscore(std::string_view scoreDate, std::int32_t score);
  // 0 for a date without an entry.
  static std::int32_t GetGODHighscore(std::string_view scoreDate);

  // Remembers the date and has the scene's leaderboard panel draw it, cleared first if asked.
  static void CallUIRedraw(std::string_view leaderBoardDate, bool clearLeaderboard);

  // The run's merged daily scores, one table for every leaderboard of the run.
  const std::shared_ptr<ScoresByDate>& scoresTable() const { return scoresTable_; }
  // Keeps the handler that merges the database's daily scores as long as this holder lives,
  // which is the run: it never calls a component of a scene that has gone.
  void holdGotdScoresHandler(Subscription handler) { gotdScoresHandler_ = std::move(handler); }

 private:
  std::int32_t score_ = 0;
  std::map<std::string, std::int32_t, std::less<>> highScoreByDate_;
  std::shared_ptr<ScoresByDate> scoresTable_ = std::make_shared<ScoresByDate>();
  Subscription gotdScoresHandler_;
};

}  // namespace zibbo
