/*
 * Serves config values from defaults and active values, and plays fetches from a script. The
 * test's edits go to active_, and each is followed by values_.setActive(), since the getters read
 * values_. A fetch either waits in held_ or runs through finish(), which calls its callback
 * directly, before returning. There is no locking here.
 */
#include "services/FakeRemoteConfigService.h"

namespace zibbo {

void FakeRemoteConfigService::setActiveValue(std::string key, std::string text) {
  active_[std::move(key)] = std::move(text);
  values_.setActive(active_);
}

void FakeRemoteConfigService::clearActiveValues() {
  active_.clear();
  values_.setActive(active_);
}

void FakeRemoteConfigService::failReads(std::string key, std::string message) {
  failing_[std::move(key)] = std::move(message);
}

void FakeRemoteConfigService::scriptFetches(FetchScript script) { script_ = std::move(script); }

void FakeRemoteConfigService::SetDefaultsAsync(RemoteConfigDefaults defaults, std::function<void()> done) {
  ++setDefaultsCalls_;
  defaults_ = defaults;
  values_.setDefaults(std::move(defaults));
  if (done) done();
}

void FakeRemoteConfigService::FetchAndActivateAsync(std::function<void(bool activated)> done) {
  ++fetchCalls_;
  if (hold_) {
    held_.push_back(std::move(done));
    return;
  }
  finish(done);
}

std::size_t FakeRemoteConfigService::completeHeldFetches() {
  // Emptied before the callbacks run, so a fetch started by one of them and held again waits for
  // the next call.
  auto held = std::move(held_);
  held_.clear();
  for (auto& done : held) finish(done);
  return held.size();
}

// The script is not used up: it answers each fetch until replaced. The fetch info is updated even
// when nothing is activated.
void FakeRemoteConfigService::finish(const std::function<void(bool)>& done) {
  info_ = script_.info;
  const bool activated = info_ && info_->lastFetchStatus == RemoteConfigFetchStatus::Success && script_.activate;
  if (activated) {
    // Replaces the whole set, so keys from setActiveValue() that the script lacks are lost.
    active_ = *script_.activate;
    values_.setActive(active_);
  }
  if (done) done(activated);
}

// Getters call this first, so a failing key throws even if it has a value.
void FakeRemoteConfigService::throwIfFailing(std::string_view key) const {
  if (auto it = failing_.find(key); it != failing_.end()) throw RemoteConfigError(it->second);
}

std::int64_t FakeRemoteConfigService::GetLong(std::string_view key) const {
  throwIfFailing(key);
  return values_.getLong(key);
}

bool FakeRemoteConfigService::GetBool(std::string_view key) const {
  throwIfFailing(key);
  return values_.getBool(key);
}

std::string FakeRemoteConfigService::GetString(std::string_view key) const {
  throwIfFailing(key);
  return values_.getString(key);
}

}  // namespace zibbo
