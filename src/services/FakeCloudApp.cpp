/*
 * Answers start-up and dependency checks from a script the test sets up beforehand. A check is
 * either parked in held_ or passed to answer(), which pairs it with the next scripted status and
 * posts the callback to the queue. One mutex guards the script, the held checks and the counters.
 */
#include "services/FakeCloudApp.h"

#include <utility>

#include "core/MainThreadQueue.h"

namespace zibbo {

void FakeCloudApp::setInitError(std::optional<std::string> message) {
  std::lock_guard lock(mutex_);
  initError_ = std::move(message);
}

void FakeCloudApp::pushDependencyResult(CloudDependencyStatus status) {
  std::lock_guard lock(mutex_);
  results_.push_back(status);
}

// Switching the hold off does not answer checks already held; those still need
// releaseDependencyCheck().
void FakeCloudApp::setHoldDependencyChecks(bool hold) {
  std::lock_guard lock(mutex_);
  hold_ = hold;
}

bool FakeCloudApp::releaseDependencyCheck() {
  std::lock_guard lock(mutex_);
  if (held_.empty()) return false;
  Done done = std::move(held_.front());
  held_.pop_front();
  answer(std::move(done));
  return true;
}

CloudAppHandle FakeCloudApp::defaultApp() {
  std::lock_guard lock(mutex_);
  // Counted before the throw, so failed attempts are included.
  ++defaultAppCalls_;
  if (initError_) throw CloudInitError(*initError_);
  return CloudAppHandle{std::string(kDefaultAppName)};
}

void FakeCloudApp::checkAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) {
  std::lock_guard lock(mutex_);
  ++dependencyCheckCalls_;
  if (hold_)
    held_.push_back(std::move(done));
  else
    answer(std::move(done));
}

// The status is chosen here, at answer time, so a result pushed while a check is held still
// applies to it. An empty callback uses up a result too.
void FakeCloudApp::answer(Done done) {
  CloudDependencyStatus status = CloudDependencyStatus::Available;
  if (!results_.empty()) {
    status = results_.front();
    results_.pop_front();
  }
  if (done) queue_.post([done = std::move(done), status] { done(status); });
}

std::size_t FakeCloudApp::defaultAppCalls() const {
  std::lock_guard lock(mutex_);
  return defaultAppCalls_;
}

std::size_t FakeCloudApp::dependencyCheckCalls() const {
  std::lock_guard lock(mutex_);
  return dependencyCheckCalls_;
}

std::size_t FakeCloudApp::heldDependencyChecks() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

}  // namespace zibbo
