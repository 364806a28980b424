#pragma once
// AdMediationService for tests: every call is recorded in order, what is loaded is whatever the
// test sets, and the test fires any callback, in any order, from a thread of its own.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/AdMediationService.h"

namespace zibbo {

class FakeAdMediationService final : public AdMediationService {
 public:
  // Each call as one line, e.g. "init(0a1b2c3d; rewardedVideo, interstitial)", "showInterstitial".
  std::vector<std::string> calls() const;
  std::size_t countOf(std::string_view call) const;
  void clearCalls();

  // Runs `fire` on a new thread and waits for it to end; the callbacks it raises arrive there.
  void fromOtherThread(const std::function<void()>& fire);
  std::thread::id lastFiringThread() const;

  void setMetaData(std::string_view key, std::string_view value) override;
  void setConsent(bool consent) override;
  void shouldTrackNetworkState(bool track) override;
  void init(std::string_view appKey, const std::vector<std::string>& adUnits) override;
  void loadInterstitial() override { record("loadInterstitial"); }
  bool isInterstitialReady() const override { return interstitialReady.load(); }
  // Takes the loaded interstitial, as the SDK does; the callbacks are the test's to fire.
  void showInterstitial() override;
  bool isRewardedVideoAvailable() const override { return rewardedVideoAvailable.load(); }
  void showRewardedVideo() override { record("showRewardedVideo"); }
  void loadBanner(std::string_view size, std::string_view position) override;
  void hideBanner() override { record("hideBanner"); }

  std::atomic<bool> interstitialReady{false};
  std::atomic<bool> rewardedVideoAvailable{false};

 private:
  void record(std::string call);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::thread::id firingThread_;
};

}  // namespace zibbo
