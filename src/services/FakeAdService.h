#pragma once
// Scripted ads for tests: what is loaded, and the callbacks of what was shown, kept for the
// test to fire (or never fire).
#include <functional>
#include <vector>

#include "services/AdService.h"

namespace zibbo {

class FakeAdService : public AdService {
 public:
  bool isInterstitialLoaded() const override { return interstitialLoaded; }
  void loadInterstitial() override { ++loadRequests; }
  void showInterstitial(std::function<void()> closed) override {
    interstitialLoaded = false;
    interstitialsShown.push_back(std::move(closed));
  }
  void hideBanner() override { ++bannerHides; }
  bool isRewardedVideoLoaded() const override { return rewardedVideoLoaded; }
  void showRewardedVideo(std::function<void()> rewarded, std::function<void()> closed) override {
    videosShown.push_back({std::move(rewarded), std::move(closed)});
  }

  struct Video {
    std::function<void()> rewarded;
    std::function<void()> closed;
  };
  bool interstitialLoaded = false;
  bool rewardedVideoLoaded = false;
  int loadRequests = 0;
  int bannerHides = 0;
  std::vector<std::function<void()>> interstitialsShown;
  std::vector<Video> videosShown;
};

}  // namespace zibbo
