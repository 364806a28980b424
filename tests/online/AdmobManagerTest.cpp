// The ad manager over the scripted mediation SDK, whose callbacks come from another thread:
// the start-up, serving under the limiter, the handlers' work on the main thread in firing
// order, the reward flag against the order of reward and close, and the impression report.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioClipRegistry.h"
#include "engine/AudioSource.h"
#include "engine/SilentAudioBackend.h"
#include "frontend/AudioManager.h"
#include "gameplay/modes/GameSetup.h"
#include "online/CloudWorld.h"
#include "online/ads/AdConstraintChecker.h"
#include "online/ads/AdmobManager.h"
#include "services/FakeAdMediationService.h"

namespace zibbo {
namespace {

// Runs the ad manager against a fake mediation SDK and checks the calls it makes, the events it
// raises and what it stores. Tests raise SDK callbacks from a second thread; apart from
// impressions, the handlers' work waits until pump() runs a frame on the main thread, so
// assertions before and after it see different states. The manager starts the SDK when its
// instance is first requested, and the fake logs that start-up, which is why most tests begin with
// started(). Serving an interstitial also goes through the limiter and its stored record.
class AdmobManagerTest : public test::CloudWorld {
 protected:
  AdmobManagerTest() {
    Services::provide<AdMediationService>(&sdk);
    GameSetup::gameMode = GameModeEnum::Classic;
    PlayerData::setMusicActive(true);
  }
  // The singletons are reset while the SDK is still registered, and the pointer is withdrawn
  // before the member it refers to is destroyed.
  ~AdmobManagerTest() override {
    ResetHooks::resetAll();
    Services::provide<AdMediationService>(nullptr);
  }

  // The run's audio manager with one music track, playing.
  AudioSource& playingTrack() {
    GameObject& object = world->persistentScene().CreateObject(AudioManager::kObjectName);
    // The object stays inactive until both track lists are filled, so the manager is activated
    // with its music already in place. The lists run in parallel, with one entry in each for the
    // track.
    object.SetActive(false);
    auto& manager = object.AddComponent<AudioManager>();
    auto& track = object.CreateChild("track").AddComponent<AudioSource>();
    track.setClip(clips.add(AudioClip::tone("music01", 220, 1.0f)));
    track.setLoop(true);
    manager.musicTracks.emplace_back(&track);
    manager.musicTrackNames.push_back("Track 0");
    object.SetActive(true);
    AudioManager::PlayCurrentTrack();
    return track;
  }
  // The manager made, its start-up calls forgotten.
  AdmobManager& started() {
    AdmobManager& ads = AdmobManager::instance();
    sdk.clearCalls();
    return ads;
  }
  // An interstitial held by the limiter until long after now.
  void limiterRefuses() {
    AdConstraintChecker::instance().SetInterstitialConstraintsWithRelativeTimeInSeconds(3600, -1, -1, -1);
  }

