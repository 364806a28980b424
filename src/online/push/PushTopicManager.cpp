/*
 * Keeps the device's push topics in step with what the player does: installing, being active,
 * playing, logging in, holding goodies or coins, and earning a video reward. An operation works
 * out topic names, often a prefix plus a date or number, and passes them to the primitives, which
 * send the request to the messaging service and update the record in PlayerData. That record lets
 * later calls skip topics already held and find dated ones by prefix. Activity and install topics
 * need a messaging token first.
 */
#include "online/push/PushTopicManager.h"

#include <memory>
#include <string>
#include <utility>

#include "core/Clock.h"
#include "core/DateIds.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "online/AnalyticsComponent.h"
#include "online/scores/GameStateManager.h"
#include "profile/PlayerData.h"
#include "services/Messaging.h"

namespace zibbo {

namespace {

std::unique_ptr<PushTopicManager>& slot() {
  static std::unique_ptr<PushTopicManager> manager;
  return manager;
}

// Destroys the manager, so the next instance() call builds a new one.
const ResetHooks::Registrar reset("PushTopicManager", [] { slot().reset(); });

const Clock& clock() { return Services::get<Clock>(); }

// The three overloads join prefix and suffix with nothing between them, so a prefix must already
// hold any separator it needs.
std::string topic(std::string_view prefix, DateTime date) {
  return std::string(prefix) + DateIds::getDateAsTopicString(date);
}
std::string topic(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }
std::string topic(std::string_view prefix, std::string_view name) { return std::string(prefix) + std::string(name); }

// An unset id and an empty one both count as logged out.
bool loggedInWithSocial() { return GameStateManager::SocialID && !GameStateManager::SocialID->empty(); }

// The service the requests go to; none leaves the topics as they are.
Messaging* messaging() {
  Messaging* service = Services::find<Messaging>();
  if (!service) log::debug("push topics: no messaging service; the topics stay as they are");
  return service;
}

}  // namespace

PushTopicManager& PushTopicManager::instance() {
  if (!slot()) slot().reset(new PushTopicManager());
  return *slot();
}

// Primitives --------------------------------------------------------------------------------------

void PushTopicManager::subscribeToTopic(std::string_view name) {
  // With messaging off or no service, both request and record are skipped, so the record never
  // gains a topic that was not asked for. The record changes right after the request, without
  // waiting for its result.
  if (!PlayerData::FcmActivated()) return;
  Messaging* service = messaging();
  if (!service) return;
  service->SubscribeAsync(name);
  PlayerData::AddSubscribedToPushTopic(name);
}

void PushTopicManager::unSubscribeFromTopic(std::string_view name) {
  if (!PlayerData::FcmActivated()) return;
  Messaging* service = messaging();
  if (!service) return;
  service->UnsubscribeAsync(name);
  PlayerData::RemoveSubscribedToPushTopic(name);
}

// Decides from the saved record alone; the messaging service is not asked.
void PushTopicManager::subscribeToTopicIfNotSubscribed(std::string_view name) {
  if (!PlayerData::IsSubscribedToPushTopic(name)) subscribeToTopic(name);
}

void PushTopicManager::unSubscribeFromTopicIfSubscribed(std::string_view name) {
  if (PlayerData::IsSubscribedToPushTopic(name)) unSubscribeFromTopic(name);
}

void PushTopicManager::unSubscribeFromTopicWithPrefix(std::string_view prefix) {
  for (const std::string& name : PlayerData::GetSubscribedToPushTopicsWithPrefix(prefix)) unSubscribeFromTopic(name);
}

// Operations --------------------------------------------------------------------------------------

void PushTopicManager::receivedFCMToken(std::string_view token) {
  if (token.empty()) {
    // Storing it would lose the token the device has.
    log::warning("push topics: an empty messaging token is ignored");
    return;
  }
  // Read before the new token is saved, because both the analytics report and the first-token
  // check below need the previous value.
  const std::string old = PlayerData::fcmToken();
  AnalyticsComponent::OnFCMTokenReceived(old, token);
  PlayerData::setFcmToken(token);
  // Runs the install topics that were put off for lack of a token. The token has to be saved by
  // now, or SubscribeNewInstall would find none and put them off again.
  if (old.empty() && runNewInstallAfterReceivingToken) {
    runNewInstallAfterReceivingToken = false;
    SubscribeNewInstall();
  }
}

void PushTopicManager::SubscribeNewInstall() {
  // Without a token the work is only marked as pending; receivedFCMToken picks it up when the
  // first token arrives.
  if (PlayerData::fcmToken().empty()) {
    runNewInstallAfterReceivingToken = true;
    return;
  }
  subscribeToTopic(topic(TOPIC_INSTALL, clock().utcNow()));
  subscribeToTopic(TOPIC_NEVER_PLAYED_GOD);
  subscribeToTopicIfNotSubscribed(TOPIC_NOT_HAS_COINS);
  subscribeToTopicIfNotSubscribed(TOPIC_NOT_GOT_REWARD_FROM_VIDEO);
  subscribeToTopicIfNotSubscribed(TOPIC_NOT_PLAYED_GOD_LOGGED_IN);
  for (std::string_view goodie : GOODIE_NAMES) SubscribeNotHasGoodie(goodie);
}

void PushTopicManager::subscribeOnButtonPlayGameOfTheDay() {
  // The day is counted in Eastern Time here, while the install, activity and video topics use UTC.
  const DateTime today = DateIds::getTodaysEasternTimeDate(clock()).date();
  // Only a date before the last one stops here; another press on the same day goes through.
  if (today < lastSubscribeOnButtonPlayGameOfTheDayDate) return;
  lastSubscribeOnButtonPlayGameOfTheDayDate = today;
  subscribeToTopicIfNotSubscribed(TOPIC_ON_BUTTON_PLAY_GOD);
  unSubscribeFromTopicIfSubscribed(TOPIC_NEVER_PLAYED_GOD);
  // The old dated topics go first, since clearing the prefix after the loop would also remove the
  // new ones. A play on the 10th leaves topics for the 11th to the 17th; a play on the 11th moves
  // them to the 12th to the 18th. A day's topic thus holds players who last played one to seven
  // days before it.
  unSubscribeFromTopicWithPrefix(TOPIC_NOT_PLAYED_GOD);
  for (int i = 1; i <= 7; ++i) subscribeToTopicIfNotSubscribed(topic(TOPIC_NOT_PLAYED_GOD, today.addDays(i)));
  unSubscribeFromTopicWithPrefix(TOPIC_LAST_GOD_DATE);
  subscribeToTopic(topic(TOPIC_LAST_GOD_DATE, today));
  if (loggedInWithSocial()) {
    subscribeToTopicIfNotSubscribed(TOPIC_PLAYED_GOD_LOGGED_IN);
    unSubscribeFromTopicIfSubscribed(TOPIC_NOT_PLAYED_GOD_LOGGED_IN);
  }
}

void PushTopicManager::SubscribeActivity() {
  const DateTime today = clock().utcNow().date();
  // Runs at most once per UTC day. A call without a token returns before the date is stored, so a
  // later call that day can still do the work.
  if (PlayerData::fcmToken().empty() || today <= lastSubscribeActivityDate) return;
  lastSubscribeActivityDate = today;
  unSubscribeFromTopicWithPrefix(TOPIC_LAST_ACTIVE);
  subscribeToTopic(topic(TOPIC_LAST_ACTIVE, today));
  // The minimum date stands for an unknown install date; the day topics are then left alone, but
  // the login topics below are still updated.
  if (!PlayerData::installDate.isMin()) {
    // An install date after today (a clock set back, a migrated profile) counts as the
    // install day, so that no topic carries a negative day.
    const int days = static_cast<int>((today - PlayerData::installDate.date()).days());
    subscribeActivityDays(days < 0 ? 0 : days);
  }
  subscribeToLoggedInWithSocial(loggedInWithSocial());
}

// `d` counts whole days since the install, from 0, while the topic names count from 1. With d = 3
// the player is on day 4: the day 4 topic is added and those of days 1 to 3 are dropped.
void PushTopicManager::subscribeActivityDays(int d) {
  if (d < 7) {
    subscribeToTopicIfNotSubscribed(TOPIC_ACTIVE_ON_DAY_1_TO_7);
    if (d != 0) subscribeToTopicIfNotSubscribed(TOPIC_ACTIVE_ON_DAY_2_TO_7);
    subscribeToTopicIfNotSubscribed(topic(TOPIC_ACTIVE_ON_DAY, d + 1));
    for (int n = 1; n <= d; ++n) unSubscribeFromTopicIfSubscribed(topic(TOPIC_ACTIVE_ON_DAY, n));
    return;
  }
  // From d = 7 on, all first-week topics go, including ones left from days on which the app was
  // not opened.
  for (int n = 1; n <= 7; ++n) unSubscribeFromTopicIfSubscribed(topic(TOPIC_ACTIVE_ON_DAY, n));
  unSubscribeFromTopicIfSubscribed(TOPIC_ACTIVE_ON_DAY_2_TO_7);
  unSubscribeFromTopicIfSubscribed(TOPIC_ACTIVE_ON_DAY_1_TO_7);
  subscribeToTopicIfNotSubscribed(TOPIC_ACTIVE_AFTER_DAY_7);
  // Each later bucket replaces the one before it.
  constexpr std::array<std::pair<int, std::string_view>, 3> buckets = {{
      {14, TOPIC_ACTIVE_ON_DAY_8_TO_14},
      {21, TOPIC_ACTIVE_ON_DAY_15_TO_21},
      {28, TOPIC_ACTIVE_ON_DAY_22_TO_28},
  }};
  // Each limit is the first `d` past its bucket. With d = 20 the 8 to 14 bucket is dropped, then
  // 20 < 21 selects 15 to 21 and returns; with d = 28 no bucket fits and the loop runs out.
  for (const auto& [below, bucket] : buckets) {
    if (d < below) {
      subscribeToTopicIfNotSubscribed(bucket);
      return;
    }
    unSubscribeFromTopicIfSubscribed(bucket);
  }
  subscribeToTopicIfNotSubscribed(TOPIC_ACTIVE_AFTER_DAY_28);
}

// Swaps the two login topics, so that a change of login state also removes the opposite one.
void PushTopicManager::subscribeToLoggedInWithSocial(bool loggedIn) {
  const std::string_view on = loggedIn ? TOPIC_LOGGED_IN_WITH_SOCIAL : TOPIC_NOT_LOGGED_IN_WITH_SOCIAL;
  const std::string_view off = loggedIn ? TOPIC_NOT_LOGGED_IN_WITH_SOCIAL : TOPIC_LOGGED_IN_WITH_SOCIAL;
  subscribeToTopicIfNotSubscribed(on);
  unSubscribeFromTopicIfSubscribed(off);
}

void PushTopicManager::SubscribeHasGoodie(std::string_view name) {
  subscribeToTopicIfNotSubscribed(topic(TOPIC_HAS_GOODIE, name));
  unSubscribeFromTopicIfSubscribed(topic(TOPIC_NOT_HAS_GOODIE, name));
}

void PushTopicManager::SubscribeNotHasGoodie(std::string_view name) {
  subscribeToTopicIfNotSubscribed(topic(TOPIC_NOT_HAS_GOODIE, name));
  unSubscribeFromTopicIfSubscribed(topic(TOPIC_HAS_GOODIE, name));
}

void PushTopicManager::SubscribeHasCoins() {
  subscribeToTopicIfNotSubscribed(TOPIC_HAS_COINS);
  unSubscribeFromTopicIfSubscribed(TOPIC_NOT_HAS_COINS);
}

void PushTopicManager::SubscribeHasZeroCoins() {
  subscribeToTopicIfNotSubscribed(TOPIC_NOT_HAS_COINS);
  unSubscribeFromTopicIfSubscribed(TOPIC_HAS_COINS);
}

void PushTopicManager::ReceivedRewardFromRewardBasedVideoCallMainThread() {
  auto* queue = Services::find<MainThreadQueue>();
  if (!queue) {
    log::error("push topics: no main-thread queue; the rewarded-video topics stay as they are");
    return;
  }
  // The task captures nothing and looks the manager up when it runs, so it holds no pointer to one
  // destroyed in the meantime.
  queue->post([] { PushTopicManager::instance().ReceivedRewardFromRewardBasedVideo(); });
}

void PushTopicManager::ReceivedRewardFromRewardBasedVideo() {
  subscribeToTopicIfNotSubscribed(TOPIC_GOT_REWARD_FROM_VIDEO);
  unSubscribeFromTopicIfSubscribed(TOPIC_NOT_GOT_REWARD_FROM_VIDEO);
  // Clears earlier reward dates before adding today's, so one dated topic remains, that of the
  // latest reward.
  unSubscribeFromTopicWithPrefix(TOPIC_GOT_REWARD_FROM_VIDEO_AT);
  subscribeToTopicIfNotSubscribed(topic(TOPIC_GOT_REWARD_FROM_VIDEO_AT, clock().utcNow()));
}

}  // namespace zibbo
