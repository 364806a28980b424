#pragma once
// Who may do what in the game's database, for a signed-in user id (nobody when it is empty):
//   read:   "GOTDScores/<date>" and below, "goodiesToGrant/<own id>" and below;
//   set:    "users/<own id>" and below; "GOTDScores/<date>/<social id>" and below when the
//           record there afterwards is an object whose "SocialID" is that social id;
//   remove: "users/<own id>" and "goodiesToGrant/<own id>", and below them.
// Everything else is refused.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "services/DatabasePath.h"

namespace zibbo {

class DatabaseAccessRules {
 public:
  static constexpr std::string_view kUsers = "users";
  static constexpr std::string_view kGotdScores = "GOTDScores";
  static constexpr std::string_view kGoodiesToGrant = "goodiesToGrant";
  static constexpr std::string_view kSocialIdField = "SocialID";

  static bool canRead(const DatabasePath& path, std::string_view userId);
  // `recordAfter` is the stored value the score record holding `path` would have after the
  // write; it is looked at only for paths at or below a score record (see scoreRecordOf).
  static bool canSet(const DatabasePath& path, std::string_view userId, const nlohmann::json& recordAfter);
  static bool canRemove(const DatabasePath& path, std::string_view userId);

  // "GOTDScores/<date>/<social id>" when `path` lies at or below one.
  static std::optional<DatabasePath> scoreRecordOf(const DatabasePath& path);

  DatabaseAccessRules() = delete;
};

}  // namespace zibbo
