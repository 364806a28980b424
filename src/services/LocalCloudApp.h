#pragma once
// The desktop backend is local, so it always starts and its dependencies are always there.
#include "services/CloudApp.h"

namespace zibbo {

class MainThreadQueue;

class LocalCloudApp final : public CloudApp {
 public:
  explicit LocalCloudApp(MainThreadQueue& queue) : queue_(queue) {}

  CloudAppHandle defaultApp() override { return CloudAppHandle{std::string(kDefaultAppName)}; }
  void checkAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) override;

 private:
  MainThreadQueue& queue_;
};

}  // namespace zibbo
