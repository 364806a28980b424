// The desktop's ad mediation on a fake clock: what it sends, in which order and when, from its
// own thread; what it asks the presenter to draw; and its settings.json switches.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "services/LocalAdMediationService.h"

namespace zibbo {
namespace {

using Options = LocalAdMediationService::Options;

// What the app would draw.
class RecordingPresenter : public AdPresenter {
 public:
  // std::to_string prints a double with six decimals, so a 5 s video is noted as "show video
  // 5.000000".
  void showAdvert(const Advert& advert, std::function<void()> closePressed) override {
    calls.push_back(advert.kind == Kind::RewardedVideo ? "show video " + std::to_string(advert.videoSeconds)
                                                       : std::string("show interstitial"));
    // Kept even after the advert is hidden, which lets a test press close a second time.
    close = std::move(closePressed);
  }
  void hideAdvert() override { calls.push_back("hide advert"); }
  void showBanner() override { calls.push_back("show banner"); }
  void hideBanner() override { calls.push_back("hide banner"); }

  std::vector<std::string> calls;
  std::function<void()> close;
};

class LocalAdsTest : public ::testing::Test {
 protected:
  // The service with these options, started as the ad manager starts it, its callbacks noted.
  LocalAdMediationService& make(Options options) {
    ads = std::make_unique<LocalAdMediationService>(options, clock, queue);
    // Subscribed before init, so that nothing sent from the start on is missed.
    watch(*ads);
    // This also starts the first video load: the tests see "video available" half a second later
    // without asking for it.
    ads->init("5c3e9a1f", {"rewardedVideo", "interstitial"});
    return *ads;
  }
  // Moves the clock, lets the worker catch up, then runs the main thread's share.
  void pass(double seconds) {
    clock.advance(seconds);
    // Has to come before the drain: the worker reacts to the new time and queues work for the main
    // thread, which would otherwise wait until the next pass.
    ads->waitForIdle();
    queue.drain();
  }
  void pressClose() {
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(presenter.close);
    presenter.close();
    ads->waitForIdle();
    queue.drain();
  }
  // Returns what was noted and empties the list, so each check sees just the callbacks since the
  // last one. The lock is needed because the worker's thread writes the list.
  std::vector<std::string> sent() {
    std::lock_guard lock(mutex);
    return std::exchange(callbacks, {});
  }

  FakeClock clock;
  MainThreadQueue queue;
  RecordingPresenter presenter;
  // Declared after the presenter and before the service, so on destruction the service goes first
  // and the presenter last.
  ScopedService<AdPresenter> presenterGuard{&presenter};
  std::unique_ptr<LocalAdMediationService> ads;
  std::mutex mutex;
  std::vector<std::string> callbacks;
  // Starts true and is only ever and-ed, so a single callback on the test's own thread makes it
  // false for the rest of the test.
  bool offMainThread = true;
  // Declared after the mutex and the list, so the listeners are dropped before the things they
  // write to.
  SubscriptionBag subs;

