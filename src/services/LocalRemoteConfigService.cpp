/*
 * Keeps a set of configuration values up to date from a JSON file or a web address, starting from
 * the set cached by an earlier run. The constructor loads that cache and then starts one worker
 * thread, which runs posted jobs in order. A fetch goes through throttling, download and parsing,
 * and only then replaces the active values and rewrites the cache, so a failure before that leaves
 * the active values alone. The job queue and its flags are guarded by jobsMutex_ and the fetch
 * status by infoMutex_; the throttling state is used only by jobs on the worker.
 */
#include "services/LocalRemoteConfigService.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/Log.h"
#include "core/Settings.h"

namespace zibbo {

namespace {

bool isUrl(std::string_view source) { return source.starts_with("http://") || source.starts_with("https://"); }

// Nothing means the file could not be opened or read; an empty file gives an empty string instead.
std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

// Whole or not at all: a reader never sees half a cache.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& text) {
  // The temporary file sits beside the target, so the rename stays within one file system.
  const auto temp = path.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename, which Windows can refuse for an open
    // file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Flushing brings out late write errors, such as a full disk, while the stream can still be
    // checked.
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace

LocalRemoteConfigService::Options LocalRemoteConfigService::optionsFromSettings(
    const Settings& settings, const std::filesystem::path& dataFolder) {
  Options options;
  options.dataFolder = dataFolder;
  options.source = settings.getString(Settings::kRemoteConfigSource);
  return options;
}

LocalRemoteConfigService::LocalRemoteConfigService(Options options, HttpClient* http, const Clock& clock)
    : options_(std::move(options)), http_(http), clock_(clock) {
  // Loaded before the thread exists, so the cached values are in place before any fetch can
  // replace them.
  loadCache();
  worker_ = std::thread([this] { workerLoop(); });
}

LocalRemoteConfigService::~LocalRemoteConfigService() {
  // Set first, because the join below must wait for a running job and this flag is what a download
  // in progress is given to watch.
  cancel_.store(true);
  {
    std::lock_guard lock(jobsMutex_);
    // Changed under the lock, or the worker could check its condition just before and then sleep
    // through the wake-up. Jobs still waiting are dropped and their callbacks are never called.
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool LocalRemoteConfigService::sourceIsUrl() const { return isUrl(options_.source); }

std::filesystem::path LocalRemoteConfigService::inDataFolder(const std::string& name) const {
  const std::filesystem::path path(name);
  return path.is_absolute() ? path : options_.dataFolder / path;
}

void LocalRemoteConfigService::loadCache() {
  const auto path = inDataFolder(std::string(kCacheFileName));
  std::error_code ec;
  // No cache is normal on a first run, so it is not worth a warning.
  if (!std::filesystem::exists(path, ec)) return;
  const auto text = readFile(path);
  std::string error;
  const auto values = text ? RemoteConfigValues::parseJson(*text, error) : std::nullopt;
  if (!values) {
    log::warning("RemoteConfig: the cached values in " + path.string() + " are unreadable (" +
                 (text ? error : std::string("cannot read the file")) + "); using built-in values");
    return;
  }
  values_.setActive(*values);
}

void LocalRemoteConfigService::writeCache(const RemoteConfigValues::Texts& values) {
  const auto path = inDataFolder(std::string(kCacheFileName));
  if (!writeFileAtomically(path, RemoteConfigValues::toJson(values)))
    log::warning("RemoteConfig: could not write the cache " + path.string());
}

// Worker -------------------------------------------------------------------------------------

void LocalRemoteConfigService::post(Job job) {
  {
    std::lock_guard lock(jobsMutex_);
    // Once stopping, a job is dropped silently and its callback does not run.
    if (stop_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void LocalRemoteConfigService::workerLoop() {
  std::unique_lock lock(jobsMutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) break;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set before the lock is released; otherwise waitIdle could see an empty queue and return
    // while this job is still at work.
    running_ = true;
    // Jobs run unlocked, so a job or its callback may post further jobs.
    lock.unlock();
    // An exception leaving the thread function would end the whole process.
    try {
      job();
    } catch (const std::exception& e) {
      log::error(std::string("RemoteConfig: a background step failed: ") + e.what());
    }
    lock.lock();
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  // Releases anyone in waitIdle when the loop ends because of stop_.
  running_ = false;
  idle_.notify_all();
}

void LocalRemoteConfigService::waitIdle() {
  std::unique_lock lock(jobsMutex_);
  // Must not be called from a job or its callback: running_ stays true until that job returns, so
  // it would wait for itself.
  idle_.wait(lock, [this] { return stop_ || (jobs_.empty() && !running_); });
}

// Operations ---------------------------------------------------------------------------------

void LocalRemoteConfigService::SetDefaultsAsync(RemoteConfigDefaults defaults, std::function<void()> done) {
  // In place at once, so that reads right after see them; only the completion waits its turn.
  values_.setDefaults(std::move(defaults));
  post([done = std::move(done)] {
    if (done) done();
  });
}

void LocalRemoteConfigService::FetchAndActivateAsync(std::function<void(bool activated)> done) {
  post([this, done = std::move(done)] {
    // The callback runs on the worker thread, straight after the fetch, and holds up later jobs
    // until it returns.
    const bool activated = fetch();
    if (done) done(activated);
  });
}

std::optional<RemoteConfigInfo> LocalRemoteConfigService::Info() const {
  std::lock_guard lock(infoMutex_);
  return info_;
}

bool LocalRemoteConfigService::fetch() {
  const DateTime now = clock_.utcNow();
  // Records a failed fetch and returns false for the caller to pass on. Without a throttle end the
  // stored one is reset, while fetchTime keeps the last success.
  auto fail = [this](RemoteConfigFailureReason reason, DateTime throttleEnd = {}) {
    std::lock_guard lock(infoMutex_);
    info_.lastFetchStatus = RemoteConfigFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    info_.throttledEndTime = throttleEnd;
    return false;
  };

  // A sliding window. With 60 seconds, a limit of 2 and fetches at 0, 10 and 30, a call at 65
  // drops the one at 0, still counts two and is refused until 10 + 60 = 70. At 70 the one at 10 is
  // dropped too, since the comparison includes the boundary.
  const DateTime windowStart = now.addSeconds(-options_.throttleWindowSeconds);
  while (!recentFetches_.empty() && recentFetches_.front() <= windowStart) recentFetches_.pop_front();
  if (serverThrottleUntil_ > now) return fail(RemoteConfigFailureReason::Throttled, serverThrottleUntil_);
  // A limit of zero or less turns the local throttle off. Refused calls are not counted, so
  // repeated attempts do not push the end further away.
  if (options_.maxFetchesPerWindow > 0 && static_cast<int>(recentFetches_.size()) >= options_.maxFetchesPerWindow) {
    const DateTime end = recentFetches_.front().addSeconds(options_.throttleWindowSeconds);
    log::info("RemoteConfig: too many fetches, throttled until " + end.toIsoString() + " UTC");
    return fail(RemoteConfigFailureReason::Throttled, end);
  }
  // Counted before the download, so failed fetches use up the limit as well.
  recentFetches_.push_back(now);
  {
    // The lock is released before the download, so Info can answer Pending meanwhile and fail can
    // take the same mutex.
    std::lock_guard lock(infoMutex_);
    info_.lastFetchStatus = RemoteConfigFetchStatus::Pending;
    info_.lastFetchFailureReason = RemoteConfigFailureReason::None;
  }

  RemoteConfigFailureReason reason = RemoteConfigFailureReason::Error;
  DateTime throttleEnd;
  const auto text = download(reason, throttleEnd);
  if (!text) return fail(reason, throttleEnd);
  std::string error;
  auto values = RemoteConfigValues::parseJson(*text, error);
  // Text that does not parse never reaches the active values or the cache.
  if (!values) {
    log::warning("RemoteConfig: the fetched values are " + error + "; keeping the active ones");
    return fail(RemoteConfigFailureReason::Error);
  }
  values_.setActive(*values);
  writeCache(*values);
  std::lock_guard lock(infoMutex_);
  info_.lastFetchStatus = RemoteConfigFetchStatus::Success;
  info_.lastFetchFailureReason = RemoteConfigFailureReason::None;
  // The time is the one taken when the fetch began, not when the download ended.
  info_.fetchTime = now;
  return true;
}

std::optional<std::string> LocalRemoteConfigService::download(RemoteConfigFailureReason& reason,
                                                              DateTime& throttleEnd) {
  reason = RemoteConfigFailureReason::Error;
  if (!sourceIsUrl()) {
    const std::string name = options_.source.empty() ? std::string(kDefaultFileName) : options_.source;
    const auto path = inDataFolder(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      // The published values stand in only when no source was named and the default file is
      // absent. A named file that is missing counts as a failure.
      if (options_.source.empty() && !options_.published.empty()) {
        log::info("RemoteConfig: no " + path.string() + ", taking the values published with this build");
        return options_.published;
      }
      log::info("RemoteConfig: no " + path.string() + ", keeping the active values");
      return std::nullopt;
    }
    auto text = readFile(path);
    if (!text) log::warning("RemoteConfig: cannot read " + path.string());
    return text;
  }
  if (!http_) {
    log::error("RemoteConfig: no web client for " + options_.source);
    return std::nullopt;
  }
  HttpRequest request;
  request.url = options_.source;
  request.timeoutSeconds = options_.requestTimeoutSeconds;
  request.maxBytes = options_.maxBytes;
  // Points at the flag the destructor sets, which lets shutdown cut a request short.
  request.cancel = &cancel_;
  const HttpResponse response = http_->get(request);
  if (response.ok()) return response.text();
  // Status 429 means too many requests. The wait counts from a fresh clock reading, as the request
  // itself took time, and fetch refuses further calls until it is over.
  if (response.failure == HttpFailure::HttpStatus && response.status == 429) {
    reason = RemoteConfigFailureReason::Throttled;
    serverThrottleUntil_ = clock_.utcNow().addSeconds(options_.serverThrottleSeconds);
    throttleEnd = serverThrottleUntil_;
  }
  if (response.failure == HttpFailure::Cancelled) reason = RemoteConfigFailureReason::Other;
  log::warning("RemoteConfig: fetching the remote values failed: " + response.error);
  return std::nullopt;
}

}  // namespace zibbo
