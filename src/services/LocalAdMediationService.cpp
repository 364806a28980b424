/*
 * Adverts are played out as timed steps on one worker thread. The public calls queue steps with
 * after(), and loop() runs them one at a time in due order with the mutex released, so the fields
 * only steps touch need no lock. Steps raise the callbacks on the worker through send(), and hand
 * drawing to the main thread through present(). The close button travels the other way, from the
 * presenter back into after(). Flags that both sides use are atomic.
 */
#include "services/LocalAdMediationService.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "core/Settings.h"

namespace zibbo {

namespace {

// How often the worker looks at the clock; a fake clock only moves with the frames.
constexpr std::chrono::milliseconds kPoll{2};

const AdPlacement kPlacement{"DefaultRewardedVideo", "Reward", 1};

bool isAppKey(std::string_view key) {
  return key.size() == 8 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void logLine(std::string_view text) { log::info("ads: " + std::string(text)); }

}  // namespace

LocalAdMediationService::Options LocalAdMediationService::optionsFromSettings(const Settings& settings, bool headless) {
  Options options;
  options.noFill = settings.getBool(kSettingNoFill, false);
  options.showFails = settings.getBool(kSettingShowFails, false);
  options.closeBeforeReward = settings.getBool(kSettingCloseBeforeReward, false);
  const std::int64_t selfClose =
      settings.getInt(kSettingSelfCloseSeconds, headless ? static_cast<std::int64_t>(kHeadlessSelfCloseSeconds) : 0);
  // The upper limit is one day: 100000 becomes 86400. A result of 0 means that open() queues no
  // self-close at all.
  options.selfCloseSeconds = static_cast<double>(std::clamp<std::int64_t>(selfClose, 0, 24 * 3600));
  return options;
}

LocalAdMediationService::LocalAdMediationService(Options options, const Clock& clock, MainThreadQueue& queue)
    : options_(options), clock_(clock), queue_(queue) {
  // Started in the body, once every member is initialised, because loop() uses the mutex and the
  // step map right away.
  worker_ = std::thread([this] { loop(); });
}

LocalAdMediationService::~LocalAdMediationService() {
  {
    // Setting stop_ under the mutex keeps the worker from missing it between its check and its
    // wait. From here on after() drops new steps, and the join below lets a step already running
    // finish while the members still exist.
    std::lock_guard lock(mutex_);
    stop_ = true;
    steps_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

// Calls of the main thread ------------------------------------------------------------------

void LocalAdMediationService::setMetaData(std::string_view key, std::string_view value) {
  logLine("meta data " + std::string(key) + " = " + std::string(value));
}

void LocalAdMediationService::setConsent(bool consent) { logLine(consent ? "consent given" : "no consent"); }

void LocalAdMediationService::shouldTrackNetworkState(bool track) {
  logLine(track ? "network state tracked" : "network state not tracked");
}

void LocalAdMediationService::init(std::string_view appKey, const std::vector<std::string>& adUnits) {
  std::string units;
  for (const std::string& unit : adUnits) units += (units.empty() ? "" : ", ") + unit;
  // The key is the app's public id, but it has no business in logs either.
  if (!isAppKey(appKey)) log::warning("ads: the application key is not 8 lower-case hexadecimal characters");
  logLine("started with the ad units " + units);
  after(kLoadSeconds, [this] {
    if (options_.noFill) {
      send("rewarded video availability changed (false)", onRewardedVideoAvailabilityChanged, false);
      return;
    }
    becomeAvailable();
  });
}

void LocalAdMediationService::loadInterstitial() {
  // Even without a delay the work goes through the worker, which owns interstitialLoading_. A
  // request made while an interstitial is loading or ready ends here without a callback.
  after(0, [this] {
    if (interstitialReady_ || interstitialLoading_) return;
    interstitialLoading_ = true;
    // Counted from the due time of the enclosing step: a request made at 10.0 is answered by the
    // step due at 10.5.
    after(kLoadSeconds, [this] {
      interstitialLoading_ = false;
      if (options_.noFill) {
        send("interstitial load failed", onInterstitialAdLoadFailed, AdError{509, "no fill"});
        return;
      }
      interstitialReady_ = true;
      send("interstitial ready", onInterstitialAdReady);
    });
  });
}

void LocalAdMediationService::showInterstitial() {
  // The order of the checks decides the error: an advert on screen is reported first, then a
  // missing load, and only then the scripted failure.
  after(0, [this] {
    // A failed show leaves what was loaded as it was.
    if (showing_ != Showing::None)
      send("interstitial show failed", onInterstitialAdShowFailed, AdError{520, "an advert is on screen"});
    else if (!interstitialReady_)
      send("interstitial show failed", onInterstitialAdShowFailed, AdError{509, "no interstitial is loaded"});
    else if (options_.showFails)
      send("interstitial show failed", onInterstitialAdShowFailed, AdError{520, "the show failed"});
    else
      open(Showing::Interstitial);
  });
}

void LocalAdMediationService::showRewardedVideo() {
  after(0, [this] {
    if (showing_ != Showing::None)
      send("rewarded video show failed", onRewardedVideoAdShowFailed, AdError{520, "an advert is on screen"});
    else if (!videoAvailable_)
      send("rewarded video show failed", onRewardedVideoAdShowFailed, AdError{509, "no rewarded video is available"});
    else if (options_.showFails)
      send("rewarded video show failed", onRewardedVideoAdShowFailed, AdError{520, "the show failed"});
    else
      open(Showing::RewardedVideo);
  });
}

void LocalAdMediationService::loadBanner(std::string_view /*size*/, std::string_view /*position*/) {
  // Only the change from unwanted to wanted queues a step, so repeated calls cost nothing.
  if (bannerWanted_.exchange(true)) return;
  after(0, [this] {
    // The wish is read again because it may have changed since the step was queued. If load, hide
    // and load are all called before the worker runs, the first step shows the banner, the second
    // finds it wanted and leaves it, and the third finds it shown.
    if (!bannerWanted_ || bannerShown_) return;
    if (options_.noFill) {
      logLine("no banner to show");
      return;
    }
    bannerShown_ = true;
    present([](AdPresenter& p) { p.showBanner(); });
    impression(kAdUnitBanner);
  });
}

void LocalAdMediationService::hideBanner() {
  // The play screen hides it every frame: only a change reaches the worker.
  if (!bannerWanted_.exchange(false)) return;
  after(0, [this] {
    // A banner wanted again in the meantime stays up, which avoids a needless hide and show.
    if (bannerWanted_ || !bannerShown_) return;
    bannerShown_ = false;
    present([](AdPresenter& p) { p.hideBanner(); });
  });
}

// The worker --------------------------------------------------------------------------------

void LocalAdMediationService::open(Showing kind) {
  showing_ = kind;
  // The later steps keep a copy of this number, so a late close or video end meant for advert 1
  // cannot affect advert 2.
  const std::uint64_t advert = ++advert_;
  videoFinished_ = false;
  const bool video = kind == Showing::RewardedVideo;
  AdPresenter::Advert shown{video ? AdPresenter::Kind::RewardedVideo : AdPresenter::Kind::Interstitial, stepTime_,
                            video ? kVideoSeconds : 0.0};
  std::weak_ptr<int> alive = alive_;
  // The close button reaches the worker from the main thread.
  present([this, alive, shown, advert](AdPresenter& p) {
    // The presenter may keep this callback after the posted work has run, so it checks for itself
    // that the service still exists.
    p.showAdvert(shown, [this, alive, advert] {
      if (!alive.expired()) after(0, [this, advert] { close(advert); });
    });
  });
  if (video) {
    // Availability is withdrawn before the opening is reported, so a listener that asks during the
    // callbacks already gets the new state.
    videoAvailable_ = false;
    send("rewarded video availability changed (false)", onRewardedVideoAvailabilityChanged, false);
    send("rewarded video opened", onRewardedVideoAdOpened);
    send("rewarded video started", onRewardedVideoAdStarted);
    impression(kAdUnitRewardedVideo);
    // Due times count from the step that opened the advert. Opened at 10.0, the video ends at
    // 15.0; with a self-close of 2 seconds it closes at 12.0, and the end step then finds nothing
    // to finish, so no reward is sent.
    after(kVideoSeconds, [this, advert] { finishVideo(advert); });
  } else {
    interstitialReady_ = false;
    send("interstitial opened", onInterstitialAdOpened);
    send("interstitial show succeeded", onInterstitialAdShowSucceeded);
    impression(kAdUnitInterstitial);
  }
  if (options_.selfCloseSeconds > 0) after(options_.selfCloseSeconds, [this, advert] { close(advert); });
}

void LocalAdMediationService::finishVideo(std::uint64_t advert) {
  // Closing early leaves showing_ at None, which makes this step do nothing.
  if (advert != advert_ || showing_ != Showing::RewardedVideo) return;
  videoFinished_ = true;
  send("rewarded video ended", onRewardedVideoAdEnded);
  // With closeBeforeReward the reward is left to close(), which sends it only if videoFinished_
  // was set here.
  if (!options_.closeBeforeReward) send("rewarded video rewarded", onRewardedVideoAdRewarded, kPlacement);
}

void LocalAdMediationService::close(std::uint64_t advert) {
  // A second press, or a self-close after the player closed it, finds it gone.
  if (advert != advert_ || showing_ == Showing::None) return;
  // The screen state is cleared before any callback goes out, while the old kind is kept to choose
  // which callbacks follow.
  const Showing closed = std::exchange(showing_, Showing::None);
  present([](AdPresenter& p) { p.hideAdvert(); });
  if (closed == Showing::Interstitial) {
    send("interstitial closed", onInterstitialAdClosed);
    return;
  }
  send("rewarded video closed", onRewardedVideoAdClosed);
  // finishVideo() has already sent the reward in the other case, so a finished video earns it
  // once.
  if (videoFinished_ && options_.closeBeforeReward)
    send("rewarded video rewarded", onRewardedVideoAdRewarded, kPlacement);
  after(kLoadSeconds, [this] {
    if (!options_.noFill && showing_ != Showing::RewardedVideo) becomeAvailable();
  });
}

void LocalAdMediationService::becomeAvailable() {
  // Raises the callback only on a real change from unavailable to available.
  if (videoAvailable_) return;
  videoAvailable_ = true;
  send("rewarded video availability changed (true)", onRewardedVideoAvailabilityChanged, true);
}

void LocalAdMediationService::impression(std::string_view adUnit) {
  const std::optional<AdImpressionData> data =
      AdImpressionData{std::string(kNetworkName), std::string(adUnit), "placeholder", std::nullopt};
  send("impression (" + std::string(adUnit) + ")", onImpressionSuccess, data);
}

template <typename... Args, typename... Values>
void LocalAdMediationService::send(std::string_view name, const Event<Args...>& callback, Values&&... values) {
  logLine(name);
  callback.raise(std::forward<Values>(values)...);
}

void LocalAdMediationService::present(std::function<void(AdPresenter&)> work) {
  // The posted work may capture the service and run after it is gone, so its life is checked when
  // the work runs. Without a registered presenter only the drawing is skipped; the steps and
  // callbacks go on as usual.
  std::weak_ptr<int> alive = alive_;
  queue_.post([alive, work = std::move(work)] {
    if (alive.expired()) return;
    if (AdPresenter* presenter = Services::find<AdPresenter>())
      work(*presenter);
    else
      log::debug("ads: nothing draws the adverts");
  });
}

void LocalAdMediationService::after(double delay, Step step) {
  // A step's own follow-ups count from when it was due, so the timeline does not drift with
  // the worker's polling.
  const double from = std::this_thread::get_id() == workerId_ ? stepTime_ : clock_.realSecondsSinceStart();
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    // The running number makes each key unique, so two steps due at the same moment both stay in
    // the map and run in the order they were added.
    steps_.emplace(std::make_pair(from + delay, nextStep_++), std::move(step));
  }
  wake_.notify_all();
}

bool LocalAdMediationService::hasDueStep(double now) const {
  // The map is sorted by due time, so looking at its first entry is enough.
  return !steps_.empty() && steps_.begin()->first.first <= now;
}

void LocalAdMediationService::loop() {
  workerId_ = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (hasDueStep(clock_.realSecondsSinceStart())) {
      // Set to the due time rather than the current time, as the base for whatever the step
      // queues.
      stepTime_ = steps_.begin()->first.first;
      Step step = std::move(steps_.begin()->second);
      steps_.erase(steps_.begin());
      // Set before the lock is released: the step has already left the map, and waitForIdle()
      // would otherwise take the worker for idle. The lock must go because steps call after(),
      // which takes the same mutex.
      running_ = true;
      lock.unlock();
      try {
        step();
      } catch (const std::exception& e) {
        // An exception that left the thread function would end the whole program.
        log::error(std::string("ads: ") + e.what());
      }
      lock.lock();
      running_ = false;
      // Looks for the next due step at once, so overdue steps run back to back before idleness is
      // announced.
      continue;
    }
    idle_.notify_all();
    // With nothing to come the worker sleeps until a step is added (or the service ends):
    // polling for nothing woke the process hundreds of times a second.
    if (steps_.empty())
      wake_.wait(lock);
    else
      wake_.wait_for(lock, kPoll);
  }
  // Releases waiters when the service stops, since their condition also accepts stop_.
  idle_.notify_all();
}

void LocalAdMediationService::waitForIdle() {
  std::unique_lock lock(mutex_);
  // Wakes the worker so that it reads a clock that may just have moved. Steps due later do not
  // count as work. This must not be called from an advert callback: running_ stays true until that
  // step returns, so the wait would block the worker on itself.
  wake_.notify_all();
  idle_.wait(lock, [this] { return stop_ || (!running_ && !hasDueStep(clock_.realSecondsSinceStart())); });
}

}  // namespace zibbo
