#pragma once
// What the local ad service shows: a full-screen placeholder advert that takes every tap, with
// a close button and, for a rewarded video, a progress bar; and a banner strip at the bottom.
// The app draws it with the UI kit and registers it as a service; the ad service calls it on
// the main thread only.
#include <functional>

namespace zibbo {

class AdPresenter {
 public:
  enum class Kind { Interstitial, RewardedVideo };

  struct Advert {
    Kind kind = Kind::Interstitial;
    // The clock's real seconds when it opened; the bar fills from there.
    double openedAt = 0;
    // How long the bar takes to fill; 0 for none.
    double videoSeconds = 0;
  };

  virtual ~AdPresenter() = default;

  // `closePressed` runs on the main thread each time the player presses close; the advert
  // stays until hideAdvert.
  virtual void showAdvert(const Advert& advert, std::function<void()> closePressed) = 0;
  virtual void hideAdvert() = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
};

}  // namespace zibbo
