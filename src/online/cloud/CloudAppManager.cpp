/*
 * Runs a caller's action once the cloud backend can be used: it asks for the default app first and
 * falls back on an asynchronous dependency check when that throws. The single manager keeps the
 * app handle and the last status.
 */
#include "online/cloud/CloudAppManager.h"

#include <string>

#include "core/Log.h"
#include "core/Services.h"

namespace zibbo {

namespace {

std::unique_ptr<CloudAppManager>& slot() {
  static std::unique_ptr<CloudAppManager> manager;
  return manager;
}

ResetHooks::Registrar resetCloudAppManager("CloudAppManager", [] { slot().reset(); });

}  // namespace

CloudAppManager& CloudAppManager::instance() {
  auto& s = slot();
  if (!s) s.reset(new CloudAppManager());
  return *s;
}

void CloudAppManager::InitializeCloudAsyncWorkaround(const std::function<void()>& action) {
  CloudAppManager& self = instance();
  CloudApp* cloud = Services::find<CloudApp>();
  if (!cloud) {
    if (action) action();
    return;
  }
  try {
    self.app_ = cloud->defaultApp();
    self.dependencyStatus_ = CloudDependencyStatus::Available;
    // The action runs inside the try, so a CloudInitError of its own also leads to the check, and
    // the action may then run a second time.
    if (action) action();
  } catch (const CloudInitError& e) {
    log::info(std::string("cloud: the backend cannot start yet (") + e.what() + "); checking its dependencies");
    std::weak_ptr<int> alive = self.alive_;
    cloud->checkAndFixDependenciesAsync([alive, action](CloudDependencyStatus status) {
      // Must come before instance(), which would make a new manager after a reset.
      if (!alive.lock()) return;
      instance().dependencyStatus_ = status;
      if (status == CloudDependencyStatus::Available) {
        if (action) action();
      } else {
        log::warning("cloud: the backend is unavailable (" + std::string(cloudDependencyStatusName(status)) +
                     "); its services stay off for this run");
      }
    });
  }
}

}  // namespace zibbo
