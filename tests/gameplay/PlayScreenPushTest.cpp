// The play screen's push opt-in and what it takes in itself: push messages (silent ones wait,
// unseen, for the title screen) and the gift links the cloud database holds for the player.
#include <gtest/gtest.h>

#include <string>

#include "core/MainThreadQueue.h"
#include "engine/Resources.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/title/TitleManager.h"
#include "gameplay/GameSceneFixture.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "profile/GameInventory.h"
#include "services/FakeAnalyticsService.h"
#include "services/FakeMessaging.h"
#include "services/FakeRealtimeDatabase.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"

namespace zibbo::testing {
namespace {

class PlayScreenPushTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    PlayerData::setFcmToken("stored-token");
  }
  RateUsMessage& message() { return *GameManager::i()->rateUsMessagePanel->GetComponent<RateUsMessage>(); }
  bool messageShown() { return GameManager::i()->rateUsMessagePanel->activeSelf(); }
  bool rewardShown() { return GameManager::i()->bonusCongratsPanel->GetComponent<bonusCongrats>()->isShowing(); }
  static std::size_t silentWaiting() { return TitleManager::silentFcmMessageParamsToRunAtStart.size(); }

  MainThreadQueue queue;
  ScopedService<MainThreadQueue> queueGuard{&queue};
  FakeMessaging push{queue};
  ScopedService<Messaging> pushGuard{&push};
  FakeRealtimeDatabase db{queue};
  ScopedService<RealtimeDatabase> dbGuard{&db};
  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard{&analytics};
};

// Asked at a round start while push is off and the player never answered; the answer is kept
// and never asked for again.
TEST_F(PlayScreenPushTest, TheOptInAnswerIsKeptAndNeverAskedAgain) {
  struct Case {
    const char* what;
    Ref<UiButton> RateUsMessage::*button;
    bool on;
  };
  const Case cases[] = {
      {"YES", &RateUsMessage::Button1, true},
      {"NO", &RateUsMessage::Button2, false},
      {"the close button", &RateUsMessage::ButtonX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leaveOnAFreshProfile();
    PlayerData::setFcmToken("stored-token");
    PlayerData::setFcmActivated(false);
    push.clearRequests();
    analytics.clear();
    GameManager& gm = start();
    ASSERT_TRUE(messageShown());
    EXPECT_EQ(message().rateUsMessageTitle->text(), "Notifications");
    EXPECT_EQ(message().rateUsMessageImage->sprite(), Resources::getSprite("approve_notifications_image"));
    EXPECT_TRUE(gm.blockUpdateAndInput);
    EXPECT_EQ(analytics.eventCount("fcm_opt_in_impression"), 1u);
    EXPECT_EQ(push.messageReceivedHandlerCount(), 0u);

    tap((message().*c.button)->gameObject());
    EXPECT_FALSE(messageShown());
    EXPECT_FALSE(gm.blockUpdateAndInput);
    EXPECT_EQ(PlayerData::FcmActivated(), c.on);
    EXPECT_TRUE(PlayerData::UserPromptedToActivateFcm());
    EXPECT_EQ(analytics.eventCount(c.on ? "fcm_opt_in_click" : "fcm_opt_out_click"), 1u);
    // Yes: the screen takes push messages from now on, and the new install's topics are asked.
    EXPECT_EQ(push.messageReceivedHandlerCount(), c.on ? 1u : 0u);
    EXPECT_EQ(push.tokenReceivedHandlerCount(), c.on ? 1u : 0u);
    EXPECT_EQ(!push.requests().empty(), c.on);

    gm.RunGame();
    step();
    EXPECT_FALSE(messageShown()) << "asked again at the next round";
    world.UnloadAllScenes();
    step();
    start();
    EXPECT_FALSE(messageShown()) << "asked again in the next game";
  }
}

TEST_F(PlayScreenPushTest, MessagesInPlay) {
  GameManager& gm = start();
  steps(2);
  const std::size_t before = silentWaiting();
  PushMessage silent;
  silent.data = {{"silent", "1"}, {"title", "A gift"}, {"description", "Come and see"}};
  push.deliverMessage(silent);
  steps(3);
  EXPECT_EQ(silentWaiting(), before + 1) << "it waits on the title screen's stack";
  EXPECT_EQ(TitleManager::silentFcmMessageParamsToRunAtStart.top().e.data, silent.data);
  EXPECT_FALSE(messageShown()) << "a silent message is never shown during play";
  EXPECT_FALSE(rewardShown());
  EXPECT_FALSE(gm.blockUpdateAndInput);

  // An ordinary message the app was opened from runs its link.
  PushMessage coins;
  coins.notificationOpened = true;
  coins.data = {{"deeplink", "https://zibbo.example.com/?url_type=coins&amount=5"}};
  push.deliverMessage(coins);
  steps(3);
  EXPECT_EQ(GameInventory::currencyBalance(), 5);

  // With push switched off, messages are ignored.
  PlayerData::setFcmActivated(false);
  push.deliverMessage(coins);
  push.deliverMessage(silent);
  steps(3);
  EXPECT_EQ(GameInventory::currencyBalance(), 5);
  EXPECT_EQ(silentWaiting(), before + 1);
}

// A gift written for the player while no screen listened is granted once the play screen
// subscribes, and only once.
TEST_F(PlayScreenPushTest, AGiftWaitingInTheDatabaseIsGrantedOnceThePlayScreenListens) {
  PlayerData::setCloudAuthUserId("u1");
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=goodies&productid=bomb&productcount=2")"));
  RealTimeDatabaseManager::instance().Init();
  for (int i = 0; i < 5; ++i) queue.drain();
  EXPECT_FALSE(db.value("goodiesToGrant/u1").is_null()) << "nobody listens yet";
  EXPECT_EQ(GameInventory::productBalance("bomb"), 0);

  GameManager& gm = start();
  steps(5);
  EXPECT_EQ(GameInventory::productBalance("bomb"), 2);
  EXPECT_EQ(gm.bombCountLabel->text(), "2");
  EXPECT_TRUE(db.value("goodiesToGrant/u1").is_null());
  world.UnloadAllScenes();
  step();
  start();
  steps(5);
  EXPECT_EQ(GameInventory::productBalance("bomb"), 2);
}

}  // namespace
}  // namespace zibbo::testing
