// The daily leaderboard: the scores of a date merged with the player's own best, posted when
// the local best is better, drawn best first in alternating rows that open at the player's
// row, with one merge handler and one table for the whole run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LeaderboardWorld.h"
#include "engine/FixedAdvanceMeasurer.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/scores/GameStateManager.h"
#include "store/PlayerPrefsEx.h"
#include "ui/ScrollRect.h"

namespace zibbo {
namespace {

using test::LeaderboardWorld;
using test::Row;

// Checks the leaderboard from stored scores to drawn rows. Scores come in either as a table handed
// straight to GameStateManager and drawn by the panel, or as records seeded in the fake database,
// fetched by RetrieveScoresByDateListener() and merged while settle() runs the queue and frames.
// The player's identity lives in GameStateManager's static fields, so a test sets it before the
// merge, which uses it to find the player's own row. Results are read back from the grid's
// children and from the writes the fake database recorded.
const Color kOdd = Color::fromRgba8(70, 70, 70, 255);

class Leaderboard : public LeaderboardWorld {};

TEST_F(Leaderboard, OpensTheScrollViewAtThePlayersRow) {
  struct Case {
    std::optional<int> playerRow;  // none: the player has no row
    float position;
  };
  // With ten rows the position is 1 - (row + 1) / 10, so row 5 gives 0.4 and row 9 gives 0. Rows 1
  // and 2 are the exception and give 1.0 where the formula has 0.8 and 0.7. Without a row of the
  // player's own the position is 0.
  const std::vector<Case> cases{{0, 0.9f}, {1, 1.0f}, {2, 1.0f}, {5, 0.4f}, {8, 0.1f}, {9, 0.0f}, {std::nullopt, 0.0f}};
  enterPage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerRow ? std::to_string(*c.playerRow) : "no row");
    auto table = std::make_shared<GameStateManager::ScoresByDate>();
    for (int i = 0; i < 10; ++i) {
      // Scores fall from 1000 to 910 as i grows, so best-first order puts "p5" at row 5 and the id
      // alone sets the player's row.
      const std::string id = "p" + std::to_string(i);
      (*table)[kToday][id] = {std::to_string(1000 - 10 * i), id, "Player " + std::to_string(i)};
    }
    GameStateManager::SocialID = c.playerRow ? "p" + std::to_string(*c.playerRow) : "someone else";
    // Hands the table over directly, so neither the database nor the merge takes part.
    GameStateManager::setScoresByDateBySocialID(table);
    panel->DrawSocialLeaderBoard(kToday);
    // rows() skips children marked for destruction, so the count is right straight after a redraw,
    // before the frame has ended.
    ASSERT_EQ(rows().size(), 10u);
    EXPECT_NEAR(panel->leaderboardScrollrect->verticalNormalizedPosition(), c.position, 1e-4);
    world->endOfFrame();
  }
  // The formula gives 1 - 1/1 = 0 for a lone row.
  EXPECT_EQ(Leaderboards::ScrollPosition(0, 1), 0.0f) << "a single row";
  // Row 2 keeps its 1.0 even as the last of three, where the formula would give 0.
  EXPECT_EQ(Leaderboards::ScrollPosition(2, 3), 1.0f);
}

// What the server and the device hold before a merge, then what must be drawn, kept as the best
// and written back after it.
struct MergeCase {
  const char* name;
  std::optional<int> server;  // none: the date's node is empty
  int local;
  std::vector<std::string> shown;
  int bestAfter;
  // None means the merge must write nothing.
  std::optional<int> posted;
};

// googletest finds this by argument-dependent lookup, so it must share the struct's namespace.
// Without it a failure prints the struct's raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardMerge : public LeaderboardWorld, public ::testing::WithParamInterface<MergeCase> {};

