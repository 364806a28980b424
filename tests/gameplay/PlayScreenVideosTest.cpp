// Rewarded videos on the play screen, with the ad SDK's callbacks from another thread: the
// round-start offer's bonus granted once after its video, "Sorry" for a video closed before its
// end, a reward that comes after the close, the newest bonus only, and the continue that a
// video pays for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/MainThreadQueue.h"
#include "engine/Camera.h"
#include "frontend/panels/RateUsMessage.h"
#include "gameplay/EndOfGameFixture.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/ads/AdConstraintChecker.h"
#include "online/ads/rewardedVideoOffer.h"
#include "profile/GameInventory.h"
#include "services/FakeAnalyticsService.h"
#include "ui/SpriteButton.h"
#include "ui/UiRoot.h"

namespace zibbo::testing {
namespace {

using Bonus = GameManager::BonusDictionary;

class PlayScreenVideosTest : public EndOfGameTest {
 protected:
  void SetUp() override {
    EndOfGameTest::SetUp();
    remote.setActiveValue("RewardedVideoOfferUsePredictions", "false");
    ads.rewardedVideoAvailable = true;
  }

  bonusCongrats& panel() { return *gm().bonusCongratsPanel->GetComponent<bonusCongrats>(); }
  rewardedVideoOffer& offer() { return *gm().RewardedVideoOfferPanel->GetComponent<rewardedVideoOffer>(); }
  bool offerShown() { return gm().RewardedVideoOfferPanel->activeSelf(); }
  std::string panelTitle() { return panel().isShowing() ? panel().congratsTitle->text() : "<hidden>"; }

  // The SDK's notices, from its own thread, then a frame for the ad manager's queue.
  void reward() {
    ads.fromOtherThread([this] {
      ads.onRewardedVideoAdRewarded.raise(AdPlacement{"DefaultRewardedVideo", "Coins", 1});
    });
    step();
  }
  void closeVideo() {
    ads.fromOtherThread([this] { ads.onRewardedVideoAdClosed.raise(); });
    step();
  }
  // Frames of real time (the SDK's wait is in seconds of the clock), `seconds` in all.
  void realSeconds(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      clock.advance(0.25);
      step();
    }
  }
  // A round of Classic whose start offers 20 coins for a video; Play starts the video.
  GameManager& offeredAndPlaying() {
    GameManager& manager = startGame(GameModeEnum::Classic, DifficultyEnum::Medium);
    EXPECT_TRUE(offerShown());
    tap(offer().PlayVideoButton->gameObject());
    EXPECT_EQ(ads.countOf("showRewardedVideo"), 1u);
    return manager;
  }

