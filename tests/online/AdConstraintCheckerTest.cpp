// The ad frequency limiter on a fake clock whose local time is UTC + 2 h, on 2026-01-15: the
// remote gate of the pre-game offer, the records after each kind of show, the game counters,
// the merge that never shortens, the Tutorial mode and remote seconds past the calendar's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "gameplay/modes/GameSetup.h"
#include "online/ads/AdConstraintChecker.h"
#include "profile/PlayerData.h"
#include "profile/ProfileWorld.h"

namespace zibbo {
namespace {

// Runs the ad limiter through a table of named cases, each a lambda called by one parameterized
// test on a new fixture. A case moves the fake clock or ends games, asks for a verdict and
// compares the saved profile with exact values. Interstitials and rewarded video have separate
// records, both with a reset time, a block time and two game counters. A check can itself write to
// the store, so the order of calls inside a case matters.
constexpr auto PRE_GAME = RewardedVideoType::REWARDED_VIDEO_PRE_GAME;
constexpr auto LIFE = RewardedVideoType::REWARDED_VIDEO_LIFE;
constexpr std::int64_t kInt64Max = 9223372036854775807;
constexpr std::int64_t kInt32Max = 2147483647;

class AdLimiterTest;

struct LimiterCase {
  const char* name;
  std::function<void(AdLimiterTest&)> run;
};

void PrintTo(const LimiterCase& c, std::ostream* os) { *os << c.name; }

// The cases are lambdas, not members, so what they use must be public: the using-declarations
// republish the inherited clock, store and remote config for them.
class AdLimiterTest : public test::ProfileWorld, public ::testing::WithParamInterface<LimiterCase> {
 protected:
  // The mode is a static that outlives the fixture; a Tutorial left over from another test would
  // make the limiter refuse.
  AdLimiterTest() {
    clock.setUtcOffsetSeconds(2 * 3600);
    at(12, 0, 0);
    GameSetup::gameMode = GameModeEnum::Classic;
  }

 public:
  using test::ProfileWorld::clock;
  using test::ProfileWorld::memory;
  using test::ProfileWorld::remote;

  // The clock at that local time of January 2026.
  void onDay(int day, int hour, int minute, int second, int millisecond = 0) {
    // The parts are local time labelled as UTC, and taking off the two-hour offset gives the real
    // instant. Day 16 at 00:00 becomes 22:00 UTC on day 15.
    clock.setUtcNow(
        DateTime::fromParts(2026, 1, day, hour, minute, second, millisecond, DateTimeKind::Utc).addHours(-2));
  }
  void at(int hour, int minute, int second, int millisecond = 0) { onDay(15, hour, minute, second, millisecond); }
  void offerGateOpen() { remote.setActiveValue("PredictWatchRVToEnd", "true"); }

  // The saved text of a key, or "absent".
  std::string saved(std::string_view key) const {
    // Looks in the raw store rather than through PlayerData, so a key that was not written shows
    // as absent instead of as some default.
    const MemoryStore::Value* v = memory.find(key);
    if (!v) return "absent";
    if (const auto* i = std::get_if<std::int32_t>(v)) return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    return "float";
  }
  std::vector<std::string> keysSaved() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : memory.table()) out.push_back(key);
    return out;
  }

  AdConstraintChecker& limiter = AdConstraintChecker::instance();
};

TEST_P(AdLimiterTest, Case) { GetParam().run(*this); }

