#pragma once
// CloudApp for tests: a scripted start-up failure and scripted dependency-check results. Results
// are posted to the action queue; held checks wait until the test releases them.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "services/CloudApp.h"

namespace zibbo {

class MainThreadQueue;

class FakeCloudApp final : public CloudApp {
 public:
  explicit FakeCloudApp(MainThreadQueue& queue) : queue_(queue) {}

  // While set, defaultApp() raises CloudInitError with this message.
  void setInitError(std::optional<std::string> message);
  // The results of the next checks, in order; Available once they are used up.
  void pushDependencyResult(CloudDependencyStatus status);
  // While holding, checks wait for releaseDependencyCheck(), which answers the oldest one.
  void setHoldDependencyChecks(bool hold);
  bool releaseDependencyCheck();

  CloudAppHandle defaultApp() override;
  void checkAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) override;

  std::size_t defaultAppCalls() const;
  std::size_t dependencyCheckCalls() const;
  std::size_t heldDependencyChecks() const;

 private:
  using Done = std::function<void(CloudDependencyStatus)>;
  void answer(Done done);  // mutex_ held

  MainThreadQueue& queue_;
  mutable std::mutex mutex_;
  std::optional<std::string> initError_;
  std::deque<CloudDependencyStatus> results_;
  bool hold_ = false;
  std::deque<Done> held_;
  std::size_t defaultAppCalls_ = 0;
  std::size_t dependencyCheckCalls_ = 0;
};

}  // namespace zibbo
