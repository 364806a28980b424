#pragma once
// The ad manager over the ad-mediation SDK: the interstitial at the end of a round, rewarded
// videos and the bottom banner. The SDK's callbacks reach the game through the main-thread
// queue, and the events below are raised from there.
#include <functional>

#include "core/Event.h"

namespace zibbo {

class AdmobManager {
 public:
  // Created on first use, which loads an interstitial.
  static AdmobManager& instance();

  void init() {}
  void removeBanner();
  // Shows a loaded interstitial when the limiter allows one or `ignoreConstraints`; starts
  // loading one when none is loaded. True when one is shown.
  bool serveInterstitialFromCampaign(bool ignoreConstraints);
  bool IsRewardedVideoLoaded() const;
  bool showRewardedVideoAd();

  Event<> OnAdClosedEvent;
  Event<> OnAdRewardedEvent;
  Event<> OnRewardBasedVideoAdClosedEvent;
  bool RewardedEventFired = false;

 private:
  AdmobManager();
  // Runs on the main thread: from the queue when one is registered, else at once.
  static void onMainThread(std::function<void()> action);
};

}  // namespace zibbo
