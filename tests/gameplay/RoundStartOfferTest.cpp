// The rewarded-video offer at the start of a round: the bonus it offers for what the player
// lacks, and when a round start offers it at all.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/EndOfGameFixture.h"
#include "online/ads/AdConstraintChecker.h"
#include "online/ads/rewardedVideoOffer.h"
#include "profile/GameInventory.h"
#include "services/FakeAnalyticsService.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo::testing {
namespace {

using Bonus = GameManager::BonusDictionary;

// Adds a fake analytics service to the end-of-game fixture, so that a test can count the
// impressions a round start reports.
class RoundStartOfferTest : public EndOfGameTest {
 protected:
  void SetUp() override {
    EndOfGameTest::SetUp();
    // The limiter offers the video without asking the predictions.
    remote.setActiveValue("RewardedVideoOfferUsePredictions", "false");
  }
  // Writes the stored balances directly, which lets a test set a count such as -1. The six
  // arguments share one type, so a swapped pair would still compile; the order is the one the
  // fields of Case have.
  static void setBalances(std::int32_t coins, std::int32_t bomb, std::int32_t wildcard, std::int32_t pushRoof,
                          std::int32_t dangerBar, std::int32_t joker) {
    PlayerPrefsEx::SetInt("vcBalance", coins);
    PlayerPrefsEx::SetInt("bomb", bomb);
    PlayerPrefsEx::SetInt("wildcard", wildcard);
    PlayerPrefsEx::SetInt("push_roof", pushRoof);
    PlayerPrefsEx::SetInt("danger_bar", dangerBar);
    PlayerPrefsEx::SetInt("joker", joker);
  }
  // Builds the whole expected dictionary. It is compared for equality, so an extra key in the real
  // bonus fails the test as surely as a wrong amount. The goodie's key is the entry that varies in
  // name: offer("bomb", "2", ...) ends with bomb = 2.
  static Bonus offer(std::string key, std::string amount, std::string description) {
    return {{"showMessage", "1"},
            {"messageTitleKey", "Special Offer"},
            {"BonusSource", "rewarded_video_offer_at_game_start"},
            {"messageDescription", std::move(description)},
            {std::move(key), std::move(amount)}};
  }

  FakeAnalyticsService analytics;
  // Declared after the fake, so it is destroyed first and the fake outlives its registration.
  ScopedService<AnalyticsService> analyticsGuard{&analytics};
};

TEST_F(RoundStartOfferTest, TheBonusIsWhatThePlayerLacksFirst) {
  const std::string coins = "Watch a video and \nearn coins!", bonus = "Watch a video and \nget a bonus!";
  struct Case {
    const char* what;
    std::int32_t coins, bomb, wildcard, pushRoof, dangerBar, joker;
    Bonus expected;
  };
  // The rows fix the order of the checks. At 19 coins the coins win although the player has no
  // goodies either; from 20 coins on the goodies are looked at. With both danger_bar and joker at
  // 0 the danger bar comes first. A count of -1 does not pass for lacking, so the last row falls
  // through to the smaller offer of 10 coins.
  const Case cases[] = {
      {"19 coins", 19, 0, 0, 0, 0, 0, offer("coins", "20", coins)},
      {"20 coins and no bomb", 20, 0, 1, 1, 1, 1, offer("bomb", "2", bonus)},
      {"no danger-bar emptier", 20, 1, 3, 2, 0, 0, offer("danger_bar", "1", bonus)},
      {"no joker", 20, 1, 3, 2, 1, 0, offer("joker", "3", bonus)},
      {"every goodie owned, one at -1", 20, 1, -1, 1, 1, 1, offer("coins", "10", coins)},
  };
  // One game serves all rows: the bonus has to follow the balances as they are at the call, not as
  // they were at the round's start.
  GameManager& gm = startGame(GameModeEnum::Classic, DifficultyEnum::Medium);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setBalances(c.coins, c.bomb, c.wildcard, c.pushRoof, c.dangerBar, c.joker);
    EXPECT_EQ(gm.getRewardedVideoOfferToShow(), c.expected);
  }
}

// A round start offers the video only with a video ready, while the limiter allows it, never
// in Tutorial, and in the story-quest menu mode only once every goodie is introduced.
TEST_F(RoundStartOfferTest, ARoundStartOffersTheVideoOnlyWhenAllowed) {
  struct Case {
    const char* what;
    GameModeEnum mode;
    bool video;
    bool limiterOn;
    bool storyQuestMenu;
    std::int32_t questLevel;
    bool offered;
  };
  // The refused rows with the title-screen menu differ from the first row in one condition, so a
  // wrong result points at that condition. The last two rows place the story-quest limit between
  // levels 62 and 63.
  const Case cases[] = {
      {"Classic with a video", GameModeEnum::Classic, true, true, false, 0, true},
      {"Time Attack with a video", GameModeEnum::TimeAttack, true, true, false, 0, true},
      {"no video ready", GameModeEnum::Classic, false, true, false, 0, false},
      {"the limiter refuses", GameModeEnum::Classic, true, false, false, 0, false},
      {"Tutorial", GameModeEnum::Tutorial, true, true, false, 0, false},
      {"story-quest menu, level 62", GameModeEnum::Classic, true, true, true, 62, false},
      {"story-quest menu, level 63", GameModeEnum::Classic, true, true, true, 63, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous row's scene is unloaded, and a frame passes, before the next round starts.
    world.UnloadAllScenes();
    step();
    // What the limiter remembers of an earlier row's offer must not decide this row, and the
    // impressions are counted from zero.
    AdConstraintChecker::instance().resetRewardedVideoConstraints();
    analytics.clear();
    // These settings come before startGame() because the offer is decided while the round starts.
    ads.rewardedVideoAvailable = c.video;
    remote.setActiveValue("RewardedVideoOfferOn", c.limiterOn ? "true" : "false");
    PlayerData::setUsingStoryQuestMode(c.storyQuestMenu);
    PlayerData::setStoryQuestLevel(c.questLevel);
    // Giving the negative balance brings it to 0: with 50 coins, -50 is given. Below 20 coins the
    // offer is 20 coins, which the label check at the end of the loop relies on.
    GameInventory::giveCurrency(-GameInventory::currencyBalance());
    GameManager& gm = startGame(c.mode, DifficultyEnum::Medium);
    GameObject* panel = gm.RewardedVideoOfferPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->activeSelf(), c.offered);
    EXPECT_EQ(analytics.eventCount("RV_offer_at_game_start_impression"), c.offered ? 1u : 0u);
    if (!c.offered) {
      // Asked again: the mode, the video, the limiter or the quest's level still says no.
      EXPECT_FALSE(gm.shouldRewardedVideoOfferAtGameStartBeShown());
      continue;
    }
    EXPECT_TRUE(gm.blockUpdateAndInput) << "play waits for the offer";
    const auto* o = panel->GetComponent<rewardedVideoOffer>();
    EXPECT_TRUE(o->coinBonusPanel->activeSelf());
    // The label is padded to four characters, hence the space after "x20".
    EXPECT_EQ(o->coinBonusAmount->text(), "x20 ");
  }
}

}  // namespace
}  // namespace zibbo::testing
