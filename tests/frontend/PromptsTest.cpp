// The prompts the menus open when they become interactive: the rate-us prompt with its
// screens and feedback mail, and the cross-promotion prompt, on a fake local clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/UrlEscape.h"
#include "frontend/PanelWorld.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/modes/GameSetup.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {
namespace {

using RM = RateUsMessage;

// Adds short readers to the menu scene that the base constructor has already built and loaded.
// They go through the panel's pointers at each call, so after a button press they report the
// screen now showing. The clock moves only when a test advances it, which lets dates be compared
// exactly.
class PromptsTest : public test::PanelWorld {
 protected:
  // Two hours east of UTC: the prompts' dates are local.
  PromptsTest() { clock.setUtcOffsetSeconds(2 * 3600); }

  std::string title() const { return panel->rateUsMessageTitle->text(); }
  // Any index other than 1 means Button2.
  UiButton& button(int i) const { return *(i == 1 ? panel->Button1 : panel->Button2); }
  std::string label(int i) const { return PanelParts::labelOf(button(i))->text(); }
  std::size_t events(const char* name) const { return analytics.eventCount(name); }
  DateTime localNow() const { return clock.localNow(); }
};

TEST_F(PromptsTest, RateUsIsDueAfterThreeActiveDaysAndAHundredAndEightyDaysBetween) {
  // Each row sets both stored values afresh and then moves the shared clock, so rows don't depend
  // on the time earlier ones added. The active days must exceed three and the time since the last
  // prompt must exceed 180 days; equality isn't enough for either.
  struct Case {
    const char* what;
    int activeDays;
    double promptedDaysAgo;  // < 0: never
    double secondsLater;
    bool due;
  };
  const Case cases[] = {
      {"3 active days, never prompted", 3, -1, 0, false},      {"4 active days, never prompted", 4, -1, 0, true},
      {"prompted 180 days ago to the tick", 4, 180, 0, false}, {"a second later", 4, 180, 1, true},
      {"a second later, 3 active days", 3, 180, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerData::setActiveDaysCount(c.activeDays);
    // The date is taken before the clock advances, so a row's gap is promptedDaysAgo plus
    // secondsLater: 180 days and 1 second in the fourth row. The minimum date stands for a player
    // who was never prompted.
    PlayerData::setLastRateUsFlowDate(c.promptedDaysAgo < 0 ? DateTime::minValue()
                                                            : localNow().addDays(-c.promptedDaysAgo));
    clock.advance(c.secondsLater);
    EXPECT_EQ(RM::ShouldShowRateUsFlow(), c.due);
  }
}

TEST_F(PromptsTest, YesAsksForStarsAndRateOpensTheStorePage) {
  PlayerData::setActiveDaysCount(4);
  panel->ShowRateUsFlow();
  EXPECT_TRUE(shown());
  EXPECT_EQ(title(), "Enjoying Zibbo?");
  EXPECT_EQ(panel->rateUsMessageDescription->text(), "Are you enjoying Zibbo?");
  EXPECT_EQ(label(1), "YES");
  EXPECT_EQ(label(2), "NO");
  EXPECT_EQ(panel->rateUsMessageImage->sprite(), panel->EnjoyingTheAppSprite);
  EXPECT_EQ(events("rate_us_flow_impression"), 1u);
  // Showing the prompt stamps the date, before any answer is given.
  EXPECT_EQ(PlayerData::LastRateUsFlowDate(), localNow());

  button(1).Press();
  EXPECT_EQ(title(), "Thank you!");
  EXPECT_EQ(panel->rateUsMessageDescription->text(),
            "We are glad you are enjoying the game. \rPlease give us 5 stars on the store.");
  EXPECT_EQ(label(1), "Rate");
  EXPECT_FALSE(button(2).gameObject().activeSelf());
  EXPECT_EQ(panel->rateUsMessageImage->sprite(), panel->RateUsSprite);
  EXPECT_EQ(events("rate_us_enjoy_yes_clicked"), 1u);
  EXPECT_TRUE(opener.opened().empty());

  // Both screens share Button1, so moving on must replace its action and not add to it. A leftover
  // action would raise the first event's count to 2.
  button(1).Press();
  EXPECT_EQ(events("rate_us_enjoy_yes_clicked"), 1u) << "the first screen's action is gone";
  EXPECT_EQ(events("rate_us_thank_you_rate_clicked"), 1u);
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{*UrlOpener::resolve(RM::storePageLink())}));
  EXPECT_TRUE(RM::storePageLink().starts_with("market://details?id="));
  EXPECT_FALSE(shown());
  // One click sound for each of the two presses; the fixture turned sound effects on and cleared
  // the history. Leaving through Rate doesn't count as a dismissal.
  EXPECT_EQ(plays("buttonClick"), 2u);
  EXPECT_EQ(events("rate_us_dismiss"), 0u);
}

