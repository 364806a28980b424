#pragma once
// The cloud backend's start: every cloud service hands its initialisation here, to run as
// soon as the backend is usable — at once when its default app can be had, otherwise after the
// backend's dependency check has reported it available.
#include <functional>
#include <memory>

#include "services/CloudApp.h"

namespace zibbo {

class CloudAppManager {
 public:
  // Made on first use, kept for the run.
  static CloudAppManager& instance();

  // Runs the action now on the calling thread when the backend starts; when it (or the action)
  // fails with the backend's start-up error, checks the dependencies and runs the action once
  // they are available, or never. Each call decides afresh. Without a backend service the
  // action runs at once, as there is nothing to wait for.
  static void InitializeCloudAsyncWorkaround(const std::function<void()>& action);

  const CloudAppHandle& app() const { return app_; }
  CloudDependencyStatus dependencyStatus() const { return dependencyStatus_; }

 private:
  CloudAppManager() = default;

  CloudAppHandle app_;
  CloudDependencyStatus dependencyStatus_ = CloudDependencyStatus::UnavailableOther;
  // Lets a dependency check that ends after a reset see that this manager is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zibbo
