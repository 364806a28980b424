// The top bar's lives and coins and the out-of-lives popup: what the bar shows in each state,
// the refill for coins (all or nothing, one flush), full lives, the video button, dismissal,
// and a coin bar that follows the balance until its scene goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend/MenuWorld.h"
#include "frontend/menu/CoinBar.h"
#include "frontend/menu/LifeBar.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "online/links/VRXUtils.h"
#include "profile/GameInventory.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"

namespace zibbo {
namespace {

class LivesAndCoins : public test::MenuWorld {
 protected:
  // Both getters search the current scene at each call, inactive objects included, so enter() has
  // to run first and the popup can be reached while it is hidden.
  LifeBar& bar() { return the<LifeBar>(); }
  OutOfLifePopup& popup() { return the<OutOfLifePopup>(); }
  // activeSelf() reads an object's own flag, so the popup's object and its container are both
  // asked.
  bool popupShown() { return popup().gameObject().activeSelf() && popup().PopupContainer->activeSelf(); }
  DateTime now() const { return clock.utcNow(); }
};

TEST_F(LivesAndCoins, TheBarShowsLivesTheCountdownAndTheUnlimitedPeriod) {
  struct Case {
    const char* name;
    std::function<void(LifeMechanism&)> state;
    bool countShown;
    const char* countdown;
    float size;
  };
  // The countdown fits a wait of 1,800 s per life: 400 s gone leaves 1,400 s, which is 23:20.
  // 7,199 s is 3,600 + 59 * 60 + 59, so 01:59:59. The unlimited period stands last because its
  // effect would carry over into a case after it.
  const std::vector<Case> cases{
      {"three lives, the wait 400 s old",
       [this](LifeMechanism& l) {
         PlayerData::setNumberOfLives(3);
         PlayerData::setStartWaitForLifeDateTime(now().addSeconds(-400));
         l.Recompute();
       },
       true, "23:20", 30},
      {"full", [](LifeMechanism& l) { l.FillLives(); }, true, "FULL", 30},
      {"unlimited for 7,199 s more", [](LifeMechanism& l) { l.SetUnlimitedLife(7199); }, false, "01:59:59", 25},
  };
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.state(lives());
    // Update() is called directly, without a frame, so the clock stands still and the countdown is
    // exact to the second.
    bar().Update();
    EXPECT_EQ(bar().LivesLeftText->text(), std::to_string(PlayerData::NumberOfLives()));
    EXPECT_EQ(bar().LivesLeftText->gameObject().activeSelf(), c.countShown);
    EXPECT_EQ(bar().TimeToNextLifeText->text(), c.countdown);
    EXPECT_EQ(bar().TimeToNextLifeText->fontSize(), c.size);
    EXPECT_EQ(bar().heartImage->sprite(), c.countShown ? bar().heartSprite : bar().unlimitedHeartSprite);
  }
}

TEST_F(LivesAndCoins, TheRefillTakesItsPriceAndFillsTheLivesInOneFlushOrNothing) {
  struct Case {
    int coins;
    int coinsAfter;
    int livesAfter;
    const char* title;
  };
  // The price is 100, and the cases lie on either side of it: 99 coins buy nothing, 100 leave 0
  // and fill the lives to 5. An empty title means that the bonus panel stayed closed.
  for (const Case& c : {Case{99, 99, 2, "Not enough coins!"}, Case{100, 0, 5, ""}}) {
    SCOPED_TRACE(c.coins);
    PlayerData::setCoinBalance(c.coins);
    PlayerData::setNumberOfLives(2);
    PlayerData::setStartWaitForLifeDateTime(now());
    enter();
    bar().greenPlusButton->Press();
    ASSERT_TRUE(popupShown());
    // Counted after the popup has opened, so that only the refill's own flushes enter the
    // difference.
    const int flushes = memory.flushes;
    popup().RefillButton->Press();
    EXPECT_EQ(GameInventory::currencyBalance(), c.coinsAfter);
    EXPECT_EQ(PlayerData::NumberOfLives(), c.livesAfter);
    // Coins and lives change together in a single flush; a refused refill writes nothing.
    EXPECT_EQ(memory.flushes - flushes, c.livesAfter == 5 ? 1 : 0);
    EXPECT_EQ(shownTitle(), c.title);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(the<CoinBar>().creditLabel->text(), std::to_string(c.coinsAfter));
  }
}

TEST_F(LivesAndCoins, FullLivesOpenNoPopupAndTheVideoButtonNeedsAVideo) {
  PlayerData::setNumberOfLives(5);
  enter();
  bar().LifeBarButton->Press();
  EXPECT_EQ(shownTitle(), "Lives are full!");
  EXPECT_FALSE(popupShown());
  closePanel();

  // The pass with a video has to come last: it leaves the popup open with the button that is
  // pressed after the loop. In that pass the popup is still open from the first one, and showing
  // it again must bring the button up to date.
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded);
    ads.rewardedVideoAvailable = loaded;
    analytics.clear();
    PlayerData::setNumberOfLives(1);
    popup().ShowOutOfLifePopup();
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popup().RewardedVideoButton->gameObject().activeSelf(), loaded);
    const auto names = analytics.eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "out_of_life_rv_btn_impression"), loaded ? 1 : 0);
  }
  // The video's bonus waits for the reward; with the video shown the popup closes.
  popup().RewardedVideoButton->Press();
  EXPECT_FALSE(popupShown());
  // Asserted before top(), which needs an entry to read.
  ASSERT_EQ(VRXUtils::RewardsToGrant.size(), 1u);
  EXPECT_EQ(VRXUtils::RewardsToGrant.top().at("lives"), "1");
}

TEST_F(LivesAndCoins, DismissingPointsAtTheOtherGames) {
  PlayerData::setNumberOfLives(0);
  enter();
  popup().ShowOutOfLifePopup();
  popup().DismissButton->Press();
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(shownTitle(), OutOfLifePopup::kMoreGamesTitle);
  EXPECT_EQ(shownText(), "Play more ZIBBO games!");
  EXPECT_EQ(the<HorizontalScrollSnap>().CurrentPage(), 3);
}

TEST_F(LivesAndCoins, TheCoinBarFollowsTheBalanceUntilItsSceneGoes) {
  enter();
  const Ref<CoinBar> coins(&the<CoinBar>());
  // Other objects may listen to the event too, so the test later expects one handler fewer instead
  // of none.
  const std::size_t handlers = GameInventory::onCurrencyBalanceChangedEvent.handlerCount();
  GameInventory::giveCurrency(25);
  EXPECT_EQ(coins->creditLabel->text(), "25") << "in the same frame";
  world->registerScene("elsewhere", [](Scene&) {});
  world->LoadSceneNow("elsewhere");
  // One frame runs in the new scene before the bar is expected to be gone.
  frames(1);
  EXPECT_FALSE(coins);
  EXPECT_EQ(GameInventory::onCurrencyBalanceChangedEvent.handlerCount(), handlers - 1);
  // Raises the event once more with the bar destroyed; the balance still goes from 25 to 30.
  GameInventory::giveCurrency(5);
  EXPECT_EQ(GameInventory::currencyBalance(), 30);
}

}  // namespace
}  // namespace zibbo