  MainThreadQueue queue;
  ScopedService<MainThreadQueue> queueGuard{&queue};
  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard{&analytics};
};

TEST_F(PlayScreenVideosTest, TheRoundStartBonusIsGrantedOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    const char* what;
    bool rewardBeforeClose;
    std::optional<double> rewardAfterCloseSeconds;  // none: no reward at all
    bool granted;
  };
  const Case cases[] = {
      {"reward, then close", true, std::nullopt, true},
      {"close, reward half a second later", false, 0.5, true},
      {"close and no reward", false, std::nullopt, false},
      {"close, reward after the wait ran out", false, 1.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.UnloadAllScenes();
    step();
    AdConstraintChecker::instance().resetRewardedVideoConstraints();
    ads.clearCalls();
    analytics.clear();
    GameInventory::giveCurrency(-GameInventory::currencyBalance());
    offeredAndPlaying();
    EXPECT_TRUE(gm().blockUpdateAndInput);

    if (c.rewardBeforeClose) reward();
    closeVideo();
    if (c.rewardAfterCloseSeconds) {
      realSeconds(*c.rewardAfterCloseSeconds);
      reward();
    }
    realSeconds(2.0);
    EXPECT_EQ(GameInventory::currencyBalance(), c.granted ? 20 : 0);
    EXPECT_EQ(panelTitle(), c.granted ? "Congratulations" : "Sorry");
    const char* sorry = "You need to watch the video until the end in order to get the bonus";
    EXPECT_EQ(panel().congratsDescription->text(), c.granted ? VRXUtils::TEXT_CONGRATULATIONS : sorry);
    EXPECT_TRUE(offerShown()) << "the offer waits for the reward panel";
    EXPECT_TRUE(gm().blockUpdateAndInput);

    // Closing the reward panel ends the offer and gives play back, once.
    tap(panel().closeCongratsPanelButton->gameObject());
    EXPECT_FALSE(panel().isShowing());
    EXPECT_FALSE(offerShown());
    EXPECT_FALSE(gm().blockUpdateAndInput);
    EXPECT_EQ(analytics.eventCount("RV_offer_at_game_start_dismiss"), 1u);
    VRXUtils::DrawInfoMessage(&panel(), "Later", "another message");
    tap(panel().closeCongratsPanelButton->gameObject());
    EXPECT_EQ(analytics.eventCount("RV_offer_at_game_start_dismiss"), 1u) << "the closing is heard once";
    steps(5);
    EXPECT_EQ(GameInventory::currencyBalance(), c.granted ? 20 : 0) << "granted once";
  }
}

TEST_F(PlayScreenVideosTest, WithoutAVideoTheOfferClosesAtOnce) {
  GameManager& manager = startGame(GameModeEnum::Classic, DifficultyEnum::Medium);
  ASSERT_TRUE(offerShown());
  ads.rewardedVideoAvailable = false;
  tap(offer().PlayVideoButton->gameObject());
  EXPECT_FALSE(offerShown());
  EXPECT_FALSE(manager.blockUpdateAndInput);
  EXPECT_TRUE(manager.rewardsToGrant.empty());
  EXPECT_EQ(ads.countOf("showRewardedVideo"), 0u);
}

// A scene without a reward panel still grants, and the offer closes once the video has.
TEST_F(PlayScreenVideosTest, WithoutARewardPanelTheOfferClosesAfterItsVideo) {
  offeredAndPlaying();
  gm().bonusCongratsPanel = nullptr;
  GameInventory::giveCurrency(-GameInventory::currencyBalance());
  reward();
  closeVideo();
  steps(3);
  EXPECT_EQ(GameInventory::currencyBalance(), 20);
  EXPECT_FALSE(offerShown());
  EXPECT_FALSE(gm().blockUpdateAndInput);
}

// A second video started before the first one closed replaces the waiting bonus.
TEST_F(PlayScreenVideosTest, OnlyTheNewestBonusIsGranted) {
  ads.rewardedVideoAvailable = false;  // no round-start offer
  GameManager& manager = startGame(GameModeEnum::Classic, DifficultyEnum::Medium);
  ads.rewardedVideoAvailable = true;
  GameInventory::giveCurrency(-GameInventory::currencyBalance());
  manager.ShowRewardedVideoAd({{"coins", "5"}, {"showMessage", "1"}});
  manager.ShowRewardedVideoAd({{"bomb", "2"}, {"showMessage", "1"}});
  reward();
  closeVideo();
  steps(3);
  EXPECT_EQ(GameInventory::currencyBalance(), 0);
  EXPECT_EQ(GameInventory::productBalance("bomb"), 2);
  EXPECT_TRUE(panel().bombBonusPanel->activeSelf());
  EXPECT_FALSE(panel().coinBonusPanel->activeSelf());
  // A second close finds nothing waiting.
  panel().closeCongratsPanel();
  closeVideo();
  realSeconds(2.0);
  EXPECT_FALSE(panel().isShowing());
  EXPECT_EQ(GameInventory::productBalance("bomb"), 2);
}

// The continue offer's video: watched, it continues the round once; closed early, "Sorry" shows
// over the offer, which stays open.
TEST_F(PlayScreenVideosTest, TheContinueAVideoPaysForComesOnce) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched to the end" : "closed early");
    world.UnloadAllScenes();
    step();
    ads.rewardedVideoAvailable = false;  // no round-start offer
    PlayerData::setReviveNumberOfFreeB4Paid(1);
    startGame(GameModeEnum::Classic, DifficultyEnum::Medium);
    ads.rewardedVideoAvailable = true;
    playfield().gun->couldntFire = true;
    steps(2);
    RateUsMessage& message = *gm().rateUsMessagePanel->GetComponent<RateUsMessage>();
    ASSERT_TRUE(board().ReviveOfferShowing);
    GameObject* playOn = message.ButtonContainer->Find("inappMessageButton1");
    ASSERT_NE(playOn, nullptr);
    tap(*playOn);
    ASSERT_EQ(ads.countOf("showRewardedVideo"), 1u);

    if (watched) reward();
    closeVideo();
    realSeconds(2.0);
    if (watched) {
      EXPECT_FALSE(board().ReviveOfferShowing);
      EXPECT_EQ(board().RevivesInARow, 1);
      EXPECT_FALSE(gm().blockUpdateAndInput);
      EXPECT_FALSE(panel().isShowing()) << "a continue shows no reward panel";
      // A late second notice continues nothing more.
      reward();
      closeVideo();
      realSeconds(2.0);
      EXPECT_EQ(board().RevivesInARow, 1);
    } else {
      EXPECT_EQ(panelTitle(), "Sorry");
      // Drawn over the UI root, where the offer is.
      const Camera* drawing = Camera::forLayer(world, panel().bonusCongratsPanel->layer());
      ASSERT_NE(drawing, nullptr);
      EXPECT_GT(drawing->depth(), UiRoot::kCameraDepth);
      EXPECT_TRUE(board().ReviveOfferShowing) << "the offer stays open behind the message";
      tap(panel().closeCongratsPanelButton->gameObject());
      EXPECT_TRUE(board().ReviveOfferShowing);
      EXPECT_TRUE(gm().rateUsMessagePanel->activeSelf());
      EXPECT_TRUE(gm().blockUpdateAndInput) << "the offer still holds play";
      EXPECT_EQ(board().RevivesInARow, 0);
    }
    ads.clearCalls();
  }
}

}  // namespace
}  // namespace zibbo::testing
