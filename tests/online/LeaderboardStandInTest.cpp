// The daily leaderboard over the desktop stand-ins, end to end: the player logs in to the
// local social network from the leaderboard's button, a score is posted to the local cloud
// database, and the page's panel shows the rows with the players' pictures, read from the
// data folder by the engine's web requests.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "LeaderboardWorld.h"
#include "StandIns.h"
#include "online/scores/GameStateManager.h"
#include "services/LocalRealtimeDatabase.h"
#include "services/LocalSocialNetwork.h"

namespace zibbo {
namespace {

class LeaderboardStandIn : public test::LeaderboardWorld {
 protected:
  ~LeaderboardStandIn() override {
    world.reset();
    ResetHooks::resetAll();
  }

  // Frames until `done`, each waiting first for the stand-ins' workers and the web requests.
  bool runUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 300; ++frame) {
      if (done()) return true;
      local.waitIdle();
      queue.drain();
      world->step(1.0f / 60);
      world->endOfFrame();
    }
    return done();
  }

  test::StandIns local{queue};
  LocalSocialNetwork& social = local.social;
  LocalRealtimeDatabase& database = local.database;
};

TEST_F(LeaderboardStandIn, ALoginAndAPostedScoreShowTheRowsWithPictures) {
  social.waitForIdle();
  enterPage();
  ASSERT_TRUE(runUntil([&] { return loginButton->gameObject().activeSelf(); })) << "the login is offered";

  loginButton->Press();
  ASSERT_TRUE(runUntil([&] { return GameStateManager::UserTexture != nullptr; })) << "the player's picture arrives";
  EXPECT_EQ(GameStateManager::SocialID, "10000000000000001");
  EXPECT_EQ(GameStateManager::Username, "Sam");
  ASSERT_TRUE(GameStateManager::Friends);
  EXPECT_EQ(GameStateManager::Friends->size(), 5u);

  // A friend's device posts, then this game ends a daily round as the end-of-game step does.
  GameOfTheDayScores mia;
  mia.Date = kToday;
  mia.SocialID = "10000000000000002";
  mia.Name = "Mia";
  mia.Score = 2100;
  database.setRawJson(std::string("GOTDScores/") + kToday + "/10000000000000002", mia.ToJson());
  GameStateManager::setScore(1500);
  GameStateManager::SetGODHighscore(kToday, 1500);
  DailyGameLeaderboard::PostScore(kToday, 1500);

  ASSERT_TRUE(runUntil([&] {
    const auto shown = rows();
    return shown.size() == 2 && shown[0].picture && shown[1].picture && shown[1].score == "SCORE\n1500";
  })) << "rows: "
      << rows().size();
  const auto shown = rows();
  EXPECT_EQ(shown[0].name, "Mia");
  EXPECT_EQ(shown[0].score, "SCORE\n2100");
  EXPECT_EQ(shown[1].name, "Sam");
  EXPECT_EQ(GameStateManager::FriendImages.at("10000000000000002")->width, 128);

  std::optional<nlohmann::json> stored;
  database.getValueOnce(std::string("GOTDScores/") + kToday + "/10000000000000001",
                        [&](const DatabaseValueEvent& e) { stored = e.snapshot ? e.snapshot->value() : nullptr; });
  database.waitForIdle();
  queue.drain();
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["Score"], 1500);
  EXPECT_EQ((*stored)["Name"], "Sam");
}

}  // namespace
}  // namespace zibbo
