// Push topics: the activity buckets by days since install, the new install waiting for its
// first token, the daily game's topics in Eastern dates, goods, coins and rewarded videos, and
// nothing at all while push is off. The profile's record and the service's side agree.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "frontend/startup/MenuEventIntake.h"
#include "online/AnalyticsComponent.h"
#include "online/PushWorld.h"
#include "online/scores/GameStateManager.h"
#include "profile/GameInventory.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {
namespace {

using Topics = std::set<std::string>;

// The hour defaults to midnight; minutes, seconds and milliseconds are zero.
DateTime utc(int year, int month, int day, int hour = 0) {
  return DateTime::fromParts(year, month, day, hour, 0, 0, 0, DateTimeKind::Utc);
}

// Takes the default of a stored token, so topic requests go out at once instead of waiting for
// one.
class PushTopicsTest : public test::PushWorld {};

TEST_F(PushTopicsTest, ActivityBucketsFollowTheDaysSinceInstall) {
  struct Row {
    DateTime today;
    Topics expected;
  };
  // The install day counts as day 1, so the number is the days passed plus one: January 4 is three
  // days after January 1 and gives ActiveOnDay4, January 11 is day 11 and falls in 8 to 14, and
  // January 31 is day 31, past 28. The hour of 22 on January 4 does not push it into day 5.
  const std::vector<Row> rows = {
      {utc(2026, 1, 1, 9), {"ActiveOnDay1To7", "ActiveOnDay1", "LastActive_01012026", "Not_LoggedInWithSocial"}},
      {utc(2026, 1, 2),
       {"ActiveOnDay1To7", "ActiveOnDay2To7", "ActiveOnDay2", "LastActive_01022026", "Not_LoggedInWithSocial"}},
      {utc(2026, 1, 3),
       {"ActiveOnDay1To7", "ActiveOnDay2To7", "ActiveOnDay3", "LastActive_01032026", "Not_LoggedInWithSocial"}},
      {utc(2026, 1, 4, 22),
       {"ActiveOnDay1To7", "ActiveOnDay2To7", "ActiveOnDay4", "LastActive_01042026", "Not_LoggedInWithSocial"}},
      {utc(2026, 1, 11), {"ActiveAfterDay7", "ActiveOnDay8To14", "LastActive_01112026", "Not_LoggedInWithSocial"}},
      {utc(2026, 1, 18), {"ActiveAfterDay7", "ActiveOnDay15To21", "LastActive_01182026", "Not_LoggedInWithSocial"}},
      {utc(2026, 1, 31), {"ActiveAfterDay7", "ActiveAfterDay28", "LastActive_01312026", "Not_LoggedInWithSocial"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.today.toIsoString());
    clock.setUtcNow(row.today);
    topics().SubscribeActivity();
    // The whole set is compared, so topics of the previous row that no longer apply must have been
    // dropped, last-active date included.
    EXPECT_EQ(recorded(), row.expected);
    EXPECT_EQ(serviceSide(), row.expected);
    // A second refresh the same day sends nothing.
    const std::size_t requests = push.requests().size();
    // One hour keeps each row within its date, even the latest: 22:00 on January 4 becomes 23:00.
    clock.advance(3600);
    topics().SubscribeActivity();
    EXPECT_EQ(push.requests().size(), requests);
  }

  // Logged in to the social network, the twin turns at the next day's refresh.
  GameStateManager::SocialID = "fb-1";
  // The last row already refreshed on January 31, and a second refresh that day would send
  // nothing, so the clock has to reach a new day before the login can show.
  clock.setUtcNow(utc(2026, 2, 1));
  topics().SubscribeActivity();
  EXPECT_TRUE(has("LoggedInWithSocial"));
  EXPECT_FALSE(has("Not_LoggedInWithSocial"));
}

TEST_F(PushTopicsTest, ANewRunTheSameDayRefreshesAgainAndAClockSetBackCountsAsTheInstallDay) {
  topics().SubscribeActivity();
  // Remembered so that the requests of the second run can be picked out by index from the one
  // growing list.
  const std::size_t requests = push.requests().size();
  // A new run: a fresh manager over the same profile.
  ResetHooks::resetAll();
  PlayerData::PrepareDataStore(true);
  topics().SubscribeActivity();
  // Only the last-active date is dropped and set again; the buckets find nothing to do.
  ASSERT_EQ(push.requests().size(), requests + 2);
  // The first field tells the direction: false unsubscribes, true subscribes. The order counts, as
  // the reverse would leave the device without the topic.
  EXPECT_EQ(push.requests()[requests], (FakeMessaging::Request{false, "LastActive_01012026"}));
  EXPECT_EQ(push.requests()[requests + 1], (FakeMessaging::Request{true, "LastActive_01012026"}));

  // The clock set back before the install day: the install day's topics, no negative day.
  ResetHooks::resetAll();
  // A day and a half before the install moment. The day number is held at 1, while the last-active
  // topic still follows the clock and reads 12302025.
  clock.setUtcNow(utc(2025, 12, 30, 12));
  PlayerData::PrepareDataStore(true);
  topics().SubscribeActivity();
  EXPECT_EQ(recorded(), (Topics{"ActiveOnDay1To7", "ActiveOnDay1", "LastActive_12302025", "Not_LoggedInWithSocial"}));
  EXPECT_EQ(serviceSide(), recorded());
}

class NewInstallTest : public test::PushWorld {
 protected:
  // Starts without a stored token, the one difference from the other tests' world.
  NewInstallTest() : PushWorld(false) {}
};

TEST_F(NewInstallTest, TheInstallTopicsWaitForTheFirstTokenAndComeOnce) {
  ASSERT_TRUE(PlayerData::newPlayer);
  world->registerScene("Menu", [](Scene&) {});
  world->LoadSceneNow("Menu");
  // The reporter starts while the device has no token yet: nothing is subscribed.
  world->CreateObject("Player Data").AddComponent<AnalyticsComponent>();
  EXPECT_TRUE(push.requests().empty());
  // The skipped work is remembered in this flag, which is what lets the first token start it
  // later.
  EXPECT_TRUE(topics().runNewInstallAfterReceivingToken);

  // A menu takes the token in.
  GameObject& menu = world->CreateObject("menu");
  MenuEventIntake::SavedMessages saved;
  // Both panels are left empty, since taking in a token touches neither of them.
  const Ref<bonusCongrats> noBonusPanel;
  const Ref<GameObject> noMessagePanel;
  MenuEventIntake intake(menu.AddComponent<Component>(), saved, noBonusPanel, noMessagePanel);
  intake.subscribePush();
  push.deliverToken("token-1");
  pump();
  EXPECT_EQ(PlayerData::fcmToken(), "token-1");
  // The record is one text joined by '|' in the order of subscribing, so this comparison also
  // fixes the order. A new player owns and has played nothing, hence the Not_ form of each twin.
  EXPECT_EQ(PlayerPrefsEx::GetString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED),
            "Install_01012026|NeverPlayedGOD|Not_HasCoins|Not_GotRewardFromRewardVideo|Not_PlayedGODLoggedIn|"
            "Not_HasGoodie_wildcard|Not_HasGoodie_bomb|Not_HasGoodie_joker|Not_HasGoodie_danger_bar|"
            "Not_HasGoodie_push_roof|Not_HasGoodie_wildcard_booster|Not_HasGoodie_bomb_booster|"
            "Not_HasGoodie_joker_booster");
  EXPECT_EQ(serviceSide(), recorded());
  EXPECT_EQ(analytics.eventCount("newFCMToken"), 1u);

  // A later change of token only reports it.
  const std::size_t requests = push.requests().size();
  push.deliverToken("token-2");
  pump();
  EXPECT_EQ(push.requests().size(), requests);
  EXPECT_EQ(PlayerData::fcmToken(), "token-2");
  EXPECT_EQ(analytics.eventCount("newFCMToken"), 2u);
}

TEST_F(PushTopicsTest, TheDailyGameKeepsSevenDaysOfNotPlayedInEasternDates) {
  // Sets up NeverPlayedGOD and Not_PlayedGODLoggedIn, so that the game below has something to turn
  // or leave.
  topics().SubscribeNewInstall();
  // Eastern time is five hours behind UTC in winter, so 03:00 on January 1 is still 22:00 on
  // December 31. Working in UTC dates would shift all the expected topics by a day.
  clock.setUtcNow(utc(2026, 1, 1, 3));  // Eastern: 2025-12-31
  topics().subscribeOnButtonPlayGameOfTheDay();
  const auto notPlayed = [](std::initializer_list<const char*> days) {
    std::vector<std::string> out;
    for (const char* d : days) out.push_back(std::string("Not_PlayedGOD_") + d);
    return out;
  };
  // The seven days start the day after the one played: played on December 31, so January 1 to 7.
  // Playing drops a day's reminder because that day is not among them.
  EXPECT_EQ(PlayerData::GetSubscribedToPushTopicsWithPrefix("Not_PlayedGOD_"),
            notPlayed({"01012026", "01022026", "01032026", "01042026", "01052026", "01062026", "01072026"}));
  EXPECT_EQ(PlayerData::GetSubscribedToPushTopicsWithPrefix("LastGODDate_"),
            std::vector<std::string>{"LastGODDate_12312025"});
  EXPECT_TRUE(has("OnButtonPlayGameOfTheDay"));
  EXPECT_FALSE(has("NeverPlayedGOD"));
  EXPECT_TRUE(has("Not_PlayedGODLoggedIn"));

  // A day later, logged in: the seven and the last date move on, the logged-in twin turns.
  GameStateManager::SocialID = "fb-1";
  // Eastern January 1. The window moves by one: 01012026 leaves, 01082026 joins, and the six days
  // between stay.
  clock.setUtcNow(utc(2026, 1, 2, 3));
  topics().subscribeOnButtonPlayGameOfTheDay();
  EXPECT_EQ(PlayerData::GetSubscribedToPushTopicsWithPrefix("Not_PlayedGOD_"),
            notPlayed({"01022026", "01032026", "01042026", "01052026", "01062026", "01072026", "01082026"}));
  EXPECT_EQ(PlayerData::GetSubscribedToPushTopicsWithPrefix("LastGODDate_"),
            std::vector<std::string>{"LastGODDate_01012026"});
  EXPECT_TRUE(has("PlayedGODLoggedIn"));
  EXPECT_FALSE(has("Not_PlayedGODLoggedIn"));
  EXPECT_EQ(serviceSide(), recorded());
}

TEST_F(PushTopicsTest, GoodsCoinsAndRewardedVideosTurnTheirTwins) {
  topics().SubscribeNewInstall();
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> subscribed, unsubscribed;  // empty both: no request at all
  };
  const auto video = [&](DateTime day) {
    // The inner lambda copies day, because it runs long after video() has returned and a reference
    // would dangle.
    return [this, day] {
      clock.setUtcNow(day);
      AnalyticsComponent::HandleRewardBasedVideoRewarded();
      pump();
    };
  };
  // The steps build on each other and must keep their order. Bombs go 0, 3, 1, 3, 0 and coins 0,
  // 25, 35, 0; topics turn only when a count leaves or reaches zero, so the changes in between
  // send nothing.
  const std::vector<Step> steps = {
      {"3 bombs on none", [] { GameInventory::give("bomb", 3); }, {"HasGoodie_bomb"}, {"Not_HasGoodie_bomb"}},
      {"2 bombs used of 3", [] { GameInventory::take("bomb", 2); }, {}, {}},
      {"2 bombs on 1", [] { GameInventory::give("bomb", 2); }, {}, {}},
      {"the last bombs used", [] { GameInventory::take("bomb", 3); }, {"Not_HasGoodie_bomb"}, {"HasGoodie_bomb"}},
      {"25 coins on none", [] { GameInventory::giveCurrency(25); }, {"HasCoins"}, {"Not_HasCoins"}},
      {"10 more coins", [] { GameInventory::giveCurrency(10); }, {}, {}},
      {"every coin spent", [] { GameInventory::giveCurrency(-35); }, {"Not_HasCoins"}, {"HasCoins"}},
      {"a rewarded video on 2026-01-01",
       video(utc(2026, 1, 1, 10)),
       {"GotRewardFromRewardVideo", "GotRewardFromRewardVideoAT_01012026"},
       {"Not_GotRewardFromRewardVideo"}},
      {"another on 2026-01-03",
       video(utc(2026, 1, 3, 10)),
       {"GotRewardFromRewardVideoAT_01032026"},
       {"GotRewardFromRewardVideoAT_01012026"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Cleared before acting, so each step is judged by its own requests.
    push.clearRequests();
    step.act();
    std::vector<std::string> subscribed, unsubscribed;
    // Split by direction, keeping the order within each. How subscribing and unsubscribing
    // interleave is not checked.
    for (const auto& r : push.requests()) (r.subscribe ? subscribed : unsubscribed).push_back(r.topic);
    EXPECT_EQ(subscribed, step.subscribed);
    EXPECT_EQ(unsubscribed, step.unsubscribed);
    for (const auto& t : step.subscribed) EXPECT_TRUE(has(t)) << t;
    for (const auto& t : step.unsubscribed) EXPECT_FALSE(has(t)) << t;
  }
  // One date is kept at a time: the second video replaced January 1 with January 3.
  EXPECT_EQ(PlayerData::GetSubscribedToPushTopicsWithPrefix("GotRewardFromRewardVideoAT_"),
            std::vector<std::string>{"GotRewardFromRewardVideoAT_01032026"});
}

TEST_F(PushTopicsTest, WithPushOffNothingIsAskedOrRecorded) {
  topics().SubscribeNewInstall();
  push.clearRequests();
  const std::string before = PlayerPrefsEx::GetString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED);
  // Writes are counted besides comparing the text, because saving the same record again would
  // leave the text equal and go unnoticed.
  const int writes = memory.writesOf(std::string(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED));
  PlayerData::setFcmActivated(false);
  GameInventory::give("bomb", 3);
  GameInventory::giveCurrency(25);
  AnalyticsComponent::HandleRewardBasedVideoRewarded();
  pump();
  // A new day in both UTC and Eastern dates, so with push on these calls would have topics to
  // change; on the same day their silence would prove less.
  clock.setUtcNow(utc(2026, 1, 5, 3));
  topics().subscribeOnButtonPlayGameOfTheDay();
  topics().SubscribeActivity();
  topics().SubscribeNewInstall();
  EXPECT_TRUE(push.requests().empty());
  EXPECT_EQ(PlayerPrefsEx::GetString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED), before);
  EXPECT_EQ(memory.writesOf(std::string(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED)), writes);
}

}  // namespace
}  // namespace zibbo