// In "LocalHigher" the server has 900 and the device 1200: the row shows 1200 and 1200 is posted.
// In "ServerHigher" the same numbers are swapped: the local best rises from 900 to 1200 and
// nothing is posted.
TEST_P(LeaderboardMerge, TakesTheBetterOfTheServersScoreAndTheLocalBest) {
  const MergeCase& c = GetParam();
  asPlayer("me", "Ann");
  enterPage();
  // A local 0 stands for no best yet, so none is saved.
  if (c.local > 0) GameStateManager::SetGODHighscore(kToday, c.local);
  // The friend is seeded only along with a server score, which leaves the date's node truly empty
  // in the other cases. The one row drawn there is the player's own, even at 0.
  if (c.server) {
    seedScore("me", "Ann", *c.server);
    seedScore("friend", "Bo", 700);
  }
  board->RetrieveScoresByDateListener();
  settle();
  EXPECT_EQ(scores(), c.shown);
  EXPECT_EQ(GameStateManager::GetGODHighscore(kToday), c.bestAfter);
  if (c.bestAfter > 0) {
    // The best is saved together with its date, since it counts for that day only.
    EXPECT_EQ(PlayerPrefsEx::GetInt("godHighscore"), c.bestAfter);
    EXPECT_EQ(PlayerPrefsEx::GetString("godHighscoreDate"), kToday);
  }
  const auto posts = setsAt(std::string("GOTDScores/") + kToday + "/me");
  if (c.posted) {
    // One write after everything has settled: the posted score must not set off another post.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(posts[0])["Score"], *c.posted);
  } else {
    EXPECT_TRUE(posts.empty());
  }
}

// "Equal" posts nothing, so the local best has to be strictly higher. "EmptyNodeABest" posts its
// 450 because there is no server score to beat.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderboardMerge,
    ::testing::Values(MergeCase{"ServerHigher", 1200, 900, {"SCORE\n1200", "SCORE\n700"}, 1200, std::nullopt},
                      MergeCase{"LocalHigher", 900, 1200, {"SCORE\n1200", "SCORE\n700"}, 1200, 1200},
                      MergeCase{"Equal", 1200, 1200, {"SCORE\n1200", "SCORE\n700"}, 1200, std::nullopt},
                      MergeCase{"EmptyNodeNoBest", std::nullopt, 0, {"SCORE\n0"}, 0, std::nullopt},
                      MergeCase{"EmptyNodeABest", std::nullopt, 450, {"SCORE\n450"}, 450, 450}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Leaderboard, DrawsBestFirstInAlternatingRowsWithNamesAsTyped) {
  asPlayer("me", "Ann");
  GameStateManager::SetGODHighscore(kToday, 300);
  // Seeded out of order, 50, 1200, 300, so the drawn order has to come from sorting.
  seedScore("b", "Bo", 50);
  seedScore("c", "<b>x</b>", 1200);
  seedScore("me", "Ann", 300);
  enterPage();
  board->RetrieveScoresByDateListener();
  settle();
  const auto drawn = rows();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(scores(), (std::vector<std::string>{"SCORE\n1200", "SCORE\n300", "SCORE\n50"}));
  EXPECT_EQ(drawn[0].background, kOdd);
  EXPECT_EQ(drawn[1].background, Color::white());
  EXPECT_EQ(drawn[2].background, kOdd);
  EXPECT_EQ(drawn[1].name, "Ann");

  // Another player's name is text, never markup.
  EXPECT_EQ(drawn[0].name, "<b>x</b>");
  UiText* name = nullptr;
  // Takes the first child not marked for destruction, the same row that rows() returned as
  // drawn[0].
  for (GameObject* child : panel->leaderboardGrid->gameObject().children())
    if (!child->destroyRequested() && !name) name = child->GetComponent<LeaderboardEntry>()->Name.get();
  ASSERT_NE(name, nullptr);
  FixedAdvanceMeasurer measurer;
  std::string shown;
  // Joins the text the layout would really draw. Had the tags been read as markup, they would be
  // missing from the pieces.
  for (const auto& piece : name->layoutFor(measurer, 1.0f).pieces()) shown += piece.text;
  EXPECT_EQ(shown, "<b>x</b>");
  EXPECT_FALSE(name->richText());
}

