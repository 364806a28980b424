// The message panel through its template: colours, fixed buttons, the close action, silent
// push messages, offer buttons and the coin label.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "frontend/PanelWorld.h"
#include "frontend/panels/PanelParts.h"
#include "profile/GameInventory.h"
#include "profile/InAppPurchaseButton.h"
#include "profile/InAppRegularButton.h"
#include "ui/RectTransform.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {
namespace {

using RM = RateUsMessage;
using Bytes = std::array<int, 4>;

// Turns the colour's floats back into bytes so that they compare exactly. Rounding matters: 120 /
// 255 * 255 may land just under 120, and a plain cast would give 119. An unreadable colour stays
// nullopt.
std::optional<Bytes> bytes(std::string_view hex) {
  const auto c = RM::hexToColor(hex);
  if (!c) return std::nullopt;
  const auto b = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return Bytes{b(c->r), b(c->g), b(c->b), b(c->a)};
}

TEST(HexToColor, ReadsSixOrEightDigitsWithOrWithoutPrefix) {
  struct Case {
    const char* hex;
    std::optional<Bytes> expected;
  };
  // 0x12 is 18, 0x78 is 120 and 0x35 is 53; six digits leave alpha at 255.
  const Bytes green{18, 120, 53, 255};
  // Eight digits include alpha, so 80 at the end is 128. Seven digits are read as six, and an
  // empty text is opaque white rather than an error. Fewer than six digits, or a character that is
  // not hexadecimal, gives no colour.
  const Case cases[] = {
      {"127835FF", green},
      {"#127835", green},
      {"0x127835", green},
      {"1278350", green},  // the seventh digit is not read
      {"A3000080", Bytes{163, 0, 0, 128}},
      {"", Bytes{255, 255, 255, 255}},
      {"12783", std::nullopt},
      {"12G835", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(bytes(c.hex), c.expected);
  }
}

class MessagePanelTest : public test::PanelWorld {
 protected:
  // 1 picks Button1; any other number picks Button2.
  UiButton* fixed(int i) const { return (i == 1 ? panel->Button1 : panel->Button2).get(); }
  static std::string label(UiButton* b) { return PanelParts::labelOf(*b)->text(); }
  static UiImage* face(UiButton* b) { return PanelParts::backgroundOf(*b); }
  static bool visible(const UiButton* b) { return b->gameObject().activeSelf(); }
  UiImage* frameImage() const { return panel->RateUsMessageFrame->GetComponent<UiImage>(); }
  // The offers are whatever the container holds besides the two fixed buttons, in child order, so
  // offers()[0] is the first offer. Ask again after each message or hide, because the old offers
  // leave the container then.
  std::vector<GameObject*> offers() const {
    std::vector<GameObject*> out;
    for (GameObject* c : panel->ButtonContainer->children())
      if (c != &panel->Button1->gameObject() && c != &panel->Button2->gameObject()) out.push_back(c);
    return out;
  }
  // A message with one or two plain buttons and the default close action.
  bool plain(std::string_view text1, std::string_view colour1, std::string_view text2 = "",
             std::string_view colour2 = "grey", std::string_view hex = "127835FF") {
    // An empty text2 hides the second button. The null action after colour2 leaves the panel's own
    // close action in place, and neither button closes the panel when pressed.
    return panel->ShowCustomMessage(
        "Title", "Text", text1, [] {}, false, hex, colour1, text2, [] {}, false, hex, colour2, nullptr, false, nullptr);
  }
  // A real tap through the event system at the middle of a UI object.
  void tap(const GameObject& o) {
    step();  // laid out
    // The rectangle is in world units and the pointer in screen units, so the middle goes through
    // the camera of the object's UI root.
    const Rect r = o.GetComponent<RectTransform>()->worldRect();
    const Camera* camera = UiRoot::of(o)->camera();
    const Vec3 p = camera->WorldToScreenPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    // Down and up in the same frame make a tap, which the following step() delivers. Unlike
    // Press(), this also checks that the object can be hit where it is drawn.
    world->input().pointerDown = world->input().pointerUp = true;
    world->input().pointerPosition = {p.x, p.y};
    step();
  }
  // A running total for the whole test, not the number since the last message.
  std::size_t dismissals() const { return analytics.eventCount("rate_us_dismiss"); }
};

TEST_F(MessagePanelTest, StartsHiddenWithTheCloseButtonWired) {
  EXPECT_FALSE(shown());
  EXPECT_EQ(panel->rateUsMessagePanel.get(), &panel->gameObject());
  // One listener, so a tap acts once.
  EXPECT_EQ(panel->ButtonX->onClick().listenerCount(), 1u);
  panel->showrateUsMessagePanel();
  tap(panel->ButtonX->gameObject());
  EXPECT_FALSE(shown());
  EXPECT_EQ(dismissals(), 1u);
  EXPECT_EQ(plays("buttonClick"), 1u);
}

TEST_F(MessagePanelTest, BackgroundNamesPickTheButtonPictures) {
  // Pointers to members let the table name pictures that are looked up on this test's panel inside
  // the loop.
  struct Case {
    const char* name;
    std::shared_ptr<const Sprite> RM::*button1;
    std::shared_ptr<const Sprite> RM::*button2;
  };
  // Case does not matter in a name. An unknown one such as "blue" falls back to yellow on the
  // first button and grey on the second; "yellow" is no choice for the second button either, so it
  // turns grey there.
  const Case cases[] = {{"green", &RM::GreenSprite, &RM::GreenSprite},
                        {"Grey", &RM::GreySprite, &RM::GreySprite},
                        {"RED", &RM::RedSprite, &RM::RedSprite},
                        {"blue", &RM::YellowSprite, &RM::GreySprite},
                        {"yellow", &RM::YellowSprite, &RM::GreySprite}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(plain("One", c.name, "Two", c.name));
    EXPECT_EQ(face(fixed(1))->sprite(), panel->*c.button1);
    EXPECT_EQ(face(fixed(2))->sprite(), panel->*c.button2);
  }
  // If these two were the same picture, the comparisons in the loop could pass with the wrong one.
  EXPECT_NE(panel->GreenSprite, panel->GreySprite) << "the stand-in pictures differ";
}

TEST_F(MessagePanelTest, EmptyLabelsHideTheirButtonsAndTheCloseButtonStays) {
  ASSERT_TRUE(plain("Only", "green"));
  EXPECT_TRUE(shown());
  EXPECT_TRUE(visible(fixed(1)));
  EXPECT_FALSE(visible(fixed(2)));
  EXPECT_EQ(label(fixed(1)), "Only");
  // With both labels empty the message still shows, and the close button is the one way out that
  // it offers.
  ASSERT_TRUE(plain("", "green"));
  EXPECT_FALSE(visible(fixed(1)));
  EXPECT_FALSE(visible(fixed(2)));
  EXPECT_TRUE(visible(panel->ButtonX.get()));
  // No close action given: the close button hides the panel and reports the dismissal.
  tap(panel->ButtonX->gameObject());
  EXPECT_FALSE(shown());
  EXPECT_EQ(dismissals(), 1u);
}

TEST_F(MessagePanelTest, AColourItCannotReadLeavesThePanelAsItWas) {
  ASSERT_TRUE(plain("First", "green"));
  // True when the panel turns the message down. The second button has no label, so the outcome
  // rests on the first button's colour and background alone.
  const auto refused = [&](std::string_view hex, RM::ColorName background) {
    return !panel->ShowCustomMessage(
        "Other", "Other text", "Go", [] {}, false, hex, background, "", nullptr, false, "", "grey", nullptr, false,
        nullptr);
  };
  EXPECT_TRUE(refused("12783", "green"));
  EXPECT_TRUE(refused("12G835", "green"));
  EXPECT_TRUE(refused("127835", std::nullopt)) << "a shown button without a background name";
  // Title, label and picture are all from the first message: the colours are checked before
  // anything is changed, so a refused message is never half shown.
  EXPECT_EQ(panel->rateUsMessageTitle->text(), "Title");
  EXPECT_EQ(label(fixed(1)), "First");
  EXPECT_EQ(face(fixed(1))->sprite(), panel->GreenSprite);
  // Hidden, it stays hidden; a hidden button needs no colours.
  panel->hiderateUsMessagePanel();
  // After the prefix only two digits are left, too few for a colour.
  EXPECT_TRUE(refused("0x12", "red"));
  EXPECT_FALSE(shown());
  EXPECT_TRUE(panel->ShowCustomMessage("T", "D", "", nullptr, false, "nonsense", std::nullopt, "", nullptr, false, "",
                                       std::nullopt, nullptr, false, nullptr));
}

TEST_F(MessagePanelTest, ButtonsRunTheirActionThenCloseWhenAsked) {
  std::vector<std::string> ran;
  // The flag after each action says whether the panel closes once the action has run: false for
  // "Keep" and for the close button, true for "Close".
  ASSERT_TRUE(panel->ShowCustomMessage(
      "Title", "Text", "Keep", [&] { ran.push_back("keep"); }, false, "FFFFFFFF", "green", "Close",
      [&] { ran.push_back("close"); }, true, "FFFFFFFF", "red", [&] { ran.push_back("x"); }, false, nullptr));
  // The message's action is the button's only listener, so one tap runs it once.
  EXPECT_EQ(fixed(1)->onClick().listenerCount(), 1u);
  tap(fixed(1)->gameObject());
  EXPECT_TRUE(shown());
  tap(panel->ButtonX->gameObject());
  EXPECT_TRUE(shown()) << "this close action does not close";
  tap(fixed(2)->gameObject());
  EXPECT_FALSE(shown());
  // Each action ran once, in the order of the taps.
  EXPECT_EQ(ran, (std::vector<std::string>{"keep", "x", "close"}));
  // Three taps but one dismissal: pressing a button does not count as one by itself.
  EXPECT_EQ(dismissals(), 1u);
  // Hidden, the close button has its own action back.
  panel->showrateUsMessagePanel();
  tap(panel->ButtonX->gameObject());
  EXPECT_FALSE(shown());
  // Still three: the close button no longer runs the action of the earlier message.
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(MessagePanelTest, SilentPushMessagesShowPlainTextAndOpenOnlyPages) {
  ASSERT_TRUE(panel->ShowCustomMessageThatOpensURL(
      "<b>News</b>", "<color=#FF0000>Hi</color>", "Read", "openURL", "https://zibbo.example/news", "127835FF", "yellow",
      "Mail", "openURL", "mailto:someone@example.com", "127835FF", "grey", nullptr));
  // Both texts and both labels must have rich text off, so that tags in a push message appear as
  // typed and do not format it.
  for (const TextRenderer* t :
       std::vector<const TextRenderer*>{panel->rateUsMessageTitle.get(), panel->rateUsMessageDescription.get(),
                                        PanelParts::labelOf(*fixed(1)), PanelParts::labelOf(*fixed(2))})
    EXPECT_FALSE(t->richText()) << t->text();
  // No picture was given, so the image object is hidden instead of staying empty.
  EXPECT_FALSE(panel->rateUsMessageImage->gameObject().activeSelf());

  // The mail button goes first, while the list of opened links is still empty, so a refused link
  // shows as no entry at all.
  fixed(2)->Press();
  EXPECT_TRUE(opener.opened().empty()) << "a mail link from outside stays closed";
  EXPECT_TRUE(shown());
  fixed(1)->Press();
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://zibbo.example/news"}));
  EXPECT_TRUE(shown()) << "a page opens and the message stays";

  ASSERT_TRUE(panel->ShowCustomMessageThatOpensURL("Store", "", "Get it", "openURL",
                                                   "market://details?id=com.example.zibbo", "", "green", "", "", "", "",
                                                   std::nullopt, PanelWorld::picture()));
  fixed(1)->Press();
  // A market: link is opened as the store's web page, with the same id carried over.
  EXPECT_EQ(opener.opened().back(), "https://play.google.com/store/apps/details?id=com.example.zibbo");
  // An empty text hides its object, while the picture given this time shows the image again.
  EXPECT_FALSE(panel->rateUsMessageDescription->gameObject().activeSelf());
  EXPECT_TRUE(panel->rateUsMessageImage->gameObject().activeSelf());
  // Our own messages read rich text again.
  ASSERT_TRUE(plain("<b>YES</b>", "green"));
  // The same text objects serve both kinds of message, so an ordinary one has to switch rich text
  // back on.
  EXPECT_TRUE(panel->rateUsMessageTitle->richText());
  EXPECT_TRUE(PanelParts::labelOf(*fixed(1))->richText());
}

TEST_F(MessagePanelTest, TheContinueOfferThenTheOptIn) {
  int plays = 0, revives = 0, optOuts = 0;
  const InAppPurchaseButton playOn(
      "Play On", "", InAppPurchaseButton::RibbonDisplay::ShowFreeRibbon, [&] { ++plays; }, false);
  // The second offer is null, so one button is built. The revives action belongs to the close
  // button, which is not tapped while this message is up; its count therefore ends at 0.
  ASSERT_TRUE(panel->ShowCustomMessageWithInappButton(
      "Game Over", "You didn't save all the Zibbos", &playOn, nullptr, [&] { ++revives; }, true, PanelWorld::picture(),
      "yellow", false));
  EXPECT_EQ(frameImage()->sprite(), panel->FrameYellowSprite);
  // The fixed buttons are only hidden and remain in the container, which is why offers() has to
  // skip them.
  EXPECT_FALSE(visible(fixed(1)));
  EXPECT_FALSE(visible(fixed(2)));
  EXPECT_FALSE(panel->CreditsObject->activeSelf());
  ASSERT_EQ(offers().size(), 1u);
  GameObject& offer = *offers()[0];
  // Offers are numbered from 1 in their names.
  EXPECT_EQ(offer.name(), "inappMessageButton1");
  EXPECT_EQ(offer.Find("ProductText")->GetComponent<UiText>()->text(), "Play On");
  // The offer has no price, so the coin is hidden and the ribbon for a free offer shows.
  EXPECT_FALSE(offer.Find("coin")->activeSelf());
  GameObject* ribbon = offer.Find("PurchaseButtonRibbon");
  EXPECT_TRUE(ribbon->activeSelf());
  EXPECT_EQ(ribbon->GetComponent<UiImage>()->sprite(), panel->FreeRibbonSprite);
  tap(offer);
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(shown()) << "an offer of the price kind leaves the panel to its caller";

  // The game goes on: the caller takes the panel down; the offer leaves the container at once.
  panel->hiderateUsMessagePanel();
  // Only the two fixed buttons are left. No frame runs between hiding and counting, so the offer
  // must leave the container within the call itself.
  EXPECT_EQ(panel->ButtonContainer->childCount(), 2u);
  EXPECT_TRUE(offers().empty());
  EXPECT_EQ(frameImage()->sprite(), panel->FrameGreySprite);

  // "NO" and the close button both count an opt-out, so closing the message is treated as a
  // refusal.
  ASSERT_TRUE(panel->ShowCustomMessageAllButtonsHandleDismiss(
      "Notifications", "Zibbo uses notifications to send you cool bonuses and offers - want them?", "YES", [] {},
      "127835FF", "green", "NO", [&] { ++optOuts; }, "A30000FF", "red", [&] { ++optOuts; }, PanelWorld::picture()));
  EXPECT_TRUE(offers().empty());
  EXPECT_EQ(frameImage()->sprite(), panel->FrameGreySprite);
  EXPECT_TRUE(visible(fixed(1)));
  EXPECT_TRUE(visible(fixed(2)));
  EXPECT_EQ(label(fixed(1)), "YES");
  EXPECT_EQ(label(fixed(2)), "NO");
  EXPECT_EQ(face(fixed(1))->sprite(), panel->GreenSprite);
  EXPECT_EQ(face(fixed(2))->sprite(), panel->RedSprite);
  // A3 is 163, so A30000FF is an opaque dark red.
  EXPECT_EQ(PanelParts::labelOf(*fixed(2))->color(), Color::fromRgba8(163, 0, 0, 255));
  tap(panel->ButtonX->gameObject());
  EXPECT_EQ(optOuts, 1);
  EXPECT_FALSE(shown());
  EXPECT_EQ(revives, 0);
}

TEST_F(MessagePanelTest, APaidOfferShowsTheCoinsAndFollowsThem) {
  GameInventory::giveCurrency(120);
  const InAppPurchaseButton paid(
      "Play On", "25", InAppPurchaseButton::RibbonDisplay::None, [] {}, false);
  const InAppPurchaseButton video(
      "Play On", "", InAppPurchaseButton::RibbonDisplay::ShowRewardedVideoFreeRibbon, [] {}, false);
  // The last argument asks for the coin display; the offer's price is 25 and the balance 120.
  ASSERT_TRUE(panel->ShowCustomMessageWithInappButton("Game Over", "", &paid, nullptr, nullptr, false, nullptr,
                                                      "yellow", true));
  ASSERT_EQ(offers().size(), 1u);
  EXPECT_TRUE(offers()[0]->Find("coin")->activeSelf());
  EXPECT_FALSE(offers()[0]->Find("PurchaseButtonRibbon")->activeSelf());
  EXPECT_EQ(offers()[0]->Find("PriceText")->GetComponent<UiText>()->text(), "25");
  EXPECT_TRUE(panel->CreditsObject->activeSelf());
  EXPECT_EQ(panel->creditLabel->text(), "120");
  // 120 + 40 = 160, with no frame in between: the label follows the balance event while the
  // message is up.
  GameInventory::giveCurrency(40);
  EXPECT_EQ(panel->creditLabel->text(), "160") << "in the same frame";

  // A second offer message replaces the first at once.
  const GameObject* first = offers()[0];
  ASSERT_TRUE(
      panel->ShowCustomMessageWithInappButton("Game Over", "", &video, nullptr, nullptr, false, nullptr, "", false));
  ASSERT_EQ(offers().size(), 1u);
  EXPECT_NE(offers()[0], first);
  // Two fixed buttons and one offer; a first offer still waiting to be removed would make four.
  EXPECT_EQ(panel->ButtonContainer->childCount(), 3u);
  EXPECT_EQ(offers()[0]->Find("PurchaseButtonRibbon")->GetComponent<UiImage>()->sprite(),
            panel->RewardedVideoFreeRibbonSprite);
  // An empty frame name gives the grey frame, so the yellow of the message before does not linger.
  EXPECT_EQ(frameImage()->sprite(), panel->FrameGreySprite);
  EXPECT_FALSE(panel->CreditsObject->activeSelf());
}

TEST_F(MessagePanelTest, PlainOfferButtonsTakeTheirLookAndMayClose) {
  int watched = 0;
  const InAppRegularButton watch(
      "Watch", "FFFFFF80", "red", [&] { ++watched; }, true);
  // Neither a background name nor an action: such an offer is still valid, turns yellow, and
  // pressing it does nothing.
  const InAppRegularButton later("Later", "000000", "", nullptr, false);
  const InAppRegularButton bad("Bad", "12G835", "red", nullptr, false);
  // One unreadable label colour refuses the whole message, and the hidden panel stays hidden.
  EXPECT_FALSE(
      panel->ShowCustomMessageWithInappButton("Offer", "", &bad, nullptr, nullptr, false, nullptr, "yellow", false));
  EXPECT_FALSE(shown());
  ASSERT_TRUE(
      panel->ShowCustomMessageWithInappButton("Offer", "", &watch, &later, nullptr, false, nullptr, "yellow", false));
  ASSERT_EQ(offers().size(), 2u);
  UiButton* first = offers()[0]->GetComponent<UiButton>();
  UiButton* second = offers()[1]->GetComponent<UiButton>();
  EXPECT_EQ(offers()[1]->name(), "inappMessageButton2");
  EXPECT_EQ(label(first), "Watch");
  // The last two digits are alpha: 80 is 128, so the label is half transparent.
  EXPECT_EQ(PanelParts::labelOf(*first)->color(), Color::fromRgba8(255, 255, 255, 128));
  EXPECT_EQ(face(first)->sprite(), panel->RedSprite);
  EXPECT_EQ(face(second)->sprite(), panel->YellowSprite) << "no name: yellow";
  second->Press();
  EXPECT_TRUE(shown());
  // Tapped last because this offer closes the panel after running its action.
  tap(*offers()[0]);
  EXPECT_EQ(watched, 1);
  EXPECT_FALSE(shown());
  EXPECT_EQ(dismissals(), 1u);
}

}  // namespace
}  // namespace zibbo
