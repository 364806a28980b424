/*
 * Converts one score record to and from its JSON form. Reading is strict about kinds and ranges
 * and refuses the whole record instead of keeping part of it.
 */
#include "online/scores/GameOfTheDayScores.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace zibbo {

std::string GameOfTheDayScores::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // Absence is lost in writing: an absent name is read back as a present, empty one, so the two
  // records do not compare equal.
  json["Date"] = Date.value_or("");
  json["SocialID"] = SocialID.value_or("");
  json["Name"] = Name.value_or("");
  json["Score"] = Score;
  // Text that is not valid UTF-8 gets replacement characters, where the default handler would
  // throw.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<GameOfTheDayScores> GameOfTheDayScores::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  GameOfTheDayScores record;
  auto text = [&](const char* key, std::optional<std::string>& field) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    field = it->get<std::string>();
    return true;
  };
  if (!text("Date", record.Date) || !text("SocialID", record.SocialID) || !text("Name", record.Name))
    return std::nullopt;
  const auto score = json.find("Score");
  if (score != json.end() && !score->is_null()) {
    // Unsigned is tested first because is_number_integer is also true for unsigned values.
    // 2147483647 is accepted and 3000000000 is refused, not wrapped to a negative score.
    if (score->is_number_unsigned()) {
      if (score->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
      record.Score = static_cast<std::int32_t>(score->get<std::uint64_t>());
    } else if (score->is_number_integer()) {
      const auto value = score->get<std::int64_t>();
      if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      record.Score = static_cast<std::int32_t>(value);
    } else {
      // A fraction is refused too, even a whole one such as 12.0.
      return std::nullopt;
    }
  }
  return record;
}

}  // namespace zibbo
