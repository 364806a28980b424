/*
 * Posts the answer to the queue instead of calling back directly; an empty callback posts nothing.
 */
#include "services/LocalCloudApp.h"

#include <utility>

#include "core/MainThreadQueue.h"

namespace zibbo {

void LocalCloudApp::checkAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) {
  if (!done) return;
  queue_.post([done = std::move(done)] { done(CloudDependencyStatus::Available); });
}

}  // namespace zibbo
