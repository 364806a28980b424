// The continue offer after a lost round: its gates, the free-or-paid cycle, its answers in the
// play screen's message panel, and what a continue does to the board and the launcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/panels/RateUsMessage.h"
#include "gameplay/EndOfGameFixture.h"
#include "online/links/VRXUtils.h"
#include "profile/GameInventory.h"
#include "store/PlayerPrefsEx.h"
#include "ui/UiImage.h"

namespace zibbo::testing {
namespace {

using D = DifficultyEnum;
using G = GameModeEnum;
using T = ZibboTypeEnum;

class ContinueOfferTest : public EndOfGameTest {
 protected:
  RateUsMessage& message() { return *gm().rateUsMessagePanel->GetComponent<RateUsMessage>(); }
  bool offerOpen() { return gm().rateUsMessagePanel->activeSelf() && board().ReviveOfferShowing; }
  GameObject* playOn() { return message().ButtonContainer->Find("inappMessageButton1"); }
  std::string priceText() {
    GameObject* price = playOn() ? playOn()->Find("PriceText") : nullptr;
    return price && price->activeInHierarchy() ? price->GetComponent<TextRenderer>()->text() : "<none>";
  }
  bool coinLabel() { return message().CreditsObject->activeSelf(); }
  // The launcher finds no cell for its shot: the board step finds the round lost.
  void lose() {
    playfield().gun->couldntFire = true;
    step();
    step();  // the panel's new buttons are in, the old ones gone
  }
  // The ceiling `rows` rows down from its top, at rest.
  void lowerCeiling(int rows) {
    for (int i = 0; i < rows; ++i) board().pushDown();
    ASSERT_TRUE(stepUntil([this] { return board().yViseOffset == board().destYViseOffset; }));
    ASSERT_EQ(board().getNumberOfLevelsViseCanGoUp(), rows);
  }
  std::int32_t piecesInRow(std::int32_t row) {
    std::int32_t n = 0;
    for (std::int32_t col = 0; col < 9; ++col) n += board().getZibbo(col, row) ? 1 : 0;
    return n;
  }
  T nextType() {
    return playfield().gun->zibboNextToFire ? playfield().gun->zibboNextToFire->type : T::ZIBBO_TYPE_INVALID;
  }
  T deckType() { return playfield().gun->zibboOnDeck ? playfield().gun->zibboOnDeck->type : T::ZIBBO_TYPE_INVALID; }
};

// With the defaults: one free continue, then one for 10 coins, then free again, and no more
// than three in a round.
TEST_F(ContinueOfferTest, TheOffersOfOneRoundGoFreePaidFreeAndThenNone) {
  GameInventory::giveCurrency(25);
  startGame(G::Classic, D::Medium);

  lose();
  ASSERT_TRUE(offerOpen());
  EXPECT_TRUE(gm().blockUpdateAndInput);
  EXPECT_EQ(priceText(), "") << "a free offer names no price";
  EXPECT_FALSE(coinLabel());
  EXPECT_EQ(playOn()->Find("PurchaseButtonRibbon")->GetComponent<UiImage>()->sprite(),
            Resources::getSprite("UI/ribbon free"));
  tap(*playOn());
  EXPECT_FALSE(offerOpen());
  EXPECT_FALSE(gm().blockUpdateAndInput);
  EXPECT_EQ(board().RevivesInARow, 1);

  lose();
  ASSERT_TRUE(offerOpen());
  EXPECT_EQ(priceText(), "10");
  EXPECT_TRUE(coinLabel());
  GameInventory::giveCurrency(-16);
  tap(*playOn());
  EXPECT_TRUE(offerOpen()) << "9 coins do not pay for it";
  EXPECT_EQ(PlayerData::CoinBalance(), 9);
  GameInventory::giveCurrency(16);
  tap(*playOn());
  EXPECT_FALSE(offerOpen());
  EXPECT_EQ(PlayerData::CoinBalance(), 15);

  lose();
  ASSERT_TRUE(offerOpen());
  EXPECT_EQ(priceText(), "");
  tap(*playOn());
  EXPECT_EQ(board().RevivesInARow, 3);

  lose();
  EXPECT_FALSE(offerOpen()) << "three continues in a round at most";
  EXPECT_TRUE(board().dying);
}

TEST_F(ContinueOfferTest, NoOfferWhenAGateIsShut) {
  const struct {
    const char* name;
    G mode;
    std::vector<std::pair<std::string, std::string>> remoteValues;
    std::int64_t blockCounter;
    int ceilingDown;
    bool pieceOnRow12;
  } cases[] = {
      {"switched off", G::Classic, {{"ReviveOfferEnabled", "false"}}, 0, 0, false},
      {"free and paid both 0",
       G::Classic,
       {{"ReviveNumberOfFreeB4Paid", "0"}, {"ReviveNumberOfPaidAfterFree", "0"}},
       0,
       0,
       false},
      {"Tutorial", G::Tutorial, {}, 0, 0, false},
      {"blocked for two more losses", G::Classic, {}, 2, 0, false},
      {"the ceiling can go up one level, two wanted",
       G::Classic,
       {{"ReviveMinNumOfLvlsViceCanGoUp", "2"}},
       0,
       1,
       false},
      {"one level up with the lowest piece on row 12", G::Classic, {}, 0, 1, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    world.UnloadAllScenes();
    step();
    remote.clearActiveValues();
    for (const auto& [key, value] : row.remoteValues) remote.setActiveValue(key, value);
    PlayerData::setReviveOfferNumberOfGameLoseToBlockUntil(row.blockCounter);
    startGame(row.mode, D::Medium);
    ASSERT_TRUE(stepUntil([this] { return gm().getGameplayManager() != nullptr && !gm().blockUpdateAndInput; }));
    lowerCeiling(row.ceilingDown);
    if (row.pieceOnRow12) {
      // A column hanging from the ceiling down to the last row.
      for (std::int32_t r = 0; r <= 12; ++r)
        if (!board().getZibbo(0, r)) {
          Zibbo* z = gm().InstanciateZibbo();
          z->InitZibbo(T::ZIBBO_TYPE_SOLVI, ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL, ZibboSet::New,
                       ZibboStateEnum::ZIBBO_STATE_IN_BOARD, r, 0, &gm(), &playfield());
          board().setZibbo(z, 0, r);
        }
      step();
      ASSERT_EQ(board().LastCalculatedLowestRowWithZibbo, 12);
    }
    lose();
    EXPECT_FALSE(offerOpen());
    EXPECT_TRUE(board().dying);
    EXPECT_EQ(PlayerData::ReviveOfferNumberOfGameLoseToBlockUntil(), row.blockCounter > 0 ? row.blockCounter - 1 : 0);
  }
}

// A continue with the ceiling at its top takes the bottom row and gives two rocks; with room
// it pushes the ceiling up, and one rock while one row was all the room left.
TEST_F(ContinueOfferTest, AContinueMakesRoomAndLoadsRocksByTheCeilingsRoom) {
  const struct {
    int ceilingDown;
    bool bottomRowGone;
    T next, deck;
  } cases[] = {{0, true, T::ZIBBO_TYPE_ROCK, T::ZIBBO_TYPE_ROCK},
               {1, false, T::ZIBBO_TYPE_ROCK, T::ZIBBO_TYPE_INVALID},
               {3, false, T::ZIBBO_TYPE_INVALID, T::ZIBBO_TYPE_INVALID}};
  for (const auto& row : cases) {
    SCOPED_TRACE("the ceiling " + std::to_string(row.ceilingDown) + " rows down");
    world.UnloadAllScenes();
    step();
    // A new cycle: the offer is free.
    PlayerData::setReviveNumberOfFreeB4Paid(0);
    PlayerData::setReviveNumberOfPaidAfterFree(0);
    startGame(G::Classic, D::Medium);
    lowerCeiling(row.ceilingDown);
    const std::int32_t lowest = board().LastCalculatedLowestRowWithZibbo;
    ASSERT_GT(piecesInRow(lowest), 0);
    playfield().gun->energyTarget = playfield().gun->energyAmount = 0.6f;
    lose();
    ASSERT_TRUE(offerOpen());
    tap(*playOn());
    EXPECT_FALSE(offerOpen());
    EXPECT_EQ(piecesInRow(lowest) == 0, row.bottomRowGone);
    EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 0) << "the ceiling heads back to its top";
    EXPECT_EQ(playfield().gun->energyTarget, 0.0f) << "the danger bar empties";
    EXPECT_EQ(nextType() == T::ZIBBO_TYPE_ROCK, row.next == T::ZIBBO_TYPE_ROCK);
    EXPECT_EQ(deckType() == T::ZIBBO_TYPE_ROCK, row.deck == T::ZIBBO_TYPE_ROCK);
  }
}

TEST_F(ContinueOfferTest, AfterALossWithNoCellForTheShotTheNextShotFires) {
  startGame(G::Classic, D::Medium);
  lowerCeiling(2);
  lose();
  ASSERT_TRUE(offerOpen());
  tap(*playOn());
  steps(120);
  EXPECT_FALSE(offerOpen());
  EXPECT_FALSE(board().dying);
  EXPECT_EQ(gm().state, GameState::Play);
  playfield().gun->fireZibbo();
  EXPECT_TRUE(board().zibboBeingFired);
}

// Each answer acts once: a double tap pays once, a rewarded continue comes once, and one that
// comes after the offer closed does nothing.
TEST_F(ContinueOfferTest, EachAnswerActsOnlyWhileTheOfferIsOpen) {
  GameInventory::giveCurrency(25);
  PlayerData::setReviveNumberOfFreeB4Paid(0);  // the cycle's free continue is taken: this one is paid
  startGame(G::Classic, D::Medium);
  lose();
  ASSERT_EQ(priceText(), "10");
  GameObject* pay = playOn();
  const Vec2 at = onScreen(*pay);
  tap(at);
  tap(at);
  EXPECT_EQ(PlayerData::CoinBalance(), 15) << "paid once";
  EXPECT_EQ(board().RevivesInARow, 1);
  board().onBuyReviveGame();
  EXPECT_EQ(PlayerData::CoinBalance(), 15);

  // A free offer with a video: Play On starts it, its grant continues the round.
  ads.rewardedVideoAvailable = true;
  lose();
  ASSERT_TRUE(offerOpen());
  EXPECT_EQ(playOn()->Find("PurchaseButtonRibbon")->GetComponent<UiImage>()->sprite(),
            Resources::getSprite("UI/ribbon video"));
  tap(*playOn());
  EXPECT_EQ(ads.countOf("showRewardedVideo"), 1u);
  EXPECT_TRUE(offerOpen()) << "open until the video has been watched";
  ASSERT_EQ(gm().rewardsToGrant.size(), 1u);
  const GameManager::BonusDictionary bonus = gm().rewardsToGrant.top();
  EXPECT_EQ(bonus.at("revive"), "20");
  EXPECT_EQ(bonus.at("BonusSource"), "rewarded_video_offer_at_revive");
  VRXUtils::GrantBonusPack(&bonus, nullptr, &gm());
  EXPECT_FALSE(offerOpen());
  EXPECT_EQ(board().RevivesInARow, 2);
  const std::int64_t free = PlayerData::ReviveNumberOfFreeB4Paid();
  VRXUtils::GrantBonusPack(&bonus, nullptr, &gm());
  EXPECT_EQ(board().RevivesInARow, 2) << "a late grant continues nothing";
  EXPECT_EQ(PlayerData::ReviveNumberOfFreeB4Paid(), free);
}

}  // namespace
}  // namespace zibbo::testing
