#pragma once
// Keeps the device's push-topic subscriptions in line with the player's state: the install
// day, the active days since, the daily game, the social login, the goodies and coins held
// and rewarded videos. Every change goes to the messaging service, whose requests are sent
// without waiting (a failed one is not retried), and is mirrored in the profile's topic set,
// so the manager tells what is subscribed without asking. Nothing changes while push is off.
#include <array>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace zibbo {

class PushTopicManager {
 public:
  // Topic names and prefixes; dates in them are written MMddyyyy.
  static constexpr std::string_view TOPIC_INSTALL = "Install_";
  static constexpr std::string_view TOPIC_NEVER_PLAYED_GOD = "NeverPlayedGOD";
  static constexpr std::string_view TOPIC_ON_BUTTON_PLAY_GOD = "OnButtonPlayGameOfTheDay";
  static constexpr std::string_view TOPIC_NOT_PLAYED_GOD = "Not_PlayedGOD_";
  static constexpr std::string_view TOPIC_LAST_GOD_DATE = "LastGODDate_";
  static constexpr std::string_view TOPIC_PLAYED_GOD_LOGGED_IN = "PlayedGODLoggedIn";
  static constexpr std::string_view TOPIC_NOT_PLAYED_GOD_LOGGED_IN = "Not_PlayedGODLoggedIn";
  static constexpr std::string_view TOPIC_LAST_ACTIVE = "LastActive_";
  static constexpr std::string_view TOPIC_ACTIVE_ON_DAY = "ActiveOnDay";
  static constexpr std::string_view TOPIC_ACTIVE_ON_DAY_1_TO_7 = "ActiveOnDay1To7";
  static constexpr std::string_view TOPIC_ACTIVE_ON_DAY_2_TO_7 = "ActiveOnDay2To7";
  static constexpr std::string_view TOPIC_ACTIVE_ON_DAY_8_TO_14 = "ActiveOnDay8To14";
  static constexpr std::string_view TOPIC_ACTIVE_ON_DAY_15_TO_21 = "ActiveOnDay15To21";
  static constexpr std::string_view TOPIC_ACTIVE_ON_DAY_22_TO_28 = "ActiveOnDay22To28";
  static constexpr std::string_view TOPIC_ACTIVE_AFTER_DAY_7 = "ActiveAfterDay7";
  static constexpr std::string_view TOPIC_ACTIVE_AFTER_DAY_28 = "ActiveAfterDay28";
  static constexpr std::string_view TOPIC_LOGGED_IN_WITH_SOCIAL = "LoggedInWithSocial";
  static constexpr std::string_view TOPIC_NOT_LOGGED_IN_WITH_SOCIAL = "Not_LoggedInWithSocial";
  static constexpr std::string_view TOPIC_HAS_GOODIE = "HasGoodie_";
  static constexpr std::string_view TOPIC_NOT_HAS_GOODIE = "Not_HasGoodie_";
  static constexpr std::string_view TOPIC_HAS_COINS = "HasCoins";
  static constexpr std::string_view TOPIC_NOT_HAS_COINS = "Not_HasCoins";
  static constexpr std::string_view TOPIC_GOT_REWARD_FROM_VIDEO = "GotRewardFromRewardVideo";
  static constexpr std::string_view TOPIC_NOT_GOT_REWARD_FROM_VIDEO = "Not_GotRewardFromRewardVideo";
  static constexpr std::string_view TOPIC_GOT_REWARD_FROM_VIDEO_AT = "GotRewardFromRewardVideoAT_";
  // The goodies' storage names, in the order a new install subscribes them.
  static constexpr std::array<std::string_view, 8> GOODIE_NAMES = {
      "wildcard", "bomb", "joker", "danger_bar", "push_roof", "wildcard_booster", "bomb_booster", "joker_booster"};

  // Made on first use, kept for the run.
  static PushTopicManager& instance();

  // A messaging token: reported, stored, and the first one runs a new install that waited.
  void receivedFCMToken(std::string_view token);
  void SubscribeNewInstall();
  void subscribeOnButtonPlayGameOfTheDay();
  // At most once per UTC day in a run, and only with a token.
  void SubscribeActivity();
  void subscribeToLoggedInWithSocial(bool loggedIn);
  void SubscribeHasGoodie(std::string_view name);
  void SubscribeNotHasGoodie(std::string_view name);
  void SubscribeHasCoins();
  void SubscribeHasZeroCoins();
  // Runs ReceivedRewardFromRewardBasedVideo in a later frame, from the action queue.
  void ReceivedRewardFromRewardBasedVideoCallMainThread();
  void ReceivedRewardFromRewardBasedVideo();

  // The primitives; each does nothing while push is off.
  void subscribeToTopic(std::string_view topic);
  void unSubscribeFromTopic(std::string_view topic);
  void subscribeToTopicIfNotSubscribed(std::string_view topic);
  void unSubscribeFromTopicIfSubscribed(std::string_view topic);
  void unSubscribeFromTopicWithPrefix(std::string_view prefix);

  // The UTC date of the last activity refresh and the Eastern date of the last daily-game
  // refresh in this run; the minimum date at first.
  DateTime lastSubscribeActivityDate;
  DateTime lastSubscribeOnButtonPlayGameOfTheDayDate;
  // The new-install subscription waits for the first messaging token.
  bool runNewInstallAfterReceivingToken = false;

  PushTopicManager(const PushTopicManager&) = delete;
  PushTopicManager& operator=(const PushTopicManager&) = delete;

 private:
  PushTopicManager() = default;
  void subscribeActivityDays(int daysSinceInstall);
};

}  // namespace zibbo
