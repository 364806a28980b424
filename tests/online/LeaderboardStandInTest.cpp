// The daily leaderboard over the desktop stand-ins, end to end: the player logs in to the
// local social network from the leaderboard's button, a score is posted to the local cloud
// database, and the page's panel shows the rows with the players' pictures, read from the
// data folder by the engine's web requests.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "LeaderboardWorld.h"
#include "SocialAvatars.h"
#include "engine/DataFolder.h"
#include "engine/ImageDecoder.h"
#include "engine/Web.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "online/scores/GameStateManager.h"
#include "services/FakeHttpClient.h"
#include "services/LocalRealtimeDatabase.h"
#include "services/LocalSocialNetwork.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

class LeaderboardStandIn : public test::LeaderboardWorld {
 protected:
  LeaderboardStandIn()
      : folder(dir.path()),
        social(dir.path(), queue),
        database(dir / "cloud.sqlite", queue, LocalRealtimeDatabase::Options{true, std::chrono::milliseconds(0)}),
        web(std::make_unique<Web>(http, queue, folder)) {
    EXPECT_TRUE(SocialAvatars::writeMissing(folder));
    database.setSignedInUserId("cloud-user-1");
    Services::provide<DataFolder>(&folder);
    Services::provide<SocialNetwork>(&social);
    Services::provide<RealtimeDatabase>(&database);
    Services::provide<ImageDecoder>(&decoder);
    Services::provide<Web>(web.get());
  }

  ~LeaderboardStandIn() override {
    // The scene's routines and handlers go before the services they use.
    world.reset();
    ResetHooks::resetAll();
    web.reset();
    queue.clear();
    Services::provide<Web>(nullptr);
    Services::provide<ImageDecoder>(nullptr);
    Services::provide<DataFolder>(nullptr);
  }

  // Frames until `done`, each waiting first for the stand-ins' workers and the web requests.
  bool runUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 300; ++frame) {
      if (done()) return true;
      social.waitForIdle();
      database.waitForIdle();
      web->waitIdle();
      queue.drain();
      world->step(1.0f / 60);
      world->endOfFrame();
    }
    return done();
  }

  test::TempDir dir;
  DataFolder folder;
  LocalSocialNetwork social;
  LocalRealtimeDatabase database;
  FakeHttpClient http;
  SdlImageDecoder decoder;
  std::unique_ptr<Web> web;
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