// ShowRateUsFlow is called directly, without asking ShouldShowRateUsFlow first. NO leads to a
// screen with a single button, and the mail link reaches the opener unchanged, whereas the store
// link is compared after UrlOpener::resolve.
TEST_F(PromptsTest, NoOffersTheFeedbackMail) {
  panel->ShowRateUsFlow();
  button(2).Press();
  EXPECT_EQ(title(), "Sorry to hear");
  EXPECT_EQ(panel->rateUsMessageDescription->text(), "Please let us know what we could do better.");
  EXPECT_EQ(label(1), "Email");
  EXPECT_FALSE(button(2).gameObject().activeSelf());
  EXPECT_EQ(panel->rateUsMessageImage->sprite(), panel->SorryToHearSprite);
  button(1).Press();
  EXPECT_EQ(events("rate_us_enjoy_no_clicked"), 1u);
  EXPECT_EQ(events("rate_us_sorry_email_clicked"), 1u);
  EXPECT_EQ(events("rate_us_enjoy_yes_clicked"), 0u);
  ASSERT_EQ(opener.opened().size(), 1u);
  EXPECT_EQ(opener.opened()[0], RM::FeedbackMailLink());
  EXPECT_FALSE(shown());
}

// The gap counts from the showing. With ten active days the day count can't be what holds the
// prompt back, so the last three checks test the date alone: at exactly 180 days it still waits,
// one second later it is due.
TEST_F(PromptsTest, ClosingThePromptIsADismissalAndTheNextWaitsTheWholeGap) {
  PlayerData::setActiveDaysCount(10);
  ASSERT_TRUE(RM::ShouldShowRateUsFlow());
  panel->ShowRateUsFlow();
  panel->ButtonX->Press();
  EXPECT_FALSE(shown());
  EXPECT_EQ(events("rate_us_dismiss"), 1u);
  EXPECT_FALSE(RM::ShouldShowRateUsFlow());
  clock.advance(180 * 86400.0);
  EXPECT_FALSE(RM::ShouldShowRateUsFlow());
  clock.advance(1);
  EXPECT_TRUE(RM::ShouldShowRateUsFlow());
}

// The device facts hold characters that have a meaning in a link: an ampersand, a question mark,
// an equals sign, a space and a line break. Left unescaped, they would cut the body short or start
// another field.
TEST_F(PromptsTest, TheFeedbackMailEscapesEverythingItCarries) {
  device = DeviceInfo::withFacts(clock, "Desktop PC", "Bob's & Co", "Linux\n?x=1");
  PlayerData::userId = "abc";
  const std::string link = RM::FeedbackMailLink();
  // Cleared as soon as the link is built and before any assertion, so a failing ASSERT can't leave
  // this static value behind for other tests.
  PlayerData::userId.clear();
  const std::string head = "mailto:" + std::string(RM::supportMailAddress()) + "?subject=Zibbo%20App%20Feedback&body=";
  ASSERT_TRUE(link.starts_with(head)) << link;
  // Spaces have to become %20, because a plus sign in a mailto link is read as a plus. The one
  // question mark and one ampersand counted below are those of the link's own head.
  EXPECT_EQ(link.find_first_of("+ \r\n"), std::string::npos) << link;
  EXPECT_EQ(std::count(link.begin(), link.end(), '&'), 1);
  EXPECT_EQ(std::count(link.begin(), link.end(), '?'), 1);
  // Decoding must give back the device's own text exactly, including the bare line feed inside the
  // OS value, while the lines of the mail end in a carriage return and a line feed.
  const std::string body = UrlEscape::percentDecode(link.substr(head.size()));
  EXPECT_EQ(body, "Version: '" + DeviceInfo::appVersion() +
                      "'\r\n"
                      "Device Model: 'Desktop PC'\r\n"
                      "Device Name: 'Bob's & Co'\r\n"
                      "Device Type: 'Desktop'\r\n"
                      "User ID: 'abc'\r\n"
                      "OS: 'Linux\n?x=1'\r\n"
                      "version info: 'Ob1AmnLe0Lm0Ld0'\r\n"
                      "id: ''\r\n");
}

