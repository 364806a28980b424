// The play screen's message panel: hidden until the continue offer or the opt-in opens it,
// drawn with the game's own art and reached by a tap.
#include <gtest/gtest.h>

#include "frontend/panels/RateUsMessage.h"
#include "gameplay/GameSceneFixture.h"
#include "profile/InAppPurchaseButton.h"
#include "ui/UiImage.h"

namespace zibbo::testing {
namespace {

TEST_F(GameSceneTest, TheMessagePanelWaitsHiddenForTheContinueOffer) {
  GameManager& gm = start();
  GameObject* panel = gm.rateUsMessagePanel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  auto* message = panel->GetComponent<RateUsMessage>();
  ASSERT_NE(message, nullptr);

  int playedOn = 0;
  const InAppPurchaseButton playOn(
      "Play On", "", InAppPurchaseButton::RibbonDisplay::ShowFreeRibbon, [&] { ++playedOn; }, false);
  ASSERT_TRUE(message->ShowCustomMessageWithInappButton(
      "Game Over", "You didn't save all the Zibbos", &playOn, nullptr, [] {}, true, nullptr, "yellow", false));
  step();
  GameObject* offer = message->ButtonContainer->Find("inappMessageButton1");
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Find("PurchaseButtonRibbon")->GetComponent<UiImage>()->sprite(),
            Resources::getSprite("UI/ribbon free"));
  EXPECT_EQ(message->RateUsMessageFrame->GetComponent<UiImage>()->sprite(), Resources::getSprite("UI/panel yellow"));
  tap(*offer);
  EXPECT_EQ(playedOn, 1);
  message->hiderateUsMessagePanel();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace zibbo::testing
