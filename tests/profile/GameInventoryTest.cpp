// Coins, goodies and packs as the player earns and spends them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/data/Data.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"
#include "profile/ProfileWorld.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {
namespace {

class GameInventoryTest : public test::ProfileWorld {
 protected:
  // The events are static and shared by all tests, so each fixture adds its own handlers. Both
  // record the new balance, not the change.
  GameInventoryTest() {
    coinSub =
        GameInventory::onCurrencyBalanceChangedEvent.subscribe([this](std::int32_t b) { coinEvents.push_back(b); });
    goodsSub = GameInventory::onGoodsBalanceChangedEvent.subscribe(
        [this](std::string id, std::int32_t b) { goodsEvents.emplace_back(std::move(id), b); });
  }
  std::vector<std::int32_t> coinEvents;
  std::vector<std::pair<std::string, std::int32_t>> goodsEvents;
  // The subscriptions are declared after the vectors and so destroyed before them. The handlers
  // write to those vectors through this, so keep that order.
  Subscription coinSub;
  Subscription goodsSub;
};

TEST_F(GameInventoryTest, CoinsNeverGoBelowZeroAndReportTheRequestedAmount) {
  GameInventory::giveCurrency(100);
  // Started after the first gift, so it holds only the log of the second change.
  log::Capture logs;
  GameInventory::giveCurrency(-150);
  EXPECT_EQ(GameInventory::currencyBalance(), 0);
  EXPECT_EQ(PlayerData::CoinBalance(), 0);
  // 100 - 150 would be -50, but the balance stops at 0. The event reports that 0, while the log
  // keeps the requested -150.
  EXPECT_EQ(coinEvents, (std::vector<std::int32_t>{100, 0}));
  EXPECT_TRUE(logs.contains("amount=-150 balance=0"));
}

TEST_F(GameInventoryTest, GivingNeedsACatalogueNameAndHasNoFloor) {
  EXPECT_FALSE(GameInventory::give("stone", 1));
  // "vcBalance" is refused like a made-up name, and productBalance below reads it as 0: coins do
  // not go through the goodies' methods.
  EXPECT_FALSE(GameInventory::give("vcBalance", 1));
  EXPECT_TRUE(goodsEvents.empty());
  PlayerData::setBombBalance(2);
  EXPECT_TRUE(GameInventory::give("bomb", 1));
  EXPECT_EQ(goodsEvents.back(), (std::pair<std::string, std::int32_t>{"bomb", 3}));
  // 3 - 5 gives -2: a negative gift is not stopped at zero, unlike giveCurrency above and take
  // further down.
  EXPECT_TRUE(GameInventory::give("bomb", -5));
  EXPECT_EQ(PlayerData::BombBalance(), -2);
  EXPECT_EQ(GameInventory::productBalance("vcBalance"), 0);
  EXPECT_EQ(GameInventory::productBalance("bomb"), -2);
}

TEST_F(GameInventoryTest, GoodieTypesNameTheirStorageNames) {
  // Each type is paired with the PlayerData getter that must show the change, so the check does
  // not go through GameInventory's own lookup.
  const std::pair<GoodieTypes, std::int32_t (*)()> cases[] = {
      {GoodieTypes::BOMB, PlayerData::BombBalance},
      {GoodieTypes::WILDCARD, PlayerData::WildcardBalance},
      {GoodieTypes::JOKER, PlayerData::JokerBalance},
      {GoodieTypes::DANGERBAR, PlayerData::DangerBarBalance},
      {GoodieTypes::PUSHROOF, PlayerData::PushRoofBalance},
      {GoodieTypes::BOMB_BOOSTER, PlayerData::BombBoosterBalance},
      {GoodieTypes::WILDCARD_BOOSTER, PlayerData::WildcardBoosterBalance},
      {GoodieTypes::JOKER_BOOSTER, PlayerData::JokerBoosterBalance},
  };
  // Each type gets a different amount, 1 to 8, so a type that landed on another goodie's balance
  // would show up as a wrong number.
  std::int32_t count = 1;
  for (const auto& [type, balance] : cases) {
    EXPECT_TRUE(GameInventory::give(type, count)) << enumName(type);
    EXPECT_EQ(balance(), count) << enumName(type);
    ++count;
  }
  // 8 and -1 lie outside the eight types above; they are refused with false and reach no balance.
  EXPECT_FALSE(GameInventory::give(static_cast<GoodieTypes>(8), 1));
  EXPECT_FALSE(GameInventory::give(static_cast<GoodieTypes>(-1), 1));
}

TEST_F(GameInventoryTest, TakingANeverSavedGoodieDoesNothingAndNeverGoesBelowZero) {
  GameInventory::take("push_roof", 1);
  EXPECT_TRUE(goodsEvents.empty());
  // No zero is written either: taking from a goodie that was never saved leaves its key absent.
  EXPECT_FALSE(PlayerPrefsEx::HasKey("push_roof"));
  GameInventory::give("push_roof", 2);
  GameInventory::take("push_roof", 1);
  // Only 1 is left, so asking for 5 ends at 0, and the event reports that 0 rather than -4.
  GameInventory::take("push_roof", 5);
  EXPECT_EQ(PlayerData::PushRoofBalance(), 0);
  EXPECT_EQ(goodsEvents,
            (std::vector<std::pair<std::string, std::int32_t>>{{"push_roof", 2}, {"push_roof", 1}, {"push_roof", 0}}));
}

TEST_F(GameInventoryTest, BalancesSaturateBelowTheUnlimitedMark) {
  // The cap is 2147483646, one below the largest 32-bit value, which is kept as the mark for
  // unlimited. A normal balance must never reach that mark by adding.
  GameInventory::giveCurrency(GameInventory::kMaxBalance - 5);
  GameInventory::giveCurrency(100);
  EXPECT_EQ(GameInventory::currencyBalance(), 2147483646);
  // The plain 32-bit sum would overflow here; the balance has to stay at the cap instead of
  // wrapping to a negative number.
  GameInventory::giveCurrency(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(GameInventory::currencyBalance(), 2147483646);
  PlayerData::setWildcardBalance(2147483640);
  GameInventory::give("wildcard", 100);
  EXPECT_EQ(PlayerData::WildcardBalance(), 2147483646);
  // A balance already at the mark is left alone. Clamping it to the cap would quietly turn an
  // unlimited goodie into a very large but finite one.
  PlayerData::setJokerBalance(std::numeric_limits<std::int32_t>::max());
  GameInventory::give("joker", 1);
  EXPECT_EQ(PlayerData::JokerBalance(), std::numeric_limits<std::int32_t>::max()) << "unlimited stays unlimited";
  // The same at the lower end: one above the minimum, less 10, stops at the minimum and does not
  // wrap to a positive balance.
  PlayerData::setDangerBarBalance(std::numeric_limits<std::int32_t>::min() + 1);
  GameInventory::give("danger_bar", -10);
  EXPECT_EQ(PlayerData::DangerBarBalance(), std::numeric_limits<std::int32_t>::min());
  // The smallest 32-bit value has no positive counterpart, so the amount cannot simply be negated.
  // The minimum less the minimum is 0, the balance expected.
  GameInventory::take("danger_bar", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(PlayerData::DangerBarBalance(), 0);
}

TEST_F(GameInventoryTest, NineteenCoinsBuyThreeBombsEighteenBuyNothing) {
  GameInventory::giveCurrency(18);
  // Drops the event of the 18 coins, so that the empty lists below speak only for the refused
  // purchase.
  coinEvents.clear();
  EXPECT_FALSE(GameInventory::canAfford("bomb_3_pack"));
  EXPECT_FALSE(GameInventory::buyVirtualGoodPack("bomb_3_pack"));
  EXPECT_EQ(GameInventory::currencyBalance(), 18);
  EXPECT_EQ(PlayerData::BombBalance(), 0);
  EXPECT_TRUE(coinEvents.empty());
  EXPECT_TRUE(goodsEvents.empty());

  // 18 + 1 is exactly the price of 19, so a balance equal to the price must be enough.
  GameInventory::giveCurrency(1);
  // -1 is no balance the purchase can show, so it would reveal that the handler never ran.
  std::int32_t coinsSeenByGoodsHandler = -1;
  // Reads the coins from inside the goodie event, the one moment when the order of the two changes
  // can be seen from outside. Handlers must expect the price to be still unpaid.
  auto peek = GameInventory::onGoodsBalanceChangedEvent.subscribe(
      [&](const std::string&, std::int32_t) { coinsSeenByGoodsHandler = GameInventory::currencyBalance(); });
  log::Capture logs;
  EXPECT_TRUE(GameInventory::buyVirtualGoodPack("bomb_3_pack"));
  EXPECT_EQ(PlayerData::BombBalance(), 3);
  EXPECT_EQ(GameInventory::currencyBalance(), 0);
  EXPECT_EQ(goodsEvents.back(), (std::pair<std::string, std::int32_t>{"bomb", 3}));
  EXPECT_EQ(coinEvents.back(), 0);
  EXPECT_EQ(coinsSeenByGoodsHandler, 19) << "goodies are given before the coins are taken";
  // The log names the goodie "bomb" and not the pack bought, with the price as its value.
  EXPECT_TRUE(logs.contains("spend_virtual_currency item_name=\"bomb\" virtual_currency_name=\"coins\" value=19"));
}

TEST_F(GameInventoryTest, TheCatalogueHoldsFifteenPacksOfFiveGoodies) {
  struct Pack {
    const char* goodie;
    int count;
    int price;
  };
  std::vector<Pack> packs;
  // Five goodies in three sizes make the fifteen packs; the id is built from goodie and count, as
  // in "bomb_3_pack".
  for (const char* goodie : {"bomb", "joker", "wildcard", "danger_bar", "push_roof"})
    for (const auto& [count, price] : {std::pair{3, 19}, std::pair{9, 49}, std::pair{18, 88}})
      packs.push_back({goodie, count, price});
  for (const Pack& p : packs) {
    const std::string id = std::string(p.goodie) + "_" + std::to_string(p.count) + "_pack";
    SCOPED_TRACE(id);
    EXPECT_EQ(GameInventory::getVirtualProductPackPrice(id), p.price);
    // Exactly the price is given, so every purchase ends at 0 coins and the next pass starts from
    // an empty purse.
    GameInventory::giveCurrency(p.price);
    const std::int32_t before = GameInventory::productBalance(p.goodie);
    ASSERT_TRUE(GameInventory::buyVirtualGoodPack(id));
    EXPECT_EQ(GameInventory::productBalance(p.goodie), before + p.count);
    EXPECT_EQ(GameInventory::currencyBalance(), 0);
  }
  const auto& catalogue = GameInventory::loadProductList();
  EXPECT_EQ(catalogue.at("virtualGoodPacks").size(), 15u);
  // Eight goodies but packs for only five of them: the three boosters are in the catalogue and are
  // not sold in packs.
  EXPECT_EQ(catalogue.at("virtualGoods").size(), 8u);
}

TEST_F(GameInventoryTest, NamesThatAreNoPackCostNothingAndCannotBeBought) {
  GameInventory::giveCurrency(1000);
  // An unknown booster pack, an empty name, a goodie and the currency. Their price reads as 0,
  // which 1000 coins would cover, so canAfford has to check that the pack exists and not just
  // compare numbers.
  for (const char* id : {"bomb_booster_3_pack", "", "bomb", "coins"}) {
    EXPECT_EQ(GameInventory::getVirtualProductPackPrice(id), 0) << id;
    EXPECT_FALSE(GameInventory::canAfford(id)) << id;
    EXPECT_FALSE(GameInventory::buyVirtualGoodPack(id)) << id;
  }
  EXPECT_EQ(GameInventory::currencyBalance(), 1000);
  // The text passed in changes nothing here: the prices and the coins are the same afterwards.
  GameInventory::initialize("anything");
  EXPECT_EQ(GameInventory::getVirtualProductPackPrice("joker_9_pack"), 49);
  EXPECT_EQ(GameInventory::currencyBalance(), 1000);
}

TEST_F(GameInventoryTest, EveryCompletedChangeFlushesAPackPurchaseOnce) {
  // Compared with this starting count, since setting up the fixture may already have flushed.
  const int start = memory.flushes;
  GameInventory::giveCurrency(50);
  EXPECT_EQ(memory.flushes, start + 1);
  GameInventory::give("wildcard", 1);
  EXPECT_EQ(memory.flushes, start + 2);
  GameInventory::take("wildcard", 1);
  EXPECT_EQ(memory.flushes, start + 3);
  // 50 - 19 leaves 31 coins. The goodies and the coins both change, but they share one flush at
  // the end, so no flush falls between the two halves of a purchase.
  ASSERT_TRUE(GameInventory::buyVirtualGoodPack("wildcard_3_pack"));
  EXPECT_EQ(memory.flushes, start + 4);
  // The pack of 18 costs 88 and only 31 coins are left, so it is refused. A refused change must
  // not flush.
  EXPECT_FALSE(GameInventory::buyVirtualGoodPack("wildcard_18_pack"));
  EXPECT_FALSE(GameInventory::give("stone", 1));
  EXPECT_EQ(memory.flushes, start + 4);
}

TEST(GoodsCatalogueData, IsValidJsonWithTheGoodsTheGameNames) {
  const std::string_view text = data::get("goods.json");
  // Parsed by its two ends, because a string_view need not end in a null character.
  const auto root = nlohmann::json::parse(text.begin(), text.end());
  for (const char* goodie :
       {"bomb", "joker", "wildcard", "danger_bar", "push_roof", "bomb_booster", "joker_booster", "wildcard_booster"})
    EXPECT_TRUE(root.at("virtualGoods").contains(goodie)) << goodie;
  for (const auto& [id, pack] : root.at("virtualGoodPacks").items()) {
    // at() throws when the key is absent, so an incomplete pack fails the test here.
    const std::string goodie = pack.at("virtualGoodProductId");
    // The key has to agree with the pack's own fields: "joker" with a count of 9 must stand under
    // "joker_9_pack".
    EXPECT_EQ(id, goodie + "_" + std::to_string(pack.at("count").get<int>()) + "_pack");
    EXPECT_TRUE(root.at("virtualGoods").contains(goodie)) << id;
  }
}

}  // namespace
}  // namespace zibbo