// The rows show how settings interact. Mode "on" turns Le0Lm0 into Le1Lm1, while "awarded" gives
// Lma and leaves Le at 0 until the award. With the old aim enabled, Le and Lm stay 0 even though
// the mode is "on".
TEST_F(PromptsTest, TheSettingsDigestNamesTheAimSettings) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> remote;
    bool disabledByPlayer;
    const char* digest;
  };
  const Case cases[] = {
      {"built-in defaults", {}, false, "Ob1AmnLe0Lm0Ld0"},
      {"laser aim on", {{"LaserAimMode", "on"}}, false, "Ob1AmnLe1Lm1Ld0"},
      {"awarded, not awarded yet", {{"LaserAimMode", "awarded"}}, false, "Ob1AmnLe0LmaLd0"},
      {"old aim with laser on", {{"OldAimEnabled", "true"}, {"LaserAimMode", "on"}}, false, "Ob1AmoLe0Lm0Ld0"},
      {"no onboarding, aim line off by the player", {{"OnBoardingEnabled", "false"}}, true, "Ob0AmnLe0Lm0Ld1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous row's overrides, so settings a row doesn't list fall back to their
    // defaults. The player's own switch is written by every row.
    remote.clearActiveValues();
    for (const auto& [key, value] : c.remote) remote.setActiveValue(key, value);
    PlayerData::setLaserAimDisabledByUser(c.disabledByPlayer);
    EXPECT_EQ(RM::SettingsDigest(), c.digest);
  }
}

// The cross-promotion prompt ----------------------------------------------------------------------

TEST_F(PromptsTest, CrossPromotionIsOffUnlessSwitchedOnAndWaitsADayBetweenShowings) {
  EXPECT_FALSE(ZibboOriginalCrossSellMessage::ShouldShowCrossSellFlow()) << "off by default";
  remote.setActiveValue("CrossSellEnabled", "true");
  EXPECT_TRUE(ZibboOriginalCrossSellMessage::ShouldShowCrossSellFlow());
  // The mode is static, so it is put back before the prompt is shown and its waiting time is
  // checked.
  GameSetup::gameMode = GameModeEnum::Tutorial;
  EXPECT_FALSE(ZibboOriginalCrossSellMessage::ShouldShowCrossSellFlow()) << "not while a tutorial is set up";
  GameSetup::gameMode = GameModeEnum::Classic;

  crossSell->ShowCrossSellMessage();
  EXPECT_TRUE(crossSell->gameObject().activeSelf());
  EXPECT_EQ(crossSell->crossSellMessageTitle->text(), "New Game!");
  EXPECT_EQ(PanelParts::labelOf(*crossSell->Button1)->text(), "INSTALL");
  EXPECT_EQ(analytics.eventCount("cross_sell_flow_impression"), 1u);
  EXPECT_EQ(PlayerData::LastCrossSellDate(), localNow());
  crossSell->OnDismissClicked();
  EXPECT_FALSE(crossSell->gameObject().activeSelf());
  EXPECT_EQ(analytics.eventCount("cross_sell_dismiss"), 1u);
  EXPECT_EQ(analytics.eventCount("rate_us_dismiss"), 0u);

  // 1439 minutes is one short of a day. The added minute makes exactly 1440, which is already due
  // here, unlike the rate-us gap, which has to be exceeded.
  clock.advance(1439 * 60.0);
  EXPECT_FALSE(ZibboOriginalCrossSellMessage::ShouldShowCrossSellFlow());
  clock.advance(60.0);
  EXPECT_TRUE(ZibboOriginalCrossSellMessage::ShouldShowCrossSellFlow()) << "exactly the gap is due";
}

TEST_F(PromptsTest, AfterInstallTheCrossPromotionNeverOpensAgain) {
  remote.setActiveValue("CrossSellEnabled", "true");
  remote.setActiveValue("CrossSellDescription", "");
  crossSell->ShowCrossSellMessage();
  EXPECT_FALSE(crossSell->crossSellMessageDescription->gameObject().activeSelf()) << "an empty text hides";
  crossSell->Button1->Press();
  EXPECT_FALSE(crossSell->gameObject().activeSelf());
  EXPECT_TRUE(PlayerData::CrossSellClicked());
  EXPECT_EQ(analytics.eventCount("cross_sell_install_click"), 1u);
  EXPECT_EQ(opener.opened(),
            (std::vector<std::string>{*UrlOpener::resolve(RemoteConfigSettings::AndroidCrossSellURL())}));
  // With no waiting time, 400 days gone by and the feature still switched on, the recorded install
  // click is what keeps the prompt closed.
  remote.setActiveValue("CrossSellNumberOfMinutessBetweenShowing", "0");
  clock.advance(400 * 86400.0);
  EXPECT_FALSE(ZibboOriginalCrossSellMessage::ShouldShowCrossSellFlow());
}

}  // namespace
}  // namespace zibbo
