// The daily leaderboard in the sliding menu over the desktop stand-ins: the player opens the
// daily-game page, logs in with its button, a score is posted to the local cloud database,
// and the page shows the rows with the players' pictures from the data folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StandIns.h"
#include "frontend/MenuWorld.h"
#include "frontend/menu/GameOfTheDayPanel.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameOfTheDayScores.h"
#include "online/scores/GameStateManager.h"
#include "online/scores/LeaderboardEntry.h"
#include "online/scores/Leaderboards.h"
#include "services/LocalRealtimeDatabase.h"
#include "store/PlayerPrefsEx.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/RectTransform.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {
namespace {

class MenuLeaderboardStandIn : public test::MenuWorld {
 protected:
  static constexpr const char* kToday = "20260310";

  ~MenuLeaderboardStandIn() override {
    world.reset();
    ResetHooks::resetAll();
  }

  // Frames until `done`, each waiting first for the stand-ins' workers and the web requests.
  bool runUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 300; ++frame) {
      if (done()) return true;
      local.waitIdle();
      frames(1);
    }
    return done();
  }

  struct Row {
    std::string name, score;
    bool picture;
  };
  std::vector<Row> rows() {
    std::vector<Row> out;
    for (GameObject* child : the<Leaderboards>().leaderboardGrid->gameObject().children()) {
      auto* entry = child->destroyRequested() ? nullptr : child->GetComponent<LeaderboardEntry>();
      if (!entry) continue;
      out.push_back({entry->Name->text(), entry->Score->text(), entry->ProfilePicture->sprite() != nullptr});
    }
    return out;
  }

  test::StandIns local{queue};
  LocalRealtimeDatabase& database = local.database;
};

TEST_F(MenuLeaderboardStandIn, LogInOnTheDailyPagePostAScoreAndSeeTheRowsWithPictures) {
  local.social.waitForIdle();
  PlayerPrefsEx::SetInt("last_menu_page", 0);
  enter();
  // The start-up brings the leaderboard in during the first frame; it starts in the next.
  frames(1);
  ASSERT_EQ(the<HorizontalScrollSnap>().CurrentPage(), 0);
  Ref<UiButton> login = the<DailyGameLeaderboard>().LoginButton;
  ASSERT_TRUE(runUntil([&] { return login && login->gameObject().activeSelf(); })) << "the login is offered";

  login->Press();
  ASSERT_TRUE(runUntil([&] { return GameStateManager::UserTexture != nullptr; })) << "the player's picture arrives";
  EXPECT_EQ(GameStateManager::Username, "Sam");
  EXPECT_FALSE(login->gameObject().activeSelf());

  GameOfTheDayScores mia;
  mia.Date = kToday;
  mia.SocialID = "10000000000000002";
  mia.Name = "Mia";
  mia.Score = 2100;
  database.setRawJson(std::string("GOTDScores/") + kToday + "/10000000000000002", mia.ToJson());
  // A daily round ends as the end-of-game step ends it.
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
}

}  // namespace
}  // namespace zibbo
