/*
 * Shows interstitials and rewarded videos through the registered AdService, which is looked up at
 * each use, so without one the calls do nothing or return false. The single manager lives in
 * slot(), made by instance() and destroyed by the reset hook. Service callbacks pass through
 * onMainThread before they touch the manager or raise its events.
 */
#include "online/AdmobManager.h"

#include <memory>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "services/AdService.h"

namespace zibbo {

namespace {

std::unique_ptr<AdmobManager>& slot() {
  static std::unique_ptr<AdmobManager> manager;
  return manager;
}

const ResetHooks::Registrar reset("AdmobManager", [] { slot().reset(); });

AdService* ads() { return Services::find<AdService>(); }

}  // namespace

AdmobManager& AdmobManager::instance() {
  if (!slot()) slot().reset(new AdmobManager());
  return *slot();
}

AdmobManager::AdmobManager() {
  if (AdService* service = ads()) service->loadInterstitial();
}

void AdmobManager::onMainThread(std::function<void()> action) {
  if (auto* queue = Services::find<MainThreadQueue>())
    queue->post(std::move(action));
  else
    action();
}

void AdmobManager::removeBanner() {
  if (AdService* service = ads()) service->hideBanner();
}

// The pacing limiter is not built yet; it allows every interstitial.
bool AdmobManager::serveInterstitialFromCampaign(bool /*ignoreConstraints*/) {
  AdService* service = ads();
  if (!service) return false;
  if (!service->isInterstitialLoaded()) {
    // Nothing is shown this time; the load is for a later call.
    service->loadInterstitial();
    return false;
  }
  service->showInterstitial([] {
    onMainThread([] {
      // The manager may have been reset while the ad was open or the action was queued.
      if (!slot()) return;
      log::info("ads: interstitial closed");
      slot()->OnAdClosedEvent.raise();
      if (AdService* again = ads()) again->loadInterstitial();
    });
  });
  return true;
}

bool AdmobManager::IsRewardedVideoLoaded() const {
  const AdService* service = ads();
  return service && service->isRewardedVideoLoaded();
}

bool AdmobManager::showRewardedVideoAd() {
  AdService* service = ads();
  if (!service || !service->isRewardedVideoLoaded()) return false;
  // Cleared before each showing, so a reward from an earlier video is not taken for this one's.
  RewardedEventFired = false;
  service->showRewardedVideo(
      [] {
        onMainThread([] {
          if (!slot()) return;
          slot()->RewardedEventFired = true;
          slot()->OnAdRewardedEvent.raise();
        });
      },
      [] {
        onMainThread([] {
          if (slot()) slot()->OnRewardBasedVideoAdClosedEvent.raise();
        });
      });
  return true;
}

}  // namespace zibbo
