#pragma once
// What the daily game and the social login keep for the whole run. Only the social identity,
// the last score and the best daily score per date are here so far; the rest comes later.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zibbo {

class GameStateManager {
 public:
  // Absent until the login or the profile preparation sets them.
  static inline std::optional<std::string> SocialID;
  static inline std::optional<std::string> Username;

  // Keeps the higher of the score and the one held for that date id.
  static void SetGODHighscore(std::string_view scoreDate, std::int32_t score);
  // 0 for a date without an entry.
  static std::int32_t GetGODHighscore(std::string_view scoreDate);

  // The last game's final score, held for sharing.
  static inline std::int32_t Score = 0;
  static void setScore(std::int32_t score) { Score = score; }

  GameStateManager() = delete;
};

}  // namespace zibbo
