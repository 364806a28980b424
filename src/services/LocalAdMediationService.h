#pragma once
// The ad mediation on the desktop: placeholder adverts that really load, show and close. An
// interstitial is ready about half a second after a load request; a rewarded video is
// available half a second after start and after each close and fills a five-second bar, which
// earns the reward; the banner is a strip at the bottom. A worker thread of its own times
// everything on the clock's real seconds (which follow the frames under a fake clock) and
// sends the callbacks, one log line each. Drawing is the registered AdPresenter's, reached on
// the main thread through the action queue.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "services/AdMediationService.h"
#include "services/AdPresenter.h"

namespace zibbo {

class Clock;
class MainThreadQueue;
class Settings;

class LocalAdMediationService final : public AdMediationService {
 public:
  static constexpr double kLoadSeconds = 0.5;
  static constexpr double kVideoSeconds = 5.0;
  static constexpr double kHeadlessSelfCloseSeconds = 2.0;
  static constexpr std::string_view kNetworkName = "local";

  // settings.json switches, for trying the game's answers to what real networks do.
  static constexpr std::string_view kSettingNoFill = "adsNoFill";                        // bool
  static constexpr std::string_view kSettingShowFails = "adsShowFails";                  // bool
  static constexpr std::string_view kSettingCloseBeforeReward = "adsCloseBeforeReward";  // bool
  static constexpr std::string_view kSettingSelfCloseSeconds = "adsSelfCloseSeconds";    // whole seconds, 0 = never

  struct Options {
    bool noFill = false;             // nothing ever loads
    bool showFails = false;          // every show reports a failure
    bool closeBeforeReward = false;  // a finished video reports its close, then its reward
    double selfCloseSeconds = 0;     // an advert closes itself this long after it opened; 0: never
  };

  // Headless runs close their adverts after kHeadlessSelfCloseSeconds unless the file says
  // otherwise; a negative number counts as 0.
  static Options optionsFromSettings(const Settings& settings, bool headless);

  // `clock` and `queue` must outlive the service.
  LocalAdMediationService(Options options, const Clock& clock, MainThreadQueue& queue);
  // Stops the worker; whatever it would still have sent is dropped.
  ~LocalAdMediationService() override;
  LocalAdMediationService(const LocalAdMediationService&) = delete;
  LocalAdMediationService& operator=(const LocalAdMediationService&) = delete;

  void setMetaData(std::string_view key, std::string_view value) override;
  void setConsent(bool consent) override;
  void shouldTrackNetworkState(bool track) override;
  void init(std::string_view appKey, const std::vector<std::string>& adUnits) override;
  void loadInterstitial() override;
  bool isInterstitialReady() const override { return interstitialReady_.load(); }
  void showInterstitial() override;
  bool isRewardedVideoAvailable() const override { return videoAvailable_.load(); }
  void showRewardedVideo() override;
  void loadBanner(std::string_view size, std::string_view position) override;
  void hideBanner() override;

  // Blocks until nothing is due on the clock and the worker rests (tests).
  void waitForIdle();

 private:
  using Step = std::function<void()>;
  enum class Showing { None, Interstitial, RewardedVideo };

  // Runs `step` on the worker `delay` real seconds from now, after anything due before it.
  void after(double delay, Step step);
  void loop();
  bool hasDueStep(double now) const;  // mutex_ held

  // Worker only: the adverts' life.
  void open(Showing kind);
  void close(std::uint64_t advert);
  void finishVideo(std::uint64_t advert);
  void becomeAvailable();
  void impression(std::string_view adUnit);
  // Logs the callback by name, then raises it.
  template <typename... Args, typename... Values>
  void send(std::string_view name, const Event<Args...>& callback, Values&&... values);
  // Hands drawing to the presenter on the main thread, while this service lives.
  void present(std::function<void(AdPresenter&)> work);

  const Options options_;
  const Clock& clock_;
  MainThreadQueue& queue_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  std::atomic<bool> interstitialReady_{false};
  std::atomic<bool> videoAvailable_{false};
  std::atomic<bool> bannerWanted_{false};

  // Worker only.
  bool interstitialLoading_ = false;
  bool bannerShown_ = false;
  Showing showing_ = Showing::None;
  std::uint64_t advert_ = 0;  // the number of the advert on screen
  bool videoFinished_ = false;
  double stepTime_ = 0;  // when the running step was due

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  // Steps by due time, then by the order they were asked for.
  std::map<std::pair<double, std::uint64_t>, Step> steps_;
  std::uint64_t nextStep_ = 0;
  bool running_ = false;
  bool stop_ = false;
  std::atomic<std::thread::id> workerId_{};
  std::thread worker_;
};

}  // namespace zibbo