const LimiterCase kCases[] = {
    {"FreshProfile",
     [](AdLimiterTest& t) {
       // This check comes before the snapshot, so the keys it writes stay out of the difference
       // taken below.
       EXPECT_TRUE(t.limiter.IsInterstitialEnabled());
       const auto before = t.keysSaved();
       EXPECT_FALSE(t.limiter.IsRewardedVideoEnabled(PRE_GAME)) << "the built-in gate keeps the offer off";
       auto after = t.keysSaved();
       std::erase_if(after,
                     [&](const std::string& k) { return std::find(before.begin(), before.end(), k) != before.end(); });
       EXPECT_EQ(after, std::vector<std::string>{"rewardedVideoEnabled"});
       EXPECT_EQ(t.saved("rewardedVideoEnabled"), "0");
       t.offerGateOpen();
       EXPECT_TRUE(t.limiter.IsRewardedVideoEnabled(PRE_GAME));
       EXPECT_EQ(t.saved("rewardedVideoEnabled"), "1");
     }},
    {"InterstitialOpenedAtNoon",
     [](AdLimiterTest& t) {
       t.offerGateOpen();
       t.limiter.OnInterstitialShown();
       // Local, not UTC: 12:10:00 on 2026-01-15.
       EXPECT_EQ(t.saved("interstitialTimeToResetConstraintsDate"), "639040758000000000");
       // Game ends cannot lift this hold in practice: the counters sit at a maximum, and the three
       // games below lower the reset counter by just three.
       EXPECT_EQ(PlayerData::interstitialNumberOfGamesToBlockUntil(), kInt64Max);
       EXPECT_EQ(PlayerData::interstitialNumberOfGamesToResetConstraints(), kInt64Max);
       EXPECT_EQ(PlayerData::rewardedVideoNumberOfGamesToBlockUntil(), kInt32Max);
       EXPECT_EQ(PlayerData::rewardedVideoNumberOfGamesToResetConstraints(), kInt32Max);
       for (int game = 0; game < 3; ++game) t.limiter.OnGameEnded();
       EXPECT_EQ(PlayerData::interstitialNumberOfGamesToResetConstraints(), kInt64Max - 3);
       // An interstitial also holds the pre-game offer, for 180 seconds against its own 600. Both
       // limits are tested one millisecond early and exactly on time, so the end moment itself
       // counts as released.
       t.at(12, 2, 59, 999);
       EXPECT_FALSE(t.limiter.IsRewardedVideoEnabled(PRE_GAME));
       t.at(12, 3, 0);
       EXPECT_TRUE(t.limiter.IsRewardedVideoEnabled(PRE_GAME));
       t.at(12, 9, 59, 999);
       EXPECT_FALSE(t.limiter.IsInterstitialEnabled());
       EXPECT_EQ(t.saved("interstitialEnabled"), "0");
       t.at(12, 10, 0);
       EXPECT_TRUE(t.limiter.IsInterstitialEnabled());
       EXPECT_EQ(t.saved("interstitialTimeToResetConstraintsDate"), "0");
       EXPECT_EQ(PlayerData::interstitialNumberOfGamesToResetConstraints(), 0);
     }},
    {"OfferShownAtNoon",
     [](AdLimiterTest& t) {
       t.offerGateOpen();
       t.limiter.OnRewardedVideoOfferShown();
       t.at(12, 9, 59, 999);
       EXPECT_FALSE(t.limiter.IsInterstitialEnabled());
       t.at(12, 10, 0);
       EXPECT_TRUE(t.limiter.IsInterstitialEnabled());
       // The offer holds itself until the next local midnight: 639041184000000000 is 42,600
       // seconds of 100 ns ticks after the 12:10 value of the previous case, which is 11 h 50 min.
       t.at(23, 59, 59, 999);
       EXPECT_FALSE(t.limiter.IsRewardedVideoEnabled(PRE_GAME));
       EXPECT_EQ(t.saved("rewardedVideoTimeToResetConstraintsDate"), "639041184000000000");
       t.onDay(16, 0, 0, 0);
       EXPECT_TRUE(t.limiter.IsRewardedVideoEnabled(PRE_GAME));
     }},
    {"OneGameToResetReleasesAfterOneGameEnd",
     [](AdLimiterTest& t) {
       // The arguments are seconds to reset, seconds to block, games to block and games to reset.
       // With the reset time a year away, the one game end is what releases.
       t.limiter.SetInterstitialConstraintsWithRelativeTimeInSeconds(365 * 86400, -1, -1, 1);
       EXPECT_FALSE(t.limiter.IsInterstitialEnabled());
       t.limiter.OnGameEnded();
       EXPECT_TRUE(t.limiter.IsInterstitialEnabled());
     }},
    {"PassedBlockWaitsForItsTwoGames",
     [](AdLimiterTest& t) {
       const DateTime now = DateTime::fromParts(2026, 1, 15, 12, 0, 0);
       // The block time has passed but two block games remain. After two game ends the reset
       // counter, begun at 5, has not run out, so the release comes from the block pair.
       t.limiter.SetInterstitialConstraints(DateTime::maxValue(), now.addSeconds(-1), 2, 5);
       EXPECT_FALSE(t.limiter.IsInterstitialEnabled());
       t.limiter.OnGameEnded();
       EXPECT_FALSE(t.limiter.IsInterstitialEnabled());
       t.limiter.OnGameEnded();
       EXPECT_TRUE(t.limiter.IsInterstitialEnabled()) << "block time and games both ran out";
     }},
    {"ASecondShowNeverShortens",
     [](AdLimiterTest& t) {
       t.limiter.SetRewardedVideoConstraintsWithRelativeTimeInSeconds(600, 300, 4, 6);
       t.at(12, 1, 0);
       // Counted from 12:01 these would give 12:02, 12:01:30, 2 and 3, which are below the stored
       // values, so nothing changes.
       t.limiter.SetRewardedVideoConstraintsWithRelativeTimeInSeconds(60, 30, 2, 3);
       EXPECT_EQ(PlayerData::rewardedVideoTimeToResetConstraints(), DateTime::fromParts(2026, 1, 15, 12, 10, 0));
       EXPECT_EQ(PlayerData::rewardedVideoDateToBlockUntil(), DateTime::fromParts(2026, 1, 15, 12, 5, 0));
       EXPECT_EQ(PlayerData::rewardedVideoNumberOfGamesToBlockUntil(), 4);
       EXPECT_EQ(PlayerData::rewardedVideoNumberOfGamesToResetConstraints(), 6);
       // Each field is merged by itself: 12:21 and 7 replace 12:10 and 4, while 3 loses to the
       // stored 6.
       t.limiter.SetRewardedVideoConstraintsWithRelativeTimeInSeconds(1200, 30, 7, 3);
       EXPECT_EQ(PlayerData::rewardedVideoTimeToResetConstraints(), DateTime::fromParts(2026, 1, 15, 12, 21, 0));
       EXPECT_EQ(PlayerData::rewardedVideoNumberOfGamesToBlockUntil(), 7);
       EXPECT_EQ(PlayerData::rewardedVideoNumberOfGamesToResetConstraints(), 6);
       EXPECT_EQ(t.saved("rewardedVideoEnabled"), "absent") << "setting leaves the flag alone";
     }},
    {"TutorialRefusesAndLeavesTheRecord",
     [](AdLimiterTest& t) {
       GameSetup::gameMode = GameModeEnum::Tutorial;
       EXPECT_FALSE(t.limiter.IsInterstitialEnabled());
       EXPECT_EQ(t.keysSaved(), std::vector<std::string>{}) << "a releasable record is not touched";
       GameSetup::gameMode = GameModeEnum::Classic;
       EXPECT_TRUE(t.limiter.IsInterstitialEnabled());
     }},
    {"LivesVideoWhileThePreGameOfferIsHeld",
     [](AdLimiterTest& t) {
       t.offerGateOpen();
       t.limiter.OnRewardedVideoOfferShown();
       // Counting writes catches a flag rewritten with the same value, which comparing the saved
       // text would miss.
       const int writes = t.memory.writesOf("rewardedVideoEnabled");
       EXPECT_TRUE(t.limiter.IsRewardedVideoEnabled(LIFE));
       EXPECT_EQ(t.memory.writesOf("rewardedVideoEnabled"), writes) << "nothing read or written";
       EXPECT_FALSE(t.limiter.IsRewardedVideoEnabled(PRE_GAME));
     }},
    {"RemoteSecondsPastTheCalendarClampToItsEnd",
     [](AdLimiterTest& t) {
       t.remote.setActiveValue("InterstitialSecondsFromNowToResetConstraintsAfterInterstitialIsShown",
                               "9223372036854775807");
       t.limiter.OnInterstitialShown();
       EXPECT_EQ(t.saved("interstitialTimeToResetConstraintsDate"), "3155378975999999999");
       t.at(12, 10, 0);
       EXPECT_FALSE(t.limiter.IsInterstitialEnabled()) << "a wrapped time would lie in the past";
       t.clock.setUtcNow(DateTime::maxValue().addDays(-1));
       EXPECT_FALSE(t.limiter.IsInterstitialEnabled());
     }},
};

// GoogleTest needs these names to be unique and free of spaces and punctuation, so a new case's
// name must be too.
INSTANTIATE_TEST_SUITE_P(AdLimiter, AdLimiterTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LimiterCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zibbo
