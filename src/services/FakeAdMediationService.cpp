/*
 * Writes each command down as a line of text that tests compare, and does no ad work. Commands and
 * readers may run on different threads, so one mutex guards the call list and the firing thread's
 * id, while the two readiness flags are atomics the test sets directly.
 */
#include "services/FakeAdMediationService.h"

#include <algorithm>

namespace zibbo {

std::vector<std::string> FakeAdMediationService::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::size_t FakeAdMediationService::countOf(std::string_view call) const {
  std::lock_guard lock(mutex_);
  // Whole lines are matched, so "init" does not count "init(...)" entries.
  return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
}

void FakeAdMediationService::clearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void FakeAdMediationService::fromOtherThread(const std::function<void()>& fire) {
  // Capturing fire by reference is sound because join waits for the thread. fire must not throw,
  // as an exception leaving a thread ends the program.
  std::thread thread([this, &fire] {
    {
      // The lock is released before fire runs: a callback that calls back into this object would
      // otherwise block on the same mutex.
      std::lock_guard lock(mutex_);
      firingThread_ = std::this_thread::get_id();
    }
    fire();
  });
  thread.join();
}

std::thread::id FakeAdMediationService::lastFiringThread() const {
  std::lock_guard lock(mutex_);
  return firingThread_;
}

void FakeAdMediationService::setMetaData(std::string_view key, std::string_view value) {
  record("setMetaData(" + std::string(key) + ", " + std::string(value) + ")");
}

void FakeAdMediationService::setConsent(bool consent) {
  record(std::string("setConsent(") + (consent ? "true" : "false") + ")");
}

void FakeAdMediationService::shouldTrackNetworkState(bool track) {
  record(std::string("shouldTrackNetworkState(") + (track ? "true" : "false") + ")");
}

void FakeAdMediationService::init(std::string_view appKey, const std::vector<std::string>& adUnits) {
  std::string units;
  for (const std::string& unit : adUnits) units += (units.empty() ? "" : ", ") + unit;
  record("init(" + std::string(appKey) + "; " + units + ")");
}

void FakeAdMediationService::showInterstitial() {
  // The ad is used up before the call is recorded, so whoever sees the entry finds the flag
  // already cleared, unless the test has set it again.
  interstitialReady = false;
  record("showInterstitial");
}

void FakeAdMediationService::loadBanner(std::string_view size, std::string_view position) {
  record("loadBanner(" + std::string(size) + ", " + std::string(position) + ")");
}

void FakeAdMediationService::record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

}  // namespace zibbo