 private:
  void watch(AdMediationService& s) {
    // Builds a listener that takes any arguments and ignores them, so one helper fits signals of
    // different signatures.
    const auto note = [this](std::string name) {
      return [this, name](const auto&...) {
        std::lock_guard lock(mutex);
        callbacks.push_back(name);
        offMainThread = offMainThread && std::this_thread::get_id() != main;
      };
    };
    subs += s.onInterstitialAdReady.subscribe(note("interstitial ready"));
    subs += s.onInterstitialAdLoadFailed.subscribe(note("interstitial load failed"));
    subs += s.onInterstitialAdShowSucceeded.subscribe(note("interstitial show succeeded"));
    subs += s.onInterstitialAdOpened.subscribe(note("interstitial opened"));
    subs += s.onInterstitialAdClosed.subscribe(note("interstitial closed"));
    subs += s.onInterstitialAdShowFailed.subscribe(note("interstitial show failed"));
    subs += s.onInterstitialAdClicked.subscribe(note("interstitial clicked"));
    // Not made with note, because its argument decides which text is recorded.
    subs += s.onRewardedVideoAvailabilityChanged.subscribe([this](bool available) {
      std::lock_guard lock(mutex);
      callbacks.push_back(available ? "video available" : "video unavailable");
    });
    subs += s.onRewardedVideoAdOpened.subscribe(note("video opened"));
    subs += s.onRewardedVideoAdStarted.subscribe(note("video started"));
    subs += s.onRewardedVideoAdRewarded.subscribe(note("video rewarded"));
    subs += s.onRewardedVideoAdClosed.subscribe(note("video closed"));
    subs += s.onRewardedVideoAdShowFailed.subscribe(note("video show failed"));
    subs += s.onRewardedVideoAdEnded.subscribe(note("video ended"));
    subs += s.onRewardedVideoAdClicked.subscribe(note("video clicked"));
    subs += s.onImpressionSuccess.subscribe([this](const std::optional<AdImpressionData>& data) {
      std::lock_guard lock(mutex);
      // A local impression names the network "local" and carries no revenue. Anything else gets a
      // suffix that fails the comparison and shows why.
      const bool local = data && data->adNetwork == "local" && !data->revenue;
      callbacks.push_back("impression " + (data ? data->adUnit : std::string("none")) + (local ? "" : " (not local)"));
    });
  }
  // Set while the fixture is built, which happens on the test's thread.
  const std::thread::id main = std::this_thread::get_id();
};

TEST_F(LocalAdsTest, AnInterstitialLoadsShowsAndClosesInTheOrderThingsHappen) {
  log::Capture log;
  LocalAdMediationService& s = make({});
  // A load takes half a second: nothing at 0.25 s, available at 0.5 s.
  pass(0.25);
  EXPECT_TRUE(sent().empty());
  pass(0.25);
  EXPECT_EQ(sent(), std::vector<std::string>{"video available"});
  EXPECT_TRUE(s.isRewardedVideoAvailable());

  s.loadInterstitial();
  s.loadInterstitial();  // one load at a time
  // 0.375 and 0.125 add up to exactly 0.5 in binary, so no rounding can move the moment of
  // readiness.
  pass(0.375);
  EXPECT_FALSE(s.isInterstitialReady());
  pass(0.125);
  EXPECT_TRUE(s.isInterstitialReady());
  EXPECT_EQ(sent(), std::vector<std::string>{"interstitial ready"});

  s.showInterstitial();
  // No time passes, but the worker and the main thread's queue still get their turn.
  pass(0);
  // Showing uses the loaded advert up, so the next show needs a new load.
  EXPECT_FALSE(s.isInterstitialReady());
  EXPECT_EQ(sent(), (std::vector<std::string>{"interstitial opened", "interstitial show succeeded",
                                              "impression interstitial"}));
  EXPECT_EQ(presenter.calls, std::vector<std::string>{"show interstitial"});
  pass(60);
  EXPECT_TRUE(sent().empty()) << "it stays until the player closes it";
  pressClose();
  pressClose();  // a second press finds it gone
  EXPECT_EQ(sent(), std::vector<std::string>{"interstitial closed"});
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"show interstitial", "hide advert"}));
  EXPECT_TRUE(offMainThread);

  s.showInterstitial();  // nothing loaded
  pass(0);
  EXPECT_EQ(sent(), std::vector<std::string>{"interstitial show failed"});
  // Counts the service's log lines except the one about its start. The seven are video available,
  // interstitial ready, the three of the show, the close and the failed show at the end.
  std::size_t lines = 0;
  for (const std::string& line : log.lines())
    if (line.find("ads: ") != std::string::npos && line.find("started") == std::string::npos) ++lines;
  EXPECT_EQ(lines, 7u) << "one line per callback";
}