TEST_F(Leaderboard, KeepsScoresOfADateThePageDoesNotShowWithoutDrawingThem) {
  asPlayer("me", "Ann");
  seedScore("b", "Bo", 50, "20260309");
  enterPage();
  // Fetches the day before the one the page shows: the scores must land in the table while the
  // grid stays empty.
  board->RetrieveScoresByDateListener("20260309");
  settle();
  EXPECT_TRUE(rows().empty());
  ASSERT_TRUE(GameStateManager::ScoresByDateBySocialID());
  EXPECT_TRUE(GameStateManager::ScoresByDateBySocialID()->at("20260309").contains("b"));
  // Noon UTC falls on the same calendar day in Eastern time, so the page's date id becomes
  // "20260309".
  selector->SetGameOfTheDayDate(DateTime::fromParts(2026, 3, 9, 12, 0, 0, 0, DateTimeKind::Utc));
  GameStateManager::CallUIRedraw("20260309", true);
  // The player has no score for that day and still gets a row, with 0.
  EXPECT_EQ(scores(), (std::vector<std::string>{"SCORE\n50", "SCORE\n0"}));
}

TEST_F(Leaderboard, ReenteringTheMenuKeepsOneHandlerAndOneTable) {
  asPlayer("me", "Ann");
  seedScore("b", "Bo", 50);
  enterPage();
  board->RetrieveScoresByDateListener();
  settle();
  const auto table = GameStateManager::ScoresByDateBySocialID();
  ASSERT_TRUE(table);

  // The menu is entered again: the first page's components are gone.
  enterPage();
  settle();
  board->RetrieveScoresByDateListener();
  settle();
  // Compares the pointers: the second visit must go on with the same table object, not an equal
  // copy.
  EXPECT_EQ(GameStateManager::ScoresByDateBySocialID(), table);
  EXPECT_EQ(db.listenerCount(std::string("GOTDScores/") + kToday), 1u);
  EXPECT_TRUE(RealTimeDatabaseManager::instance().GotdScoresChangedSubscribed());

  // A new score is merged once, into the same table, and drawn on the new page.
  const auto asked = [&] {
    std::size_t n = 0;
    for (const auto& q : social.graphQueries()) n += q.starts_with("/c/picture");
    return n;
  };
  // Nothing is fetched by hand this time; the score arrives through the listener that is already
  // set.
  seedScore("c", "Cy", 900);
  settle();
  EXPECT_EQ(asked(), 1u) << "one handler asks once for the new row's picture";
  EXPECT_TRUE(table->at(kToday).contains("c"));
  EXPECT_EQ(scores(), (std::vector<std::string>{"SCORE\n900", "SCORE\n50", "SCORE\n0"}));
}

TEST_F(Leaderboard, PostsOnlyUnderASocialIdThatCanBeAKey) {
  enterPage();
  struct Case {
    std::optional<std::string> id;
    std::optional<std::string> name;
    bool written;
  };
  // A slash would split the database path, and the other refused characters are not allowed in a
  // Realtime Database key. An empty name is still posted, but an absent one is not.
  const std::vector<Case> cases{
      {"fb42", "Ann", true}, {"fb42", "", true},           {"a/b", "Ann", false},         {"a.b", "Ann", false},
      {"a#b", "Ann", false}, {"a$b", "Ann", false},        {"a[b", "Ann", false},         {"a]b", "Ann", false},
      {"", "Ann", false},    {std::nullopt, "Ann", false}, {"fb42", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value_or("(absent)") + " / " + c.name.value_or("(absent)"));
    // Forgets the previous case's writes, so the count below belongs to this case alone.
    db.clearCalls();
    GameStateManager::SocialID = c.id;
    GameStateManager::Username = c.name;
    DailyGameLeaderboard::PostScore(kToday, 1234);
    pump();
    ASSERT_EQ(db.sets().size(), c.written ? 1u : 0u);
    if (!c.written) continue;
    EXPECT_EQ(db.sets()[0].path, std::string("GOTDScores/") + kToday + "/fb42");
    EXPECT_EQ(db.sets()[0].json, record("fb42", *c.name, 1234));
  }
  // Without an active leaderboard object in the scene nothing is posted either.
  db.clearCalls();
  asPlayer("fb42", "Ann");
  board->gameObject().SetActive(false);
  DailyGameLeaderboard::PostScore(kToday, 1234);
  pump();
  EXPECT_TRUE(db.sets().empty());
}

}  // namespace
}  // namespace zibbo
