// What the sliding menu takes in while it is up, through the real scene: silent push messages
// shown or saved for its next ready point, rewarded videos judged after they close, the
// player's record written on leaving the foreground, and grants that reach only the menu that
// is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/SlidingMenuWorld.h"
#include "frontend/panels/RateUsMessage.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/links/DynamicLinkManager.h"
#include "online/links/VRXUtils.h"
#include "services/AdMediationService.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {
namespace {

using SlidingMenuIntake = test::SlidingMenuWorld;

// Builds a push message marked silent in its data. With no picture the imageURL key is left out
// altogether, not stored empty.
PushMessage silent(const std::string& title, const std::string& imageURL = {}) {
  PushMessage m;
  m.data = {{"silent", "1"}, {"title", title}};
  if (!imageURL.empty()) m.data["imageURL"] = imageURL;
  return m;
}

TEST_F(SlidingMenuIntake, SilentMessagesShowAtOnceOrWaitForTheNextReadyPoint) {
  // A case runs through two entries of the menu: the first with savedBefore waiting and perhaps a
  // message arriving, the second to see what was kept for it. The shown texts are panel titles,
  // empty when the panel is hidden, and savedAfter counts the messages left after the second
  // entry.
  struct Case {
    const char* what;
    bool pushOn;
    std::vector<std::string> savedBefore;
    bool rateUsDue;
    std::string arrives, imageURL;  // nothing arrives when empty
    std::string shownAtEntry, shownAfterArrival, shownAtNextEntry;
    std::size_t savedAfter;
    bool picture;
  };
  // One address answers with a body and the other with 404, so the two picture cases differ just
  // in how the download ends. The message shows either way; the failed one hides its image.
  http.respond("https://cdn.example/news.png", FakeHttpClient::answer("8x5"));
  http.respond("https://cdn.example/gone.png", FakeHttpClient::answer("", 404));
  const std::string rateUs(RateUsMessage::TITLE_ENJOYING_THE_APP);
  // With push off, "Old" is neither shown nor dropped. Of three saved messages the newest, "C",
  // shows and the other two are discarded with it, since nothing is left for the next entry. While
  // the rate-us prompt holds the panel, "Later" is saved and shows at the second entry.
  const std::vector<Case> cases = {
      {"push off", false, {"Old"}, false, "", "", "", "", "", 1, false},
      {"no picture, the panel hidden", true, {}, false, "News", "", "", "News", "", 0, false},
      {"with its picture", true, {}, false, "Pic", "https://cdn.example/news.png", "", "Pic", "", 0, true},
      {"a picture that fails", true, {}, false, "Pic", "https://cdn.example/gone.png", "", "Pic", "", 0, false},
      {"three saved", true, {"A", "B", "C"}, false, "", "", "C", "C", "", 0, false},
      {"while the rate-us prompt shows", true, {}, true, "Later", "", rateUs, rateUs, "Later", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case ends with "Old" still saved. Without this reset the second case, which has
    // push on, would show it at entry.
    ResetHooks::resetAll();
    PlayerData::setFcmActivated(c.pushOn);
    // The last flow date is the same for all cases, so the count of active days alone decides
    // whether the prompt is due: 40 makes it so, 0 does not.
    PlayerData::setActiveDaysCount(c.rateUsDue ? 40 : 0);
    PlayerData::setLastRateUsFlowDate(DateTime::fromParts(2025, 1, 1, 0, 0, 0));
    for (const std::string& title : c.savedBefore)
      MainSlidingMenuManager::SaveSilentPushForNextLoadOfScene(&push, silent(title));
    // Asks for the manager at each call, because the second entry brings another one. A panel that
    // does not exist and one that is hidden both read as an empty title.
    const auto shown = [this]() -> std::string {
      GameObject* panel = manager().rateUsMessagePanel.get();
      if (!panel || !panel->activeSelf()) return "";
      return panel->GetComponent<RateUsMessage>()->rateUsMessageTitle->text();
    };
    enterMenu();
    settle();
    EXPECT_EQ(shown(), c.shownAtEntry);
    if (!c.arrives.empty()) {
      push.deliverMessage(silent(c.arrives, c.imageURL));
      settle();
    }
    EXPECT_EQ(shown(), c.shownAfterArrival);
    // The rate-us prompt uses the same panel, so in its case the image says nothing about the
    // message.
    if (!c.shownAfterArrival.empty() && !c.rateUsDue) {
      auto* panel = manager().rateUsMessagePanel->GetComponent<RateUsMessage>();
      EXPECT_EQ(panel->rateUsMessageImage->gameObject().activeSelf(), c.picture);
    }
    // The next entry: its ready point shows what waited; the prompt is not due any more.
    enterMenu();
    settle();
    EXPECT_EQ(shown(), c.shownAtNextEntry);
    // The list is static and so outlives the manager that filled it, which is how a message waits
    // from one entry to the next.
    EXPECT_EQ(MainSlidingMenuManager::silentFcmMessageParamsToRunAtStart.size(), c.savedAfter);
  }
}

TEST_F(SlidingMenuIntake, AClosedVideoWaitsASecondForItsRewardThenGrantsOrApologises) {
  struct Case {
    const char* what;
    int waiting;        // bonuses put on the stack before the video, 10, 20, ... coins
    int rewardedAfter;  // frames after the close; -1 never
    int sorryAt;        // frame of the apology after the close; -1 none
    int granted;        // coins
    std::size_t waitingAfter;
  };
  // At 60 frames to the second, the apology is due one second after the close. A reward at frame
  // 90 comes after it and is still paid. An unrewarded bonus stays on the stack. With two waiting,
  // 10 and then 20 are pushed, the top one pays 20, and the 10 below it is removed unpaid.
  const std::vector<Case> cases = {
      {"rewarded half a second after the close", 1, 30, -1, 10, 0},
      {"never rewarded", 1, -1, 60, 0, 1},
      {"rewarded after the time-out", 1, 90, 60, 10, 0},
      {"two waiting", 2, 30, -1, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHooks::resetAll();
    enterMenu();
    for (int i = 1; i <= c.waiting; ++i)
      VRXUtils::RewardsToGrant.push({{"coins", std::to_string(10 * i)}, {"showMessage", "1"}});
    // The flag is static, so it is cleared just before the close and the case begins with no
    // reward reported.
    VRXUtils::GotRewardFromAd = false;
    const std::int32_t coins = PlayerData::CoinBalance();
    ads.onRewardedVideoAdClosed.raise();
    int sorryAt = -1;
    // 150 frames run past both the apology at 60 and the late reward at 90, so a wrong apology or
    // a second payment would still be caught.
    for (int frame = 1; frame <= 150; ++frame) {
      // Frames count from 1, so a rewardedAfter of -1 matches none and the reward is not raised.
      if (frame == c.rewardedAfter)
        ads.onRewardedVideoAdRewarded.raise(AdPlacement{"DefaultRewardedVideo", "coins", 1});
      frames(1);
      // Keeps the first frame that shows the apology; the panel may stay up for many frames after
      // it.
      if (sorryAt < 0 && shownTitle() == "Sorry") {
        sorryAt = frame;
        EXPECT_EQ(shownText(), "You need to watch the video until the end in order to get the bonus");
      }
    }
    if (c.sorryAt < 0) {
      EXPECT_EQ(sorryAt, -1);
    } else {
      EXPECT_NEAR(sorryAt, c.sorryAt, 2);
    }
    EXPECT_EQ(PlayerData::CoinBalance() - coins, c.granted);
    EXPECT_EQ(VRXUtils::RewardsToGrant.size(), c.waitingAfter);
  }
}

TEST_F(SlidingMenuIntake, TheRecordIsWrittenOnGoingToTheBackgroundAndAtQuitOnlyWhileSignedIn) {
  // Both ways of leaving are tried with and without a user, since the record belongs to the
  // signed-in one.
  for (bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn ? "signed in" : "not signed in");
    ResetHooks::resetAll();
    if (signedIn) {
      signedInAs("u1");
    } else {
      // It takes all three lines to stay signed out: no current user, no stored id, and sign-ins
      // held so that one started by the menu cannot finish halfway through the test.
      auth.setCurrentUser(std::nullopt);
      PlayerData::setCloudAuthUserId("");
      auth.setHoldSignIns(true);
    }
    enterMenu();
    pump();
    // Entering the menu may write the record or start a sign-in by itself, so both counts are
    // taken after it and the checks below look at what was added.
    const std::size_t atStart = recordWrites(), signIns = auth.signInCalls();
    world->sendApplicationPause(true);
    pump();
    EXPECT_EQ(recordWrites(), atStart + (signedIn ? 1 : 0)) << "to the background";
    world->sendApplicationPause(false);
    pump();
    EXPECT_EQ(recordWrites(), atStart + (signedIn ? 1 : 0)) << "back from it";
    // The app came back to the foreground before this, so quitting adds a second write to the one
    // made on pausing.
    world->sendApplicationQuit();
    pump();
    EXPECT_EQ(recordWrites(), atStart + (signedIn ? 2 : 0)) << "at quit";
    EXPECT_EQ(auth.signInCalls(), signIns) << "leaving the foreground starts no sign-in";
  }
}

TEST_F(SlidingMenuIntake, AfterTheMenuIsEnteredAgainAGrantReachesOnlyTheNewManager) {
  signedInAs("u1");
  enterMenu();
  pump();
  // This Ref does not keep the manager alive: it reads as false once the manager is destroyed,
  // which the assertion below relies on.
  const Ref<MainSlidingMenuManager> first(&manager());
  enterMenu();
  pump();
  ASSERT_FALSE(first) << "the first manager went with its scene";
  // One handler means the destroyed manager has taken its own off. Two would pay the same grant
  // twice, 50 coins instead of 25.
  EXPECT_EQ(RealTimeDatabaseManager::instance().OnRealTimeDatabaseGoodieHandleDeeplinkEventHandlerCount(), 1u);
  const std::int32_t coins = PlayerData::CoinBalance();
  // The inner quotes belong to the value, which makes the seeded data a JSON string.
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=coins&amount=25")"));
  settle();
  EXPECT_EQ(PlayerData::CoinBalance() - coins, 25) << "paid once";
}

