// The daily reward: its two weighted tables as the story quest's goodies stand, what each
// draw grants, when it is due again (by the UTC day, whatever the device's offset), and a
// scene without a bonus panel granting nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/MenuWorld.h"
#include "profile/DailyReward.h"
#include "profile/GameInventory.h"
#include "ui/UiButton.h"

namespace zibbo {
namespace {

// The reward with its draw given by the test.
class ScriptedReward : public DailyReward {
 public:
  std::int32_t r = 0;
  // Stays -1 until a draw is made. Afterwards it tells which table was used, since the total
  // differs with and without the refill row.
  std::int32_t lastTotal = -1;

 protected:
  std::int32_t RandomDraw(std::int32_t total) override {
    lastTotal = total;
    return r;
  }
};

class DailyRewardTest : public test::MenuWorld {
 protected:
  // The story quest level must be set before this call, because buildTables runs here and the
  // weights depend on it. Each call enters the page again and makes a new component; without a
  // panel bonusCongrats is left unset.
  ScriptedReward& reward(bool withPanel = true) {
    enter();
    auto& made = world->CreateObject("scripted reward").AddComponent<ScriptedReward>();
    if (withPanel) made.bonusCongrats = &panel();
    made.buildTables();
    return made;
  }
};

TEST_F(DailyRewardTest, EachDrawGrantsItsRewardFromTheTableOfTheLives) {
  struct Case {
    const char* name;
    int level;
    int lives;
    // The draw counts through the weights from 0. For a new player 319 is still the coins and 320
    // the first value of the refill, which reaches up to 369.
    int r;
    // The sum of the weights the draw is made from. With 5 lives the refill row drops out, so 370
    // becomes 320.
    int total;
    std::string key;  // what grew, "lives" or "unlimited" for those
    // The value after the grant, not always the gain: a refill takes 3 lives to 5. For unlimited
    // lives it is in seconds, 7200 being two hours.
    int amount;
  };
  const std::vector<Case> cases{
      {"new player, first row", 0, 3, 0, 370, "bomb_booster", 1},
      {"new player, unlimited lives", 0, 3, 305, 370, "unlimited", 7200},
      {"new player, last coin", 0, 3, 319, 370, "coins", 20},
      {"new player, a refill", 0, 3, 320, 370, "lives", 5},
      {"new player, lives full", 0, 5, 0, 320, "bomb_booster", 1},
      {"level 60, a row builder", 60, 3, 420, 670, "joker", 1},
      {"level 60, a refill", 60, 3, 620, 670, "lives", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetHooks::resetAll();
    // Every goodie starts at 0, so the balance read afterwards is exactly what the draw granted.
    for (const char* goodie :
         {"bomb", "wildcard", "joker", "danger_bar", "push_roof", "bomb_booster", "joker_booster", "wildcard_booster"})
      GameInventory::updateGoodiesInPlayerData(goodie, 0);
    PlayerData::setCoinBalance(0);
    PlayerData::setStoryQuestLevel(c.level);
    PlayerData::setNumberOfLives(c.lives);
    PlayerData::setUnlimitedLifeForTimeEnabled(false);
    ScriptedReward& daily = reward();
    // Brings the lives in line with the profile before the draw, whose table depends on whether
    // they are full.
    lives().Recompute();
    daily.r = c.r;
    daily.ShowDailyReward();
    EXPECT_EQ(daily.lastTotal, c.total);
    EXPECT_EQ(shownTitle(), DailyReward::kTitle);
    // The stored date carries no kind, so the clock's UTC time is stripped of its own before the
    // two are compared.
    EXPECT_EQ(PlayerData::LastDailyRewardGranted(), clock.utcNow().withKind(DateTimeKind::Unspecified));
    if (c.key == "lives") {
      EXPECT_EQ(PlayerData::NumberOfLives(), c.amount);
    } else if (c.key == "unlimited") {
      EXPECT_TRUE(lives().UnlimitedLifeForTime());
      EXPECT_EQ(PlayerData::EndOfUnlimitedLifeDateTime().ticks(), clock.utcNow().addSeconds(c.amount).ticks());
    } else if (c.key == "coins") {
      EXPECT_EQ(GameInventory::currencyBalance(), c.amount);
    } else {
      EXPECT_EQ(GameInventory::productBalance(c.key), c.amount);
    }
    // The refill weighs 50 in both tables: 320 + 50 = 370 for a new player, 620 + 50 = 670 at
    // level 60.
    EXPECT_EQ(daily.weightTotalWithoutFillLives + 50, daily.weightTotal);
  }
}

TEST_F(DailyRewardTest, IsDueFromTheNextUtcMidnightWhateverTheOffset) {
  PlayerData::setBoostersIsUnlocked(true);
  // At eight hours behind UTC the grant falls at 15:59 local time, and UTC midnight is only 16:00
  // of the same local day. A check by the local day would fail in this pass.
  for (std::int64_t offset : {0LL, -8LL * 3600}) {
    SCOPED_TRACE(offset);
    clock.setUtcOffsetSeconds(offset);
    clock.setUtcNow(DateTime::fromParts(2026, 3, 14, 23, 59, 0, 0, DateTimeKind::Utc));
    ScriptedReward& daily = reward();
    EXPECT_TRUE(daily.shouldShowDailyRewardButton()) << "never granted";
    daily.ShowDailyReward();
    closePanel();
    EXPECT_FALSE(daily.shouldShowDailyRewardButton());
    clock.setUtcNow(DateTime::fromParts(2026, 3, 14, 23, 59, 59, 0, DateTimeKind::Utc));
    EXPECT_FALSE(daily.shouldShowDailyRewardButton());
    // One minute after the grant the reward is due again: the calendar day decides, not 24 hours
    // gone by.
    clock.setUtcNow(DateTime::fromParts(2026, 3, 15, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(daily.shouldShowDailyRewardButton());
    // The minimum date stands for never granted, so the next offset starts afresh.
    PlayerData::setLastDailyRewardGranted(DateTime::minValue());
  }
  PlayerData::setBoostersIsUnlocked(false);
  // The date was just set back to never granted, so by date the reward would be due; only the
  // locked boosters hide the button.
  EXPECT_FALSE(reward().shouldShowDailyRewardButton()) << "boosters first";
}

TEST_F(DailyRewardTest, WithoutABonusPanelNothingIsGrantedAndTheDateStays) {
  PlayerData::setNumberOfLives(3);
  ScriptedReward& daily = reward(false);
  // With a panel this draw pays a new player 20 coins, so a balance of 0 shows that the grant was
  // held back. The unchanged date keeps the day's reward unspent.
  daily.r = 319;
  daily.ShowDailyReward();
  EXPECT_EQ(GameInventory::currencyBalance(), 0);
  EXPECT_EQ(PlayerData::LastDailyRewardGranted(), DateTime::minValue());
}

TEST_F(DailyRewardTest, TheHomePageShowsTheButtonWhenDueAndItsTapGrants) {
  PlayerData::setBoostersIsUnlocked(true);
  PlayerData::setNumberOfLives(5);
  enter();
  // This is the page's own component with its real draw, so the test checks the panel's title and
  // not which reward came out.
  auto& daily = the<DailyReward>();
  ASSERT_TRUE(daily.dailyRewardButton->gameObject().activeSelf());
  frames(6);
  daily.dailyRewardButton->Press();
  EXPECT_FALSE(daily.dailyRewardButton->gameObject().activeSelf());
  EXPECT_EQ(shownTitle(), DailyReward::kTitle);
  closePanel();
  enter();
  EXPECT_FALSE(the<DailyReward>().dailyRewardButton->gameObject().activeSelf()) << "once a day";
}

}  // namespace
}  // namespace zibbo
