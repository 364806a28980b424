#pragma once
// The ad-mediation SDK as the game sees it: one interstitial at a time, loaded ahead and shown
// full screen, and rewarded videos. Its callbacks may come on any thread; the ad manager hands
// them to the main thread. Without a registered service nothing is ever loaded.
#include <functional>

namespace zibbo {

class AdService {
 public:
  virtual ~AdService() = default;

  virtual bool isInterstitialLoaded() const = 0;
  virtual void loadInterstitial() = 0;
  // Shows the loaded interstitial; `closed` runs once when the player closes it.
  virtual void showInterstitial(std::function<void()> closed) = 0;
  virtual void hideBanner() = 0;

  virtual bool isRewardedVideoLoaded() const = 0;
  // `rewarded` runs when the video earned its reward, `closed` when it closes.
  virtual void showRewardedVideo(std::function<void()> rewarded, std::function<void()> closed) = 0;
};

}  // namespace zibbo