// The title screen takes in what the sliding menu takes in, once its opt-in is accepted, and
// shows the newest saved silent message at its ready point with the banner down first.
using TitleScreenIntake = test::SlidingMenuWorld;

TEST_F(TitleScreenIntake, PushLinksAndGrantsReachTheTitleScreenOnlyAfterItsOptIn) {
  signedInAs("u1");
  PlayerData::setUsingStoryQuestMode(false);
  PlayerData::setAcceptedPrivacyPolicy(false);
  // Saved in this order, "Newest" is the last one in and the one expected on the panel; "First" is
  // dropped when the list is emptied.
  for (const char* title : {"First", "Newest"}) TitleManager::SaveSilentPushForNextLoadOfScene(&push, silent(title));
  enterTitle();
  settle();
  ASSERT_TRUE(active(title().PrivacyPolicyAndEULAPanel));
  // The screen has settled and still listens to nothing, so what arrives before the opt-in has no
  // handler on this screen to act on it.
  EXPECT_EQ(push.messageReceivedHandlerCount(), 0u);
  EXPECT_EQ(DynamicLinkManager::instance().DynamicLinkReceived.handlerCount(), 0u);
  EXPECT_EQ(RealTimeDatabaseManager::instance().OnRealTimeDatabaseGoodieHandleDeeplinkEventHandlerCount(), 0u);

  // Forgets the ad calls made so far, so the hideBanner counted at the end has to come after the
  // opt-in was accepted.
  ads.clearCalls();
  title().OnPrivacyPolicyPlayButtonPressed();
  settle();
  EXPECT_EQ(push.messageReceivedHandlerCount(), 1u);
  EXPECT_EQ(DynamicLinkManager::instance().DynamicLinkReceived.handlerCount(), 1u);
  EXPECT_EQ(RealTimeDatabaseManager::instance().OnRealTimeDatabaseGoodieHandleDeeplinkEventHandlerCount(), 1u);
  auto* message = title().rateUsMessagePanel->GetComponent<RateUsMessage>();
  ASSERT_TRUE(message->gameObject().activeSelf());
  EXPECT_EQ(message->rateUsMessageTitle->text(), "Newest");
  EXPECT_TRUE(TitleManager::silentFcmMessageParamsToRunAtStart.empty());
  EXPECT_GE(ads.countOf("hideBanner"), 1u);

  const std::int32_t coins = PlayerData::CoinBalance();
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=coins&amount=25")"));
  settle();
  EXPECT_EQ(PlayerData::CoinBalance() - coins, 25);
}

}  // namespace
}  // namespace zibbo
