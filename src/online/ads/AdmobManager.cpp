/*
 * Connects the ad SDK to the game: it requests and shows adverts, and turns the SDK's callbacks
 * into analytics calls, music changes and game events. The first instance() call creates the
 * manager, subscribes to the SDK, starts it and requests an interstitial. Apart from impression
 * reports, callbacks with work to do go through post to the main-thread queue, where the handlers
 * run. Showing is only a request; what follows from it, such as extending the ad constraints,
 * waits for the opened callback.
 */
#include "online/ads/AdmobManager.h"

#include <string>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "frontend/AudioManager.h"
#include "online/AnalyticsComponent.h"
#include "online/ads/AdConstraintChecker.h"
#include "profile/PlayerData.h"
#include "services/AdMediationService.h"

#ifndef ZIBBO_MEDIATION_APP_KEY
#error "ZIBBO_MEDIATION_APP_KEY must be set by the build (CMake cache variable of the same name)"
#endif

namespace zibbo {

const std::string_view AdmobManager::MEDIATION_APP_KEY = ZIBBO_MEDIATION_APP_KEY;

namespace {

std::shared_ptr<AdmobManager>& slot() {
  static std::shared_ptr<AdmobManager> manager;
  return manager;
}

// Drops the owning reference; the next instance() call builds a new manager and subscribes again.
const ResetHooks::Registrar reset("AdmobManager", [] { slot().reset(); });

// Looked up at each use and null when no service is registered, so callers test it before use.
AdMediationService* sdk() { return Services::find<AdMediationService>(); }

}  // namespace

AdmobManager& AdmobManager::instance() {
  if (!slot()) {
    // The shared pointer must own the manager before initMediation runs: weak_from_this gives an
    // empty pointer until then, and every posted handler would find no manager.
    slot().reset(new AdmobManager());
    slot()->initMediation();
    slot()->initInterstitial();
  }
  return *slot();
}

void AdmobManager::initMediation() {
  AdMediationService* ads = sdk();
  if (!ads) {
    log::info("ads: no ad-mediation service; no advert will show");
    return;
  }
  ads->setMetaData(AdMediationService::kMetaDataSocialAdapterCacheFlag, "IMAGE");
  // Read once: an acceptance later in this run reaches the SDK at the next start.
  ads->setConsent(PlayerData::AcceptedPrivacyPolicy());
  ads->shouldTrackNetworkState(true);

  // The callbacks hold the manager weakly: one may be running on the SDK's thread as it goes.
  const std::weak_ptr<AdmobManager> self = weak_from_this();
  // Builds one callback from one or more handlers. It accepts and ignores whatever arguments the
  // event carries, so events of different signatures can share it, and posts the handlers from
  // left to right.
  const auto to = [self](auto... handlers) {
    return [self, handlers...](const auto&...) { (post(self, handlers), ...); };
  };
  const auto nothing = [](const auto&...) {};
  auto& c = sdkCallbacks_;
  c.push_back(ads->onInterstitialAdReady.subscribe(to(&AdmobManager::HandleAdLoadedMainThread)));
  c.push_back(ads->onInterstitialAdLoadFailed.subscribe(to(&AdmobManager::HandleAdFailedToLoadMainThread)));
  c.push_back(ads->onInterstitialAdShowSucceeded.subscribe(to(&AdmobManager::HandleAdLeftApplicationMainThread)));
  c.push_back(ads->onInterstitialAdOpened.subscribe(to(&AdmobManager::HandleAdOpenedMainThread)));
  c.push_back(ads->onInterstitialAdClosed.subscribe(to(&AdmobManager::HandleAdClosedMainThread)));
  c.push_back(ads->onInterstitialAdShowFailed.subscribe(nothing));
  c.push_back(ads->onInterstitialAdClicked.subscribe(nothing));
  c.push_back(
      ads->onRewardedVideoAvailabilityChanged.subscribe(to(&AdmobManager::HandleRewardBasedVideoLoadedMainThread)));
  // One SDK event feeds two handlers, posted in this order: opened, then left application.
  c.push_back(
      ads->onRewardedVideoAdOpened.subscribe(to(&AdmobManager::HandleRewardBasedVideoOpenedMainThread,
                                                &AdmobManager::HandleRewardBasedVideoLeftApplicationMainThread)));
  c.push_back(ads->onRewardedVideoAdStarted.subscribe(to(&AdmobManager::HandleRewardBasedVideoStartedMainThread)));
  c.push_back(ads->onRewardedVideoAdRewarded.subscribe(to(&AdmobManager::HandleRewardBasedVideoRewardedMainThread)));
  c.push_back(ads->onRewardedVideoAdClosed.subscribe(to(&AdmobManager::HandleRewardBasedVideoClosedMainThread)));
  c.push_back(ads->onRewardedVideoAdShowFailed.subscribe(to(&AdmobManager::HandleRewardedVideoAdShowFailedMainThread)));
  c.push_back(ads->onRewardedVideoAdEnded.subscribe(nothing));
  c.push_back(ads->onRewardedVideoAdClicked.subscribe(nothing));
  // The one callback whose work stays on the SDK's thread: it only talks to analytics.
  c.push_back(ads->onImpressionSuccess.subscribe([](const std::optional<AdImpressionData>& data) {
    // Without data nothing is reported, but data lacking only its revenue still counts as an
    // impression, with 0.0.
    if (!data) return;
    AnalyticsComponent::AdImpression(AdMediationService::kPlatformName, data->adNetwork, data->adUnit,
                                     data->instanceName, "USD", data->revenue.value_or(0.0));
  }));

  // Comes after the consent and the subscriptions, so an event raised while the SDK starts already
  // finds its callback.
  ads->init(MEDIATION_APP_KEY, {std::string(AdMediationService::kAdUnitRewardedVideo),
                                std::string(AdMediationService::kAdUnitInterstitial)});
}

void AdmobManager::post(const std::weak_ptr<AdmobManager>& self, Handler handler) {
  MainThreadQueue* queue = Services::find<MainThreadQueue>();
  if (!queue) {
    log::warning("ads: no main-thread queue; a callback of the ad SDK is dropped");
    return;
  }
  // The manager may be gone (a test's reset) by the time the queue runs.
  queue->post([self, handler] {
    // The locked pointer keeps the manager alive until the handler returns, even if the slot is
    // cleared meanwhile.
    if (auto manager = self.lock()) ((*manager).*handler)();
  });
}

// Operations ----------------------------------------------------------------------------------

bool AdmobManager::serveInterstitialFromCampaign(bool ignoreConstraints) {
  AdMediationService* ads = sdk();
  if (!ads) return false;
  // With no advert ready this call only requests one for a later try, and the constraint record is
  // not consulted.
  if (!ads->isInterstitialReady()) {
    ads->loadInterstitial();
    return false;
  }
  // Asked first, so that its record is evaluated even when it is overruled.
  const bool allowed = AdConstraintChecker::instance().IsInterstitialEnabled();
  if (!allowed && !ignoreConstraints) return false;
  ads->showInterstitial();
  // True means the show was requested. The constraints are extended later, in
  // HandleAdOpenedMainThread, so a request that never opens an advert uses up no allowance.
  return true;
}

bool AdmobManager::IsInterstitialVideoLoaded() const {
  const AdMediationService* ads = sdk();
  return ads && ads->isInterstitialReady();
}

void AdmobManager::initInterstitial() {
  if (AdMediationService* ads = sdk()) ads->loadInterstitial();
}

bool AdmobManager::IsRewardedVideoLoaded() const {
  const AdMediationService* ads = sdk();
  return ads && ads->isRewardedVideoAvailable();
}

bool AdmobManager::showRewardedVideoAd() {
  AdMediationService* ads = sdk();
  if (!ads || !ads->isRewardedVideoAvailable()) return false;
  // A flag left from an earlier video, judged by the play screen with its own flag, would
  // otherwise pass this video off as rewarded.
  RewardedEventFired = false;
  ads->showRewardedVideo();
  return true;
}

void AdmobManager::loadBanner() {
  if (AdMediationService* ads = sdk())
    ads->loadBanner(AdMediationService::kBannerSizeAdaptive, AdMediationService::kBannerPositionBottom);
}

void AdmobManager::removeBanner() {
  if (AdMediationService* ads = sdk()) ads->hideBanner();
}

// Main-thread handlers --------------------------------------------------------------------------

void AdmobManager::HandleAdLoadedMainThread() { AnalyticsComponent::HandleAdLoadedInterstitial(); }

// Does not retry: the next serveInterstitialFromCampaign that finds no advert ready requests one.
void AdmobManager::HandleAdFailedToLoadMainThread() { AnalyticsComponent::HandleAdFailedToLoadInterstital(); }

void AdmobManager::HandleAdLeftApplicationMainThread() { AnalyticsComponent::HandleAdLeftApplicationInterstital(); }

void AdmobManager::HandleAdOpenedMainThread() {
  AnalyticsComponent::HandleAdOpenedInterstital();
  // Extends the records of both advert kinds before the event is raised, so a listener that
  // queries them sees the new limits.
  AdConstraintChecker::instance().OnInterstitialShown();
  AudioManager::StopAllMusic();
  OnAdOpeningEvent.raise();
}

void AdmobManager::HandleAdClosedMainThread() {
  AnalyticsComponent::HandleAdClosedInterstital();
  AudioManager::PlayCurrentTrack();
  OnAdClosedEvent.raise();
  // Requests the next interstitial as soon as this one closes, so that it has the time until the
  // next show to load.
  initInterstitial();
}

void AdmobManager::HandleRewardBasedVideoLoadedMainThread() { AnalyticsComponent::HandleAdLoadedReward(); }

void AdmobManager::HandleRewardBasedVideoOpenedMainThread() {
  AnalyticsComponent::HandleAdOpenedReward();
  AudioManager::StopAllMusic();
}

void AdmobManager::HandleRewardBasedVideoLeftApplicationMainThread() {
  AnalyticsComponent::HandleAdLeftApplicationReward();
}

void AdmobManager::HandleRewardBasedVideoStartedMainThread() { AnalyticsComponent::HandleAdVideoStartedReward(); }

void AdmobManager::HandleRewardBasedVideoRewardedMainThread() {
  AnalyticsComponent::HandleRewardBasedVideoRewarded();
  // With no listener the reward reaches nobody, so the flag must stay false as well.
  if (!OnAdRewardedEvent.hasHandlers()) return;
  OnAdRewardedEvent.raise();
  // Set after the listeners have run, so during the event they still see the value from before
  // this reward.
  RewardedEventFired = true;
}

// Leaves RewardedEventFired as it is, so a listener can still read it here; showRewardedVideoAd
// clears it before the next video.
void AdmobManager::HandleRewardBasedVideoClosedMainThread() {
  AnalyticsComponent::HandleAdClosedReward();
  AudioManager::PlayCurrentTrack();
  OnRewardBasedVideoAdClosedEvent.raise();
}

// Passes the failure on without touching the flag, which showRewardedVideoAd cleared before asking
// for the video.
void AdmobManager::HandleRewardedVideoAdShowFailedMainThread() { OnRewardedVideoAdShowFailedEvent.raise(); }

}  // namespace zibbo
