#pragma once
// A device with push messaging faked: the cloud world on 2026-01-01 00:00 UTC, a new player
// installed then, a scripted messaging service that records every topic request, and a
// stored messaging token unless a test clears it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "online/CloudWorld.h"
#include "online/push/PushTopicManager.h"
#include "profile/PlayerData.h"
#include "services/FakeMessaging.h"

namespace zibbo::test {

class PushWorld : public CloudWorld {
 protected:
  static DateTime installDay() { return DateTime::fromParts(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc); }

  explicit PushWorld(bool storedToken = true) : push(queue) {
    Services::provide<Messaging>(&push);
    clock.setUtcNow(installDay());
    PlayerData::PrepareDataStore(true);
    if (storedToken) PlayerData::setFcmToken("stored-token");
  }

  ~PushWorld() override {
    ResetHooks::resetAll();
    queue.clear();
    Services::provide<Messaging>(nullptr);
  }

  static PushTopicManager& topics() { return PushTopicManager::instance(); }

  // The topics the profile records as subscribed, sorted.
  static std::set<std::string> recorded() {
    const auto all = PlayerData::GetSubscribedToPushTopicsWithPrefix("");
    return {all.begin(), all.end()};
  }
  std::set<std::string> serviceSide() const {
    const auto all = push.subscribedTopics();
    return {all.begin(), all.end()};
  }
  static bool has(const std::string& topic) { return PlayerData::IsSubscribedToPushTopic(topic); }

  FakeMessaging push;
};

}  // namespace zibbo::test
