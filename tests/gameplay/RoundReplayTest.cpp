// Whole rounds from a seed and timed pointer events, without a window: a bot plays one to its
// end, the recording of its pointer replays it exactly, and a kept recording pins the rules'
// arithmetic with the hash of the game it gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "ReplayRecording.h"

namespace zibbo::testing {
namespace {

using Rows = std::vector<std::string>;

constexpr std::uint32_t kSeed = 20260101u;
constexpr std::uint32_t kBotSeed = 30u;
// 36000 frames, the cap for both the bot and the replay. A bot that uses them all up has not
// finished its round, and the first test then stops as failed.
constexpr int kMaxFrames = 60 * 60 * 10;
const Rows kStartingBoard = {"123456712", "234567123", "345671234", "456712345", "567123456", "671234567"};

class Round : public PlayTest {
 protected:
  // Controls, seed and board have to be the same for the bot's round and for a replay: the
  // recording holds pointer events, and these give the same shots only from the same start.
  void begin() {
    gm->controlScheme = Controls::TAP_AND_DRAG;
    startRound(kSeed, kStartingBoard);
  }
};

TEST_F(Round, ABotPlaysASeededRoundToItsEnd) {
  begin();
  const int frames = playWithBot(kBotSeed, kMaxFrames);
  ASSERT_LT(frames, kMaxFrames) << "the round ended";
  EXPECT_TRUE(playfield->gameOver);
  EXPECT_FALSE(playfield->gunEnabled);
  EXPECT_GT(stats().zibbosUsed, 5);
  // A shot enters both the fired list and the statistics, so the two counts must agree.
  EXPECT_EQ(static_cast<std::int32_t>(fired.size()), stats().zibbosUsed);
  EXPECT_EQ(stats().totalScore, stats().score + stats().styleBonus + stats().zibbosUsedBonus + stats().completionBonus);
  // With ZIBBO_PRINT_REPLAY set, the test prints the frames, shots, score, hash and recording text
  // that the kept-recording test compares with its constants.
  if (std::getenv("ZIBBO_PRINT_REPLAY")) {
    std::printf("frames %d, shots %d, won %d, score %d, hash 0x%016llx\n%s", frames, stats().zibbosUsed,
                stats().won ? 1 : 0, stats().totalScore, static_cast<unsigned long long>(gameHash()),
                recordingText().c_str());
  }
}

TEST_F(Round, ItsRecordingReplaysToTheSameGame) {
  begin();
  playWithBot(kBotSeed, kMaxFrames);
  // Taken before the restart, because the second round writes to the same fired list and
  // statistics.
  const std::uint64_t played = gameHash();
  const std::vector<ZibboTypeEnum> pieces = fired;
  const std::int32_t score = stats().totalScore;
  // The events go through their text form, so writing and parsing are covered too; the size check
  // stops the test before an incomplete list is replayed.
  const std::vector<PointerEvent> events = parseRecording(recordingText());
  ASSERT_EQ(events.size(), recorded.size());

  restartPlayScreen();
  begin();
  replay(events, kMaxFrames);
  EXPECT_EQ(fired, pieces);
  EXPECT_EQ(stats().totalScore, score);
  EXPECT_EQ(gameHash(), played);
}

TEST_F(Round, TheKeptRecordingGivesTheKeptGame) {
  begin();
  const int frames = replay(parseRecording(kReplayRecording), kMaxFrames);
  EXPECT_TRUE(playfield->gameOver);
  EXPECT_EQ(frames, kReplayFrames);
  EXPECT_EQ(stats().zibbosUsed, kReplayShots);
  EXPECT_EQ(stats().totalScore, kReplayTotalScore);
  char hash[32];
  std::snprintf(hash, sizeof hash, "0x%016llx", static_cast<unsigned long long>(gameHash()));
  EXPECT_EQ(gameHash(), kReplayHash) << "the game now hashes to " << hash
                                     << "; a deliberate change of the rules' arithmetic updates ReplayRecording.h";
}

}  // namespace
}  // namespace zibbo::testing
