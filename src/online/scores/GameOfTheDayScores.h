#pragma once
// One daily-game score as the cloud database keeps it under "GOTDScores/<date>/<social id>":
// a JSON object with the keys "Date", "SocialID", "Name" and "Score", in that order.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace zibbo {

class GameOfTheDayScores {
 public:
  std::optional<std::string> Date;      // "yyyyMMdd"
  std::optional<std::string> SocialID;  // the player's social-network id
  std::optional<std::string> Name;      // the player's social first name
  std::int32_t Score = 0;

  // Compact JSON, keys in field order; an absent text is written as the empty text.
  std::string ToJson() const;
  // By field name: a missing or null key leaves the field absent (Score 0), unknown keys are
  // ignored; nothing when the value is not an object or a field has the wrong kind.
  static std::optional<GameOfTheDayScores> FromJson(const nlohmann::json& json);

  friend bool operator==(const GameOfTheDayScores&, const GameOfTheDayScores&) = default;
};

}  // namespace zibbo
