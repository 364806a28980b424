// The in-play store: what its pack buttons buy for the coins there are, what the confirmation
// and the coin text say, the launcher's count, the two menu modes' panels, and the ways out.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/Resources.h"
#include "gameplay/GameSceneFixture.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"
#include "ui/UiImage.h"

namespace zibbo::testing {
namespace {

class InPlayStoreTest : public GameSceneTest {
 protected:
  static bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
  void tapBuy(GameManager& gm, int pack) {
    GameObject* button = gm.storePanel->Find("pack " + std::to_string(pack) + "/button buy");
    ASSERT_NE(button, nullptr);
    tap(*button);
  }
};

TEST_F(InPlayStoreTest, APackIsBoughtOnlyWithCoinsEnoughAndOnlyForAGoodieWithPacks) {
  struct Case {
    const char* what;
    GoodieTypes goodie;
    int pack;
    std::int32_t coins;
    const char* storageName;
    std::int32_t bought;
    std::int32_t coinsLeft;
    const char* confirmation;  // none: nothing bought
    Ref<TextRenderer> GameManager::*count;
  };
  const Case cases[] = {
      {"bomb, 3 for 19 coins", GoodieTypes::BOMB, 1, 19, "bomb", 3, 0, "19 virtual coins removed from your account",
       &GameManager::bombCountLabel},
      {"bomb, one coin short", GoodieTypes::BOMB, 1, 18, "bomb", 0, 18, nullptr, &GameManager::bombCountLabel},
      {"push roof, 18 for 88 coins", GoodieTypes::PUSHROOF, 3, 100, "push_roof", 18, 12,
       "88 virtual coins removed from your account", &GameManager::pushRoofCountLabel},
      {"a booster has no packs", GoodieTypes::BOMB_BOOSTER, 1, 100, "bomb_booster", 0, 100, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leaveOnAFreshProfile();
    GameInventory::giveCurrency(c.coins);
    GameManager& gm = start();
    gm.showStorePanel(c.goodie);
    step();
    EXPECT_EQ(gm.state, GameState::goneShopping);
    EXPECT_EQ(gm.creditLabel->text(), "coins: " + std::to_string(c.coins));

    tapBuy(gm, c.pack);
    EXPECT_EQ(GameInventory::productBalance(c.storageName), c.bought);
    EXPECT_EQ(GameInventory::currencyBalance(), c.coinsLeft);
    EXPECT_EQ(gm.creditLabel->text(), "coins: " + std::to_string(c.coinsLeft));
    EXPECT_EQ(gm.state, GameState::goneShopping) << "the store stays open";
    EXPECT_TRUE(shown(gm.storePanel));
    EXPECT_EQ(shown(gm.buySuccess), c.confirmation != nullptr);
    EXPECT_EQ(gm.confirmationPopupText->text(), c.confirmation ? c.confirmation : "");
    // The launcher hears of the goods and writes its count.
    if (c.count) {
      EXPECT_EQ((gm.*c.count)->text(), c.bought > 0 ? std::to_string(c.bought) : "+");
    }

    // The back key takes the store and its confirmation down.
    world.input().backPressed = true;
    step();
    EXPECT_EQ(gm.state, GameState::Play);
    EXPECT_FALSE(shown(gm.storePanel));
    EXPECT_FALSE(shown(gm.buySuccess));
  }
}

// The confirmation's button closes both; the store's Back closes it and buys nothing.
TEST_F(InPlayStoreTest, TheConfirmationAndBackCloseTheStore) {
  GameInventory::giveCurrency(60);
  GameManager& gm = start();
  tap(*find("button wildcard"));  // none in stock: the store opens on the wildcard
  ASSERT_EQ(gm.state, GameState::goneShopping);
  EXPECT_EQ(gm.currentGoodieInStore, GoodieTypes::WILDCARD);
  EXPECT_EQ(gm.storePanel->Find("pack 2/button buy/price")->GetComponent<TextRenderer>()->text(), "49");
  tapBuy(gm, 2);
  ASSERT_TRUE(shown(gm.buySuccess));
  tap(*gm.buySuccess->Find("box/button ok"));
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_FALSE(shown(gm.storePanel));
  EXPECT_FALSE(shown(gm.buySuccess));
  EXPECT_EQ(GameInventory::productBalance("wildcard"), 9);

  steps(10);
  gm.showStorePanel(GoodieTypes::JOKER);
  step();
  EXPECT_FALSE(shown(gm.buySuccess)) << "a new visit starts without the last confirmation";
  tap(*gm.storePanel->Find("button back"));
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_FALSE(shown(gm.storePanel));
  EXPECT_EQ(GameInventory::currencyBalance(), 11);
}

// Each menu mode has its panel, coin text and pack pictures; outside the story-quest menu mode
// the bomb, wildcard and joker packs show the boosters' pictures.
TEST_F(InPlayStoreTest, TheMenuModeChoosesThePanelAndItsPictures) {
  for (const bool quest : {false, true}) {
    SCOPED_TRACE(quest ? "story-quest menu mode" : "title-screen menu mode");
    world.UnloadAllScenes();
    step();
    PlayerData::setUsingStoryQuestMode(quest);
    GameInventory::giveCurrency(5 - GameInventory::currencyBalance());
    GameManager& gm = start();
    gm.showStorePanel(GoodieTypes::BOMB);
    step();
    const Ref<GameObject>& open = quest ? gm.slidingMenuStorePanel : gm.storePanel;
    const Ref<GameObject>& closed = quest ? gm.storePanel : gm.slidingMenuStorePanel;
    EXPECT_TRUE(shown(open));
    EXPECT_FALSE(shown(closed));
    EXPECT_EQ((quest ? gm.slidingMenuCreditLabel : gm.creditLabel)->text(), "coins: 5");
    const auto expected = Resources::getSprite(quest ? "Goodies/BOMB" : "Goodies/BOMB_BOOSTER");
    for (const Ref<UiImage>* image :
         quest ? std::array{&gm.slidingMenuProduct1Image, &gm.slidingMenuProduct2Image, &gm.slidingMenuProduct3Image}
               : std::array{&gm.product1Image, &gm.product2Image, &gm.product3Image})
      EXPECT_EQ((*image)->sprite(), expected);
    GameInventory::giveCurrency(7);
    EXPECT_EQ((quest ? gm.slidingMenuCreditLabel : gm.creditLabel)->text(), "coins: 12");
    world.input().backPressed = true;
    step();
    EXPECT_FALSE(shown(open));
  }
}

}  // namespace
}  // namespace zibbo::testing