// A rewarded video fills its bar in 5 s; the switches change how it ends.
TEST_F(LocalAdsTest, ARewardedVideoEarnsItsRewardWhenItsBarIsFull) {
  struct Case {
    const char* name;
    Options options;
    double closeAt;  // seconds after the show; 0: the video closes itself
    std::vector<std::string> afterShow;
  };
  // Availability drops before the video opens, since the loaded video is now in use.
  const std::vector<std::string> opening{"video unavailable", "video opened", "video started",
                                         "impression rewardedVideo"};
  const auto with = [&](std::vector<std::string> rest) {
    std::vector<std::string> all = opening;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  // The options are given by position: no fill, show fails, close before reward, self-close
  // seconds. Reordering those fields would change the cases without a compile error. A close at 6
  // s is past the 5 s bar and earns the reward; one at 4.9 s is not. Closing before the reward
  // swaps only the last two callbacks.
  const Case cases[] = {
      {"watched to the end", {}, 6, with({"video ended", "video rewarded", "video closed"})},
      {"closed early", {}, 4.9, with({"video closed"})},
      {"close reported first", {false, false, true, 0}, 6, with({"video ended", "video closed", "video rewarded"})},
      {"closes itself before the end", {false, false, false, 2}, 0, with({"video closed"})},
      {"closes itself after the end",
       {false, false, false, 7},
       0,
       with({"video ended", "video rewarded", "video closed"})},
      {"show fails", {false, true, false, 0}, 0, {"video show failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    presenter.calls.clear();
    LocalAdMediationService& s = make(c.options);
    pass(0.5);
    ASSERT_EQ(sent(), std::vector<std::string>{"video available"});
    s.showRewardedVideo();
    pass(0);
    if (c.closeAt > 0) {
      pass(c.closeAt);
      pressClose();
    } else {
      // No press here: the clock alone has to end the video. Where the show fails this is 0 and
      // just gives the worker another turn.
      pass(c.options.selfCloseSeconds);
    }
    EXPECT_EQ(sent(), c.afterShow);
    // A failed show sends a single callback; any list longer than that means the video was opened.
    const bool shown = c.afterShow.size() > 1;
    const std::vector<std::string> drawn =
        shown ? std::vector<std::string>{"show video 5.000000", "hide advert"} : std::vector<std::string>{};
    EXPECT_EQ(presenter.calls, drawn);
    pass(0.5);
    // After a failed show nothing new is announced, because the video was never used up and
    // remains available.
    EXPECT_EQ(sent(), shown ? std::vector<std::string>{"video available"} : std::vector<std::string>{})
        << "available again half a second after the close";
    EXPECT_TRUE(s.isRewardedVideoAvailable());
    // Ends the old service before the next case. make() builds the new one before it assigns, so
    // without this two would briefly run side by side.
    ads.reset();
  }
}

TEST_F(LocalAdsTest, WithoutFillNothingLoads) {
  LocalAdMediationService& s = make({true, false, false, 0});
  s.loadInterstitial();
  s.loadBanner("adaptive", "bottom");
  pass(0.5);
  // "video unavailable" answers the load begun by init, the failure answers loadInterstitial, and
  // the banner fails without a callback.
  EXPECT_EQ(sent(), (std::vector<std::string>{"video unavailable", "interstitial load failed"}));
  EXPECT_FALSE(s.isInterstitialReady());
  EXPECT_FALSE(s.isRewardedVideoAvailable());
  s.showRewardedVideo();
  pass(0);
  EXPECT_EQ(sent(), std::vector<std::string>{"video show failed"});
  EXPECT_TRUE(presenter.calls.empty());
}

TEST_F(LocalAdsTest, TheBannerShowsOnceAndHidesOnce) {
  LocalAdMediationService& s = make({});
  pass(0.5);
  // Drops the "video available" from the start, so that only the banner's callbacks are left to
  // compare.
  sent();
  s.loadBanner("adaptive", "bottom");
  s.loadBanner("adaptive", "bottom");
  pass(0);
  for (int frame = 0; frame < 3; ++frame) s.hideBanner();  // the play screen does it every frame
  pass(0);
  // The second load neither draws the banner again nor reports another impression, and the
  // repeated hides reach the presenter once.
  EXPECT_EQ(sent(), std::vector<std::string>{"impression banner"});
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"show banner", "hide banner"}));
}

TEST_F(LocalAdsTest, SettingsSwitchTheBehaviour) {
  Settings settings;
  // With nothing in the settings, the second argument alone decides the self-close time: 2 s when
  // true, none when false.
  EXPECT_EQ(LocalAdMediationService::optionsFromSettings(settings, true).selfCloseSeconds, 2.0);
  EXPECT_EQ(LocalAdMediationService::optionsFromSettings(settings, false).selfCloseSeconds, 0.0);
  ASSERT_TRUE(settings.loadFromText(
      R"({"adsNoFill": true, "adsShowFails": true, "adsCloseBeforeReward": true, "adsSelfCloseSeconds": -4})"));
  const Options options = LocalAdMediationService::optionsFromSettings(settings, true);
  EXPECT_TRUE(options.noFill);
  EXPECT_TRUE(options.showFails);
  EXPECT_TRUE(options.closeBeforeReward);
  // A negative time counts as 0, which leaves the closing to the player. The given setting also
  // overrides the 2 s that true would bring.
  EXPECT_EQ(options.selfCloseSeconds, 0.0);
}

}  // namespace
}  // namespace zibbo
