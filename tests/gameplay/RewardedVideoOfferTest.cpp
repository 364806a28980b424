// The pre-game rewarded-video offer in the scene "Game": how VRXUtils fills it from a bonus,
// what its play button and close control hand to the play screen, and how it looks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameSceneFixture.h"
#include "engine/sdl/SdlDisplay.h"
#include "online/ads/rewardedVideoOffer.h"
#include "online/links/VRXUtils.h"
#include "services/FakeAnalyticsService.h"
#include "support/GoldenImage.h"
#include "ui/SpriteButton.h"
#include "ui/UiImage.h"

namespace zibbo::testing {
namespace {

using Bonus = LinkParameters;

class RewardedVideoOfferTest : public GameSceneTest {
 protected:
  rewardedVideoOffer& offer(GameManager& gm) {
    GameObject* panel = gm.RewardedVideoOfferPanel.get();
    EXPECT_NE(panel, nullptr);
    return *panel->GetComponent<rewardedVideoOffer>();
  }
  // The offer of the round start, as the play screen fills it, with coins as its goodie.
  static Bonus coinOffer(std::string coins) {
    return {{"showMessage", "1"},
            {"messageTitleKey", "Special Offer"},
            {"messageDescription", "Watch a video and \nearn coins!"},
            {"BonusSource", std::string(GameManager::REWARDED_VIDEO_OFFER_SOURCE_AT_GAME_START)},
            {"coins", std::move(coins)}};
  }
  void show(GameManager& gm, Bonus& bonus) {
    gm.blockUpdateAndInput = true;
    VRXUtils::drawRewardedVideoOfferMessage(bonus, &offer(gm));
    step();
  }
  // The rows that show, by object name.
  static std::vector<std::string> shownRows(const rewardedVideoOffer& o) {
    std::vector<std::string> out;
    for (const GameObject* row :
         {o.wildcardBonusPanel.get(), o.bombBonusPanel.get(), o.jokerBonusPanel.get(), o.dangerBonusPanel.get(),
          o.pushupBonusPanel.get(), o.coinBonusPanel.get(), o.bombBoosterBonusPanel.get(),
          o.wildcardBoosterBonusPanel.get(), o.jokerBoosterBonusPanel.get()})
      if (row && row->activeSelf()) out.push_back(row->name());
    return out;
  }

  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard{&analytics};
};

TEST_F(RewardedVideoOfferTest, WaitsHiddenInThePlayScreen) {
  GameManager& gm = start();
  GameObject* panel = gm.RewardedVideoOfferPanel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  rewardedVideoOffer& o = offer(gm);
  EXPECT_EQ(o.gameManager.get(), &gm);
  EXPECT_EQ(o.rewardedVideoOfferPanel.get(), panel);
}

TEST_F(RewardedVideoOfferTest, TwentyCoinsShowTheCoinRowAloneAndTheTextsAsTyped) {
  GameManager& gm = start();
  Bonus bonus = coinOffer("20");
  bonus["messageTitleKey"] = "<b>Special</b> Offer";
  show(gm, bonus);
  rewardedVideoOffer& o = offer(gm);
  EXPECT_TRUE(gm.RewardedVideoOfferPanel->activeSelf());
  EXPECT_EQ(shownRows(o), std::vector<std::string>{"coin bonus"});
  EXPECT_EQ(o.coinBonusAmount->text(), "x20 ");
  EXPECT_EQ(o.rewardedVideoOfferTitle->text(), "<b>Special</b> Offer");
  EXPECT_FALSE(o.rewardedVideoOfferTitle->richText());
  EXPECT_FALSE(o.rewardedVideoOfferDescription->richText());
  EXPECT_EQ(o.rewardedVideoOfferDescription->text(), "Watch a video and \nearn coins!");
  EXPECT_EQ(analytics.eventCount("RV_offer_at_game_start_impression"), 1u);
  // The bonus now carries the texts of the reward message that follows the video.
  EXPECT_EQ(bonus["messageTitleKey"], "Congratulations");
  EXPECT_EQ(bonus["messageDescription"], "Your bonus has been added to your account.");

  // A new filling starts from all rows hidden.
  Bonus bombs = coinOffer("");
  bombs.erase("coins");
  bombs["bomb"] = "2";
  bombs["wildcard"] = "";
  show(gm, bombs);
  EXPECT_EQ(shownRows(o), (std::vector<std::string>{"wildcard bonus", "bomb bonus"}));
  EXPECT_EQ(o.wildcardBonusAmount->text(), "x   ");
  EXPECT_EQ(o.bombBonusAmount->text(), "x2  ");
}

TEST_F(RewardedVideoOfferTest, WithoutATitleOrADescriptionNothingShows) {
  GameManager& gm = start();
  for (const char* missing : {"messageTitleKey", "messageDescription"}) {
    SCOPED_TRACE(missing);
    Bonus bonus = coinOffer("20");
    bonus.erase(missing);
    show(gm, bonus);
    EXPECT_FALSE(gm.RewardedVideoOfferPanel->activeSelf());
    EXPECT_EQ(analytics.eventCount("RV_offer_at_game_start_impression"), 0u);
    EXPECT_EQ(bonus.count("messageTitleKey") + bonus.count("messageDescription"), 1u) << "the bonus is left as it was";
  }
  Bonus bonus = coinOffer("20");
  VRXUtils::drawRewardedVideoOfferMessage(bonus, nullptr);  // no panel: nothing
  EXPECT_EQ(bonus, coinOffer("20"));
}

TEST_F(RewardedVideoOfferTest, ABoosterKeyWithoutItsRowChangesNothing) {
  GameManager& gm = start();
  rewardedVideoOffer& o = offer(gm);
  TextRenderer* amount = o.bombBoosterBonusAmount.get();
  GameObject* row = o.bombBoosterBonusPanel.get();
  o.bombBoosterBonusPanel = nullptr;  // a layout without that row
  Bonus bonus = coinOffer("20");
  bonus.erase("coins");
  bonus["bomb_booster"] = "3";
  show(gm, bonus);
  EXPECT_EQ(shownRows(o), std::vector<std::string>{});
  EXPECT_EQ(amount->text(), "");
  EXPECT_FALSE(row->activeSelf());
  EXPECT_TRUE(gm.RewardedVideoOfferPanel->activeSelf());
}

// Bound twice, the play button hands over only the second bonus; with a video ready it waits
// for the video, without one the offer closes at once.
TEST_F(RewardedVideoOfferTest, PlayHandsTheLatestBonusToThePlayScreen) {
  for (const bool videoReady : {true, false}) {
    SCOPED_TRACE(videoReady ? "a video is ready" : "no video");
    GameManager& gm = start();
    ads.rewardedVideoAvailable = videoReady;
    ads.clearCalls();
    Bonus first = coinOffer("20");
    show(gm, first);
    Bonus second = coinOffer("10");
    show(gm, second);
    tap(offer(gm).PlayVideoButton->gameObject());
    EXPECT_EQ(analytics.eventCount("rewarded_video_offer_at_game_start_play"), 1u);
    EXPECT_EQ(ads.countOf("showRewardedVideo"), videoReady ? 1u : 0u);
    if (videoReady) {
      ASSERT_EQ(gm.rewardsToGrant.size(), 1u);
      EXPECT_EQ(gm.rewardsToGrant.top().at("coins"), "10");
      EXPECT_EQ(gm.rewardsToGrant.top().at("messageTitleKey"), "Congratulations");
      EXPECT_FALSE(gm.gotRewardFromAd);
      EXPECT_TRUE(gm.RewardedVideoOfferPanel->activeSelf()) << "the offer waits for the video";
      EXPECT_TRUE(gm.blockUpdateAndInput);
    } else {
      EXPECT_TRUE(gm.rewardsToGrant.empty()) << "the bonus is dropped";
      EXPECT_FALSE(gm.RewardedVideoOfferPanel->activeSelf());
      EXPECT_FALSE(gm.blockUpdateAndInput);
      EXPECT_EQ(analytics.eventCount("RV_offer_at_game_start_dismiss"), 1u);
    }
    analytics.clear();
  }
}

TEST_F(RewardedVideoOfferTest, TheCloseControlEndsTheOffer) {
  GameManager& gm = start();
  Bonus bonus = coinOffer("20");
  show(gm, bonus);
  GameObject* close = gm.RewardedVideoOfferPanel->Find("close");
  ASSERT_NE(close, nullptr);
  tap(*close);
  EXPECT_FALSE(gm.RewardedVideoOfferPanel->activeSelf());
  EXPECT_FALSE(gm.blockUpdateAndInput);
  EXPECT_EQ(analytics.eventCount("RV_offer_at_game_start_dismiss"), 1u);
  EXPECT_EQ(analytics.eventCount("rewarded_video_offer_at_game_start_play"), 0u);
}

// Outside the story-quest menu mode the bomb, wildcard and joker rows show the boosters'
// pictures once the panel first wakes; in it they keep the layout's.
TEST_F(RewardedVideoOfferTest, TheThreePicturesFollowTheMenuMode) {
  for (const bool storyQuest : {false, true}) {
    SCOPED_TRACE(storyQuest ? "story-quest menu mode" : "title-screen menu mode");
    PlayerData::setUsingStoryQuestMode(storyQuest);
    GameManager& gm = start();
    rewardedVideoOffer& o = offer(gm);
    const auto laidOut = o.bombImage->sprite();
    Bonus bonus = coinOffer("20");
    show(gm, bonus);
    EXPECT_EQ(o.bombImage->sprite() == laidOut, storyQuest);
    EXPECT_EQ(o.wildCardImage->sprite() == o.wildCardSprite, !storyQuest);
    EXPECT_EQ(o.jokerImage->sprite() == o.jokerSprite, !storyQuest);
  }
}

// The offer of 20 coins over the play screen, drawn by the software renderer.
TEST_F(RewardedVideoOfferTest, LooksAsItDid) {
  auto display = SdlDisplay::offscreen(540, 960);
  ASSERT_NE(display, nullptr);
  display->syncScreenSize(world);
  GameManager& gm = start(GameModeEnum::Classic, 4242);
  Bonus bonus = coinOffer("20");
  show(gm, bonus);
  for (int i = 0; i < 64; ++i) {
    step();
    display->draw(world);
  }
  Image frame;
  ASSERT_TRUE(display->readPixels(frame));
  EXPECT_TRUE(test::GoldenImage::matches(frame, "rewarded_video_offer.png", {24, 0.01}));
}

}  // namespace
}  // namespace zibbo::testing
