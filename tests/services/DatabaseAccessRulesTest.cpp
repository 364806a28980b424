// Who may read, set and remove what in the game's database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/DatabaseAccessRules.h"

namespace zibbo {
namespace {

using nlohmann::json;

// Puts requests to the access rules, which decide from a parsed path, a user id and, for a set,
// the record as JSON. The first test runs a table of operations and compares each answer with the
// expected one; the second checks how a path is cut down to the score record it belongs to. The
// table's paths spell this id out in full, so a change here has to be made in those rows too.
constexpr const char* kMe = "me28charactersAbCdEfGhIjKlMn";

TEST(DatabaseAccessRules, Table) {
  enum Op { Read, Set, Remove };
  // The four records differ in how SocialID relates to the path: equal to s1, a different id, none
  // at all, and the number 1, which must not pass for the path segment "1".
  const json mine = json::parse(R"({"Date":"20240105","SocialID":"s1","Score":10})");
  const json other = json::parse(R"({"Date":"20240105","SocialID":"s2","Score":10})");
  const json noId = json::parse(R"({"Score":10})");
  const json numericId = json::parse(R"({"SocialID":1})");
  const struct {
    Op op;
    const char* path;
    const char* user;
    // A pointer, so that null can mark rows where no record matters. For a set on a single field
    // such as Score, the row still gives the whole record.
    const json* record;
    bool allowed;
  } cases[] = {
      // The player's own record.
      {Set, "users/me28charactersAbCdEfGhIjKlMn", kMe, nullptr, true},
      {Set, "users/me28charactersAbCdEfGhIjKlMn/coins", kMe, nullptr, true},
      {Remove, "users/me28charactersAbCdEfGhIjKlMn", kMe, nullptr, true},
      {Read, "users/me28charactersAbCdEfGhIjKlMn", kMe, nullptr, false},
      {Set, "users/someoneElse", kMe, nullptr, false},
      {Set, "users", kMe, nullptr, false},
      {Set, "users/me28charactersAbCdEfGhIjKlMn", "", nullptr, false},
      // Daily-game scores: anyone signed in reads a date; a record is written only under its own id.
      {Read, "GOTDScores/20240105", kMe, nullptr, true},
      {Read, "GOTDScores/20240105/s1", kMe, nullptr, true},
      {Read, "GOTDScores", kMe, nullptr, false},
      {Read, "GOTDScores/20240105", "", nullptr, false},
      {Set, "GOTDScores/20240105/s1", kMe, &mine, true},
      {Set, "GOTDScores/20240105/s1/Score", kMe, &mine, true},
      {Set, "GOTDScores/20240105/s1", kMe, &other, false},
      {Set, "GOTDScores/20240105/s1", kMe, &noId, false},
      {Set, "GOTDScores/20240105/1", kMe, &numericId, false},
      {Set, "GOTDScores/20240105", kMe, &mine, false},
      {Set, "GOTDScores/20240105/s1", "", &mine, false},
      {Remove, "GOTDScores/20240105/s1", kMe, nullptr, false},
      // Grants: read and removed by their player, never written by the game.
      {Read, "goodiesToGrant/me28charactersAbCdEfGhIjKlMn", kMe, nullptr, true},
      {Remove, "goodiesToGrant/me28charactersAbCdEfGhIjKlMn", kMe, nullptr, true},
      {Set, "goodiesToGrant/me28charactersAbCdEfGhIjKlMn", kMe, nullptr, false},
      {Read, "goodiesToGrant/someoneElse", kMe, nullptr, false},
      {Remove, "goodiesToGrant/someoneElse", kMe, nullptr, false},
      {Read, "goodiesToGrant", kMe, nullptr, false},
      // Anything else.
      {Read, "", kMe, nullptr, false},
      {Set, "", kMe, nullptr, false},
      {Remove, "", kMe, nullptr, false},
      {Set, "other/me28charactersAbCdEfGhIjKlMn", kMe, nullptr, false},
      {Read, "other/x", kMe, nullptr, false},
  };
  for (const auto& c : cases) {
    // The result is used unchecked, so each path in the table must parse; that includes the empty
    // one, which is refused for all three operations.
    const auto path = *DatabasePath::parse(c.path);
    // Rows without a record pass JSON null. Sets under the player's own users path are allowed
    // with it, so they do not depend on the record.
    const json none;
    bool got = false;
    switch (c.op) {
      case Read:
        got = DatabaseAccessRules::canRead(path, c.user);
        break;
      case Set:
        got = DatabaseAccessRules::canSet(path, c.user, c.record ? *c.record : none);
        break;
      case Remove:
        got = DatabaseAccessRules::canRemove(path, c.user);
        break;
    }
    // The operation prints as its number: 0 is Read, 1 is Set and 2 is Remove.
    EXPECT_EQ(got, c.allowed) << "op " << c.op << " at \"" << c.path << "\" by \"" << c.user << "\"";
  }
}

TEST(DatabaseAccessRules, ScoreRecordOfAPath) {
  // A path below the record is cut back to its first three segments, and one that is already the
  // record comes back as it is.
  EXPECT_EQ(DatabaseAccessRules::scoreRecordOf(*DatabasePath::parse("GOTDScores/d/s/Score"))->text(), "GOTDScores/d/s");
  EXPECT_EQ(DatabaseAccessRules::scoreRecordOf(*DatabasePath::parse("GOTDScores/d/s"))->text(), "GOTDScores/d/s");
  // Two segments name only a date, so there is no record. The users path has three segments but
  // the wrong root, so length alone is not enough.
  EXPECT_FALSE(DatabaseAccessRules::scoreRecordOf(*DatabasePath::parse("GOTDScores/d")));
  EXPECT_FALSE(DatabaseAccessRules::scoreRecordOf(*DatabasePath::parse("users/a/b")));
}

}  // namespace
}  // namespace zibbo