  FakeAdMediationService sdk;
  SilentAudioBackend backend;
  // Both guards are declared after the object they publish, so on destruction the guard goes
  // first, while its object still exists.
  ScopedService<AudioBackend> backendGuard{&backend};
  AudioClipRegistry clips;
  ScopedService<AudioClipRegistry> clipsGuard{&clips};
};

TEST_F(AdmobManagerTest, FirstUseStartsTheSdkWithTheConsentOfThatMoment) {
  PlayerData::setAcceptedPrivacyPolicy(false);
  AdmobManager& ads = AdmobManager::instance();
  const std::string key(AdmobManager::MEDIATION_APP_KEY);
  EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{8}"))) << key;
  // The whole call list is compared, so the order counts: metadata, consent and network tracking
  // come before init, and the first interstitial load after it.
  EXPECT_EQ(sdk.calls(),
            (std::vector<std::string>{"setMetaData(social_network_is_cache_flag, IMAGE)", "setConsent(false)",
                                      "shouldTrackNetworkState(true)", "init(" + key + "; rewardedVideo, interstitial)",
                                      "loadInterstitial"}));
  // Accepted later in the run: the SDK hears of it at the next start only.
  PlayerData::setAcceptedPrivacyPolicy(true);
  EXPECT_EQ(&AdmobManager::instance(), &ads);
  EXPECT_EQ(sdk.countOf("setConsent(true)"), 0u);
  // Dropping the singleton stands in for a new run: the next instance() repeats the start-up and
  // now reads the accepted consent.
  ResetHooks::resetAll();
  AdmobManager::instance();
  EXPECT_EQ(sdk.countOf("setConsent(true)"), 1u);
}

TEST_F(AdmobManagerTest, ServingAsksTheLimiterWheneverOneIsLoaded) {
  struct Case {
    const char* name;
    bool ready, refuses, ignoreConstraints;
    bool shown;
    std::vector<std::string> calls;
    const char* interstitialEnabled;  // the limiter's stored verdict; nullptr: not asked
  };
  // With nothing loaded, the call asks for a load and does not consult the limiter. Ignoring the
  // constraints does not skip the limiter: its refusal is still stored as 0, and the ad is shown
  // regardless.
  const Case cases[] = {
      {"none loaded", false, false, false, false, {"loadInterstitial"}, nullptr},
      {"limiter refusing", true, true, false, false, {}, "0"},
      {"constraints ignored", true, true, true, true, {"showInterstitial"}, "0"},
      {"limiter allowing", true, false, false, true, {"showInterstitial"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The refusing rows leave a hold in the profile that would also refuse the last row, so the
    // store is emptied before each one.
    memory.deleteAll();
    AdmobManager& ads = started();
    sdk.interstitialReady = c.ready;
    if (c.refuses) limiterRefuses();
    EXPECT_EQ(ads.serveInterstitialFromCampaign(c.ignoreConstraints), c.shown);
    EXPECT_EQ(sdk.calls(), c.calls);
    if (c.interstitialEnabled)
      EXPECT_EQ(memory.getInt(PlayerData::KEY_INTERSTITIAL_ENABLED), std::stoi(c.interstitialEnabled));
    else
      EXPECT_FALSE(memory.hasKey(PlayerData::KEY_INTERSTITIAL_ENABLED));
  }
}

TEST_F(AdmobManagerTest, CallbacksRunOnTheMainThreadInTheNextFrameInFiringOrder) {
  AdmobManager& ads = started();
  std::vector<std::string> raised;
  const std::thread::id main = std::this_thread::get_id();
  bool allOnMain = true;
  // Builds a handler that logs its label and checks its thread. The label is captured by value
  // because the parameter is gone by the time the handler runs.
  const auto note = [&](const char* name) {
    return [&, name] {
      raised.push_back(name);
      allOnMain = allOnMain && std::this_thread::get_id() == main;
    };
  };
  const Subscription s1 = ads.OnAdOpeningEvent.subscribe(note("opening"));
  const Subscription s2 = ads.OnAdClosedEvent.subscribe(note("closed"));
  const Subscription s3 = ads.OnRewardBasedVideoAdClosedEvent.subscribe(note("video closed"));
  const Subscription s4 = ads.OnRewardedVideoAdShowFailedEvent.subscribe(note("video show failed"));
  sdk.fromOtherThread([&] {
    sdk.onInterstitialAdReady.raise();
    sdk.onInterstitialAdLoadFailed.raise(AdError{509, "no fill"});
    sdk.onInterstitialAdOpened.raise();
    sdk.onInterstitialAdShowSucceeded.raise();
    sdk.onInterstitialAdShowFailed.raise(AdError{});
    sdk.onInterstitialAdClicked.raise();
    sdk.onInterstitialAdClosed.raise();
    sdk.onRewardedVideoAvailabilityChanged.raise(false);
    sdk.onRewardedVideoAdOpened.raise();
    sdk.onRewardedVideoAdStarted.raise();
    sdk.onRewardedVideoAdEnded.raise();
    sdk.onRewardedVideoAdClicked.raise(AdPlacement{});
    sdk.onRewardedVideoAdClosed.raise();
    sdk.onRewardedVideoAdShowFailed.raise(AdError{});
  });
  EXPECT_TRUE(analytics.eventNames().empty()) << "nothing runs before the next frame";
  EXPECT_TRUE(raised.empty());
  pump();
  // Fourteen callbacks give ten names, so some of them report no analytics event. Both the order
  // and the exact spelling are compared.
  EXPECT_EQ(analytics.eventNames(),
            (std::vector<std::string>{"handle_ad_loaded_interstitial", "handle_ad_failed_to_load_interstital",
                                      "handle_ad_opened_interstital", "handle_ad_left_application_interstital",
                                      "handle_ad_closed_interstital", "handle_ad_loaded_reward",
                                      "handle_ad_opened_reward", "handle_ad_left_application_reward",
                                      "handle_ad_started_reward", "handle_ad_closed_reward"}));
  EXPECT_EQ(raised, (std::vector<std::string>{"opening", "closed", "video closed", "video show failed"}));
  EXPECT_TRUE(allOnMain);
}

TEST_F(AdmobManagerTest, AnInterstitialStopsTheMusicAndUpdatesTheLimiterUntilItCloses) {
  AudioSource& track = playingTrack();
  ASSERT_TRUE(track.isPlaying());
  AdmobManager& ads = started();
  int closes = 0;
  // The check sits inside the handler because looking after the frame could not tell whether the
  // music resumed before or after subscribers heard of the close.
  const Subscription s = ads.OnAdClosedEvent.subscribe([&] {
    ++closes;
    EXPECT_TRUE(track.isPlaying()) << "the music is back before the play screen hears of it";
  });
  sdk.fromOtherThread([&] { sdk.onInterstitialAdOpened.raise(); });
  pump();
  EXPECT_FALSE(track.isPlaying());
  // One opening updates both records: the next interstitial is held for 600 seconds and the
  // rewarded offer for 180.
  EXPECT_EQ(PlayerData::interstitialTimeToResetConstraints(), clock.localNow().addSeconds(600));
  EXPECT_EQ(PlayerData::rewardedVideoTimeToResetConstraints(), clock.localNow().addSeconds(180));
  EXPECT_TRUE(sdk.calls().empty());
  sdk.fromOtherThread([&] { sdk.onInterstitialAdClosed.raise(); });
  pump();
  EXPECT_TRUE(track.isPlaying());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(sdk.calls(), std::vector<std::string>{"loadInterstitial"}) << "the next one is asked for";
}

// What a close handler sees of the flag depends on whether the SDK reported the reward first.
TEST_F(AdmobManagerTest, TheRewardFlagFollowsTheOrderOfRewardAndClose) {
  struct Case {
    const char* name;
    bool subscribed;
    bool rewardFirst;
    bool flagAtClose, flagAfter;
  };
  // In the first row the close handler already finds the flag set. In the second it still reads
  // false, and the reward that follows sets it in the same frame. In the third there is no reward
  // subscriber, so the flag stays false although the reward came first.
  const Case cases[] = {
      {"reward then close", true, true, true, true},
      {"close then reward", true, false, false, true},
      {"nobody waits for the reward", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row a new manager, since the flag would otherwise carry over from the row before.
    ResetHooks::resetAll();
    analytics.clear();
    AdmobManager& ads = started();
    int rewards = 0;
    // Empty until the close handler runs, so a handler that was not called differs from one that
    // read false.
    std::optional<bool> flagAtClose;
    Subscription rewarded;
    if (c.subscribed)
      rewarded = ads.OnAdRewardedEvent.subscribe([&] {
        ++rewards;
        EXPECT_FALSE(ads.RewardedEventFired) << "raised first, then set";
      });
    const Subscription closed =
        ads.OnRewardBasedVideoAdClosedEvent.subscribe([&] { flagAtClose = ads.RewardedEventFired; });
    sdk.fromOtherThread([&] {
      if (c.rewardFirst) sdk.onRewardedVideoAdRewarded.raise(AdPlacement{"DefaultRewardedVideo", "Reward", 1});
      sdk.onRewardedVideoAdClosed.raise();
      if (!c.rewardFirst) sdk.onRewardedVideoAdRewarded.raise(AdPlacement{});
    });
    pump();
    EXPECT_EQ(flagAtClose, std::optional<bool>(c.flagAtClose));
    EXPECT_EQ(ads.RewardedEventFired, c.flagAfter);
    EXPECT_EQ(rewards, c.subscribed ? 1 : 0);
    EXPECT_EQ(analytics.eventCount("handle_ad_rewarded_reward"), 1u) << "reported either way";
  }
}

TEST_F(AdmobManagerTest, TheNextShownVideoClearsTheFlag) {
  AdmobManager& ads = started();
  // Set by hand to stand for an earlier reward. A show that finds no video returns false, makes no
  // SDK call and leaves the flag; a show that goes ahead clears it.
  ads.RewardedEventFired = true;
  EXPECT_FALSE(ads.showRewardedVideoAd()) << "none available";
  EXPECT_TRUE(ads.RewardedEventFired);
  EXPECT_TRUE(sdk.calls().empty());
  sdk.rewardedVideoAvailable = true;
  EXPECT_TRUE(ads.IsRewardedVideoLoaded());
  EXPECT_TRUE(ads.showRewardedVideoAd());
  EXPECT_FALSE(ads.RewardedEventFired);
  EXPECT_EQ(sdk.calls(), std::vector<std::string>{"showRewardedVideo"});

  // The log is not cleared here, so the banner calls follow the earlier video call in the expected
  // list.
  ads.loadBanner();
  ads.removeBanner();
  EXPECT_EQ(sdk.calls(), (std::vector<std::string>{"showRewardedVideo", "loadBanner(adaptive, bottom)", "hideBanner"}));
}

// The impression is reported at once, on the SDK's thread; the revenue is 0 when none came.
TEST_F(AdmobManagerTest, ImpressionsAreReportedOnTheCallbacksThread) {
  started();
  // Three impressions give two events: the first has no data and is dropped, the second has no
  // revenue and is reported as 0.0.
  sdk.fromOtherThread([&] {
    sdk.onImpressionSuccess.raise(std::nullopt);
    sdk.onImpressionSuccess.raise(AdImpressionData{"local", "interstitial", "placeholder", std::nullopt});
    sdk.onImpressionSuccess.raise(AdImpressionData{"net", "rewardedVideo", "video 1", 0.0125});
  });
  const auto events = analytics.events();
  // Stops the test on a mismatch, as the lines below index both events. No pump() came before, so
  // the events were sent without waiting for a frame.
  ASSERT_EQ(events.size(), 2u) << "none without data; nothing waits for the frame";
  const auto parameters = [](const char* network, const char* unit, const char* format, double value) {
    return AnalyticsParameters{{"ad_platform", std::string(AdMediationService::kPlatformName)},
                               {"ad_source", std::string(network)},
                               {"ad_unit_name", std::string(unit)},
                               {"ad_format", std::string(format)},
                               {"currency", std::string("USD")},
                               {"value", value}};
  };
  EXPECT_EQ(events[0].name, "ad_impression");
  EXPECT_EQ(events[0].parameters, parameters("local", "interstitial", "placeholder", 0.0));
  EXPECT_EQ(events[1].parameters, parameters("net", "rewardedVideo", "video 1", 0.0125));
  EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
}  // namespace zibbo
