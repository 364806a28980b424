#pragma once
// A device with the cloud backend faked: the profile's world plus scripted analytics, cloud
// start-up, sign-in and realtime database, and fixed device facts. Every result of the fakes
// goes through the main-thread queue, which pump() runs until it is empty.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Services.h"
#include "engine/DeviceInfo.h"
#include "profile/PlayerData.h"
#include "profile/ProfileWorld.h"
#include "services/FakeAnalyticsService.h"
#include "services/FakeCloudApp.h"
#include "services/FakeCloudAuth.h"
#include "services/FakeRealtimeDatabase.h"

namespace zibbo::test {

class CloudWorld : public ProfileWorld {
 protected:
  CloudWorld() : app(queue), auth(queue), db(queue), device(DeviceInfo::headless(clock)) {
    Services::provide<AnalyticsService>(&analytics);
    Services::provide<CloudApp>(&app);
    Services::provide<CloudAuth>(&auth);
    Services::provide<RealtimeDatabase>(&db);
    Services::provide<DeviceInfo>(&device);
  }

  ~CloudWorld() override {
    // The managers hold subscriptions to the fakes: they go first.
    ResetHooks::resetAll();
    queue.clear();
    Services::provide<AnalyticsService>(nullptr);
    Services::provide<CloudApp>(nullptr);
    Services::provide<CloudAuth>(nullptr);
    Services::provide<RealtimeDatabase>(nullptr);
    Services::provide<DeviceInfo>(nullptr);
  }

  // Runs the queue until nothing more is posted.
  void pump() {
    for (int i = 0; i < 100 && queue.pending() > 0; ++i) queue.drain();
    ASSERT_EQ(queue.pending(), 0u) << "the queue never settles";
  }

  // A signed-in player as a later run finds it: the backend reports the user at once, and the
  // profile holds the same id.
  void signedInAs(const std::string& id) {
    auth.setCurrentUser(CloudUser{id, true});
    PlayerData::setCloudAuthUserId(id);
  }

  // The writes to a path, in order.
  std::vector<std::string> setsAt(const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& write : db.sets())
      if (write.path == path) out.push_back(write.json);
    return out;
  }

  FakeAnalyticsService analytics;
  FakeCloudApp app;
  FakeCloudAuth auth;
  FakeRealtimeDatabase db;
  DeviceInfo device;
};

}  // namespace zibbo::test
