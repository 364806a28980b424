#pragma once
// Keeps the device's push-topic subscriptions in line with the player's state. Only the
// operations that analytics calls are here so far, and they change nothing yet: the messaging
// service and the topic rules come with push messaging.
#include <string_view>

namespace zibbo {

class PushTopicManager {
 public:
  // Made on first use, kept for the run.
  static PushTopicManager& instance();

  void SubscribeNewInstall();
  void SubscribeActivity();
  void SubscribeHasGoodie(std::string_view name);
  void SubscribeNotHasGoodie(std::string_view name);
  void SubscribeHasCoins();
  void SubscribeHasZeroCoins();
  void ReceivedRewardFromRewardBasedVideoCallMainThread();

 private:
  PushTopicManager() = default;
};

}  // namespace zibbo
