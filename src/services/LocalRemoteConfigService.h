#pragma once
// The desktop's remote configuration: values from a JSON file of the data folder, or from an
// http(s) URL that settings.json names, fetched on a worker thread, cached in the data folder
// (so the last activated values serve the next run offline) and activated on success. Like a
// cloud backend it limits how often it fetches and reports throttling.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "services/HttpClient.h"
#include "services/RemoteConfigService.h"
#include "services/RemoteConfigValues.h"

namespace zibbo {

class Settings;

class LocalRemoteConfigService final : public RemoteConfigService {
 public:
  static constexpr std::string_view kDefaultFileName = "remote_config.json";
  static constexpr std::string_view kCacheFileName = "remote_config_cache.json";

  struct Options {
    std::filesystem::path dataFolder;
    // A file (relative to the data folder, or absolute) or an http(s) URL; empty: kDefaultFileName.
    std::string source;
    // The values the studio publishes with this build: what a fetch brings when no source is
    // named and the data folder holds no kDefaultFileName.
    std::string published;
    double requestTimeoutSeconds = 10.0;
    std::size_t maxBytes = 1u << 20;
    // At most this many fetches in any window; more fail as throttled until the oldest ages out.
    int maxFetchesPerWindow = 5;
    double throttleWindowSeconds = 3600.0;
    // How long a server's "too many requests" answer throttles.
    double serverThrottleSeconds = 900.0;
  };

  // Options from settings.json's "remoteConfigSource".
  static Options optionsFromSettings(const Settings& settings, const std::filesystem::path& dataFolder);

  // `http` may be null when the source is a file; `clock` must outlive the service.
  LocalRemoteConfigService(Options options, HttpClient* http, const Clock& clock);
  // Cancels a download in flight and waits for the worker; callbacks not yet run are dropped.
  ~LocalRemoteConfigService() override;
  LocalRemoteConfigService(const LocalRemoteConfigService&) = delete;
  LocalRemoteConfigService& operator=(const LocalRemoteConfigService&) = delete;

  // The defaults apply at once; `done` runs on the worker after the jobs before it.
  void SetDefaultsAsync(RemoteConfigDefaults defaults, std::function<void()> done) override;
  void FetchAndActivateAsync(std::function<void(bool activated)> done) override;
  std::int64_t GetLong(std::string_view key) const override { return values_.getLong(key); }
  bool GetBool(std::string_view key) const override { return values_.getBool(key); }
  std::string GetString(std::string_view key) const override { return values_.getString(key); }
  std::optional<RemoteConfigInfo> Info() const override;

  // Waits until every job handed over so far has run (tests, quit).
  void waitIdle();
  bool sourceIsUrl() const;

 private:
  using Job = std::function<void()>;
  void post(Job job);
  void workerLoop();
  bool fetch();
  // The source's text, or nothing with the failure recorded.
  std::optional<std::string> download(RemoteConfigFailureReason& reason, DateTime& throttleEnd);
  void loadCache();
  void writeCache(const RemoteConfigValues::Texts& values);
  std::filesystem::path inDataFolder(const std::string& name) const;

  const Options options_;
  HttpClient* http_;
  const Clock& clock_;
  RemoteConfigValues values_;

  mutable std::mutex infoMutex_;
  RemoteConfigInfo info_;
  std::deque<DateTime> recentFetches_;  // worker thread only
  DateTime serverThrottleUntil_;        // worker thread only

  std::mutex jobsMutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool running_ = false;
  bool stop_ = false;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace zibbo
