#pragma once
// The ad manager, the game's only door to the ad-mediation SDK: it starts the SDK with the
// player's consent, serves the interstitial at the end of a round under the frequency limits,
// shows rewarded videos and the bottom banner. Every SDK callback is re-posted to the main
// thread's action queue, where its handler reports it, stops or restarts the music, updates the
// limiter and raises the manager's events; only the impression report runs on the SDK's thread.
#include <memory>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace zibbo {

class AdMediationService;

class AdmobManager : public std::enable_shared_from_this<AdmobManager> {
 public:
  static constexpr std::string_view NAME = "AdmobManager";
  // The SDK's application key, from the build's configuration.
  static const std::string_view MEDIATION_APP_KEY;

  // Created on first use, which starts the SDK and asks for an interstitial.
  static AdmobManager& instance();

  // The play screen calls it when it starts.
  void init() {}
  // True when an interstitial is now being shown: one is loaded and the limiter allows it, or
  // `ignoreConstraints`. The limiter is asked whenever one is loaded, so its record is kept.
  bool serveInterstitialFromCampaign(bool ignoreConstraints);
  bool IsInterstitialVideoLoaded() const;
  void initInterstitial();
  bool IsRewardedVideoLoaded() const;
  // True when a video is shown. It clears RewardedEventFired, which belongs to that video now.
  bool showRewardedVideoAd();
  void loadBanner();
  void removeBanner();

  Event<> OnAdOpeningEvent;
  Event<> OnAdClosedEvent;
  Event<> OnAdRewardedEvent;
  Event<> OnRewardBasedVideoAdClosedEvent;
  Event<> OnRewardedVideoAdShowFailedEvent;
  // Set on the main thread after a reward notice reached an OnAdRewardedEvent subscriber.
  bool RewardedEventFired = false;

 private:
  AdmobManager() = default;
  void initMediation();
  using Handler = void (AdmobManager::*)();
  // From the SDK's thread: runs the handler on the main thread in the next frame, if the
  // manager is still there.
  static void post(const std::weak_ptr<AdmobManager>& self, Handler handler);

  // The main-thread handlers, one per SDK callback that does anything.
  void HandleAdLoadedMainThread();
  void HandleAdFailedToLoadMainThread();
  void HandleAdLeftApplicationMainThread();
  void HandleAdOpenedMainThread();
  void HandleAdClosedMainThread();
  void HandleRewardBasedVideoLoadedMainThread();
  void HandleRewardBasedVideoOpenedMainThread();
  void HandleRewardBasedVideoLeftApplicationMainThread();
  void HandleRewardBasedVideoStartedMainThread();
  void HandleRewardBasedVideoRewardedMainThread();
  void HandleRewardBasedVideoClosedMainThread();
  void HandleRewardedVideoAdShowFailedMainThread();

  std::vector<Subscription> sdkCallbacks_;
};

}  // namespace zibbo
