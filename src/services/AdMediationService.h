#pragma once
// The ad-mediation SDK as the game sees it: started once with an application key, the
// player's consent and the ad units; interstitials loaded ahead and shown full screen;
// rewarded videos whose availability the SDK keeps; a bottom banner. Its sixteen callbacks may
// come on any thread, in the order things happen; whoever handles them moves the work to the
// main thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace zibbo {

// What the SDK tells of one advert that was seen.
struct AdImpressionData {
  std::string adNetwork;
  std::string adUnit;
  std::string instanceName;
  std::optional<double> revenue;  // none when the network reports none
};

// Why a load or a show did not happen.
struct AdError {
  int code = 0;
  std::string description;
};

// The placement a rewarded video was shown for, with its reward.
struct AdPlacement {
  std::string name;
  std::string rewardName;
  int rewardAmount = 0;
};

class AdMediationService {
 public:
  // Ad units announced at start, and the one of the banner.
  static constexpr std::string_view kAdUnitRewardedVideo = "rewardedVideo";
  static constexpr std::string_view kAdUnitInterstitial = "interstitial";
  static constexpr std::string_view kAdUnitBanner = "banner";
  static constexpr std::string_view kBannerSizeAdaptive = "adaptive";
  static constexpr std::string_view kBannerPositionBottom = "bottom";
  // The meta-data key of the social network adapter's cache flag.
  static constexpr std::string_view kMetaDataSocialAdapterCacheFlag = "social_network_is_cache_flag";
  // How impression reports name this mediation platform.
  static constexpr std::string_view kPlatformName = "local_mediation";

  virtual ~AdMediationService() = default;

  virtual void setMetaData(std::string_view key, std::string_view value) = 0;
  virtual void setConsent(bool consent) = 0;
  virtual void shouldTrackNetworkState(bool track) = 0;
  virtual void init(std::string_view appKey, const std::vector<std::string>& adUnits) = 0;

  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() const = 0;
  virtual void showInterstitial() = 0;

  virtual bool isRewardedVideoAvailable() const = 0;
  virtual void showRewardedVideo() = 0;

  virtual void loadBanner(std::string_view size, std::string_view position) = 0;
  virtual void hideBanner() = 0;

  // The callbacks ----------------------------------------------------------------------------
  Event<> onInterstitialAdReady;
  Event<const AdError&> onInterstitialAdLoadFailed;
  Event<> onInterstitialAdShowSucceeded;
  Event<> onInterstitialAdOpened;
  Event<> onInterstitialAdClosed;
  Event<const AdError&> onInterstitialAdShowFailed;
  Event<> onInterstitialAdClicked;
  Event<bool> onRewardedVideoAvailabilityChanged;
  Event<> onRewardedVideoAdOpened;
  Event<> onRewardedVideoAdStarted;
  Event<const AdPlacement&> onRewardedVideoAdRewarded;
  Event<> onRewardedVideoAdClosed;
  Event<const AdError&> onRewardedVideoAdShowFailed;
  Event<> onRewardedVideoAdEnded;
  Event<const AdPlacement&> onRewardedVideoAdClicked;
  // None when the SDK has no data for the impression.
  Event<const std::optional<AdImpressionData>&> onImpressionSuccess;
};

}  // namespace zibbo
