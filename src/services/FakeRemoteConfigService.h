#pragma once
// RemoteConfigService for tests: scripted active values, failing reads, and fetches that end
// at once or when the test releases them, with the last-fetch information the test chooses.
// Everything runs on the calling thread.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/RemoteConfigService.h"
#include "services/RemoteConfigValues.h"

namespace zibbo {

class FakeRemoteConfigService final : public RemoteConfigService {
 public:
  // What every following fetch ends with; by default a success that activates nothing new.
  static RemoteConfigInfo success() {
    RemoteConfigInfo info;
    info.lastFetchStatus = RemoteConfigFetchStatus::Success;
    return info;
  }
  static RemoteConfigInfo failure(RemoteConfigFailureReason reason, DateTime throttledEnd = {}) {
    RemoteConfigInfo info;
    info.lastFetchStatus = RemoteConfigFetchStatus::Failure;
    info.lastFetchFailureReason = reason;
    info.throttledEndTime = throttledEnd;
    return info;
  }

  struct FetchScript {
    std::optional<RemoteConfigInfo> info = success();
    // Replaces the active values when set.
    std::optional<RemoteConfigValues::Texts> activate;
  };

  void setActiveValue(std::string key, std::string text);
  void clearActiveValues();
  // Reads of the key raise RemoteConfigError with this message.
  void failReads(std::string key, std::string message);
  void scriptFetches(FetchScript script);
  // While held, fetches wait for completeHeldFetches().
  void holdFetches(bool hold) { hold_ = hold; }
  std::size_t completeHeldFetches();

  const RemoteConfigDefaults& registeredDefaults() const { return defaults_; }
  int setDefaultsCalls() const { return setDefaultsCalls_; }
  int fetchCalls() const { return fetchCalls_; }

  void SetDefaultsAsync(RemoteConfigDefaults defaults, std::function<void()> done) override;
  void FetchAndActivateAsync(std::function<void(bool activated)> done) override;
  std::int64_t GetLong(std::string_view key) const override;
  bool GetBool(std::string_view key) const override;
  std::string GetString(std::string_view key) const override;
  std::optional<RemoteConfigInfo> Info() const override { return info_; }

 private:
  void finish(const std::function<void(bool)>& done);
  void throwIfFailing(std::string_view key) const;

  RemoteConfigValues values_;
  RemoteConfigValues::Texts active_;
  RemoteConfigDefaults defaults_;
  std::map<std::string, std::string, std::less<>> failing_;
  FetchScript script_;
  std::optional<RemoteConfigInfo> info_;
  bool hold_ = false;
  std::vector<std::function<void(bool)>> held_;
  int setDefaultsCalls_ = 0;
  int fetchCalls_ = 0;
};

}  // namespace zibbo
