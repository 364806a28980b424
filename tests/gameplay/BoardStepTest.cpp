// The board step: the ceiling and its pushes, the rock's blast, the death sequence, the won
// round and the mood shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "core/Log.h"
#include "profile/GameInventory.h"

namespace zibbo::testing {
namespace {

using G = GameModeEnum;
using M = ZibboMoodEnum;
using S = ZibboStateEnum;
using T = ZibboTypeEnum;
using Rows = std::vector<std::string>;

// Adds to the play fixture a way to run the ceiling to its target without whole game frames, and a
// counter for sounds in the recorded history.
class BoardStep : public PlayTest {
 protected:
  // Board steps until the ceiling reaches its target.
  int slide(float dt) {
    int steps = 0;
    // The exact float comparison relies on the last step landing on the target itself. The cap of
    // 1000 keeps a ceiling that never arrives from hanging the run.
    while (board().yViseOffset != board().destYViseOffset && steps < 1000) {
      board().UpdateBoard(dt);
      ++steps;
    }
    return steps;
  }
  static long count(const std::vector<std::string>& sounds, const std::string& name) {
    return std::count(sounds.begin(), sounds.end(), name);
  }
};

TEST_F(BoardStep, TheShotThatFillsTheBarLowersTheCeilingWhenItLands) {
  // No two touching pieces alike: a shot under them bursts and releases nothing.
  startRound(8u, {"123123123", "456456456"});
  // Target and displayed amount are set together so that the bar has no pending change of its own.
  // Firing adds 0.12, and 0.9 + 0.12 = 1.02 takes the bar past full.
  gun().energyTarget = gun().energyAmount = 0.9f;
  // A quarter turn is straight up, which brings the shot to column 4 under the two filled rows, in
  // row 2.
  gun().gunAngleRad = std::numbers::pi_v<float> / 2;
  AudioManager::clearHistory();
  gun().fireZibbo();
  // The energy is added at the moment of firing, but the bar is emptied and the ceiling sent down
  // when the shot lands.
  EXPECT_FLOAT_EQ(gun().energyTarget, 1.02f);
  while (board().zibboBeingFired) frame();
  ASSERT_NE(board().getZibbo(4, 2), nullptr);
  EXPECT_EQ(board().getZibbo(4, 2)->state, S::ZIBBO_STATE_IN_BOARD);
  EXPECT_EQ(gun().energyTarget, 0.0f) << "the bar starts again";
  EXPECT_FLOAT_EQ(board().destYViseOffset, ZibboBoard::STARTING_VISE_OFFSET - GameConstants::ZIBBO_HEIGHT);
  for (std::int32_t col = 0; col < 9; ++col) EXPECT_EQ(board().getZibbo(col, 0)->mood, M::ZIBBO_MOOD_VISE_ALERT);
  EXPECT_EQ(gm->viseFlashes, 1);
  EXPECT_EQ(count(played(), "redPlasmaRetract"), 1);

  // The slide: one 0.01 per board step; the ceiling object turns backwards as it comes down.
  std::vector<std::int32_t> indices{playfield->vise->currentIndex};  // it started in the landing frame
  int steps = 0;
  while (board().yViseOffset != board().destYViseOffset) {
    frame();
    ++steps;
    // Four samples are enough to see the index count down and wrap from 0 back to 2.
    if (indices.size() < 4) indices.push_back(playfield->vise->currentIndex);
  }
  // A row of 0.62 at 0.01 per step takes 62 steps; accumulated float rounding can cost one more.
  EXPECT_TRUE(steps == 62 || steps == 63) << steps;
  EXPECT_EQ(indices, (std::vector<std::int32_t>{2, 1, 0, 2}));
  EXPECT_EQ(count(played(), "drillPress"), 1);
  // The sound flag is checked one frame after the ceiling has stopped.
  frame();
  EXPECT_FALSE(playfield->vise->soundPlaying);
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 1);
}

// The slide moves a fixed distance per board step and ignores dt, so halving the frame rate leaves
// the step count alone and doubles the time taken.
TEST_F(BoardStep, OneRowTakesTheSameStepsAtAnyFrameRate) {
  startRound(8u, {"121212121"});
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
    board().pushDown();
    const int steps = slide(dt);
    EXPECT_TRUE(steps == 62 || steps == 63) << steps << " at " << dt;
  }
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 2);
  // The level count follows the target offset: it reads 3 straight after the push, before the
  // ceiling has moved.
  board().pushDown();
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 3);
}

TEST_F(BoardStep, TheCeilingObjectFollowsTheOffset) {
  // The scene object is created before the playfield is rebuilt, so that the new playfield can
  // pick it up. Drawing then writes the offset to y and keeps the x and z the scene gave it.
  GameObject& viseObject = world.CreateObject("vise");
  viseObject.transform().setLocalPosition({0.25f, 9.0f, 2.0f});
  newPlayfield();
  startRound(8u, {"121212121"});
  board().pushDown();
  slide(kFrameTime);
  playfield->draw();
  EXPECT_FLOAT_EQ(viseObject.transform().localPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(viseObject.transform().localPosition().y, board().yViseOffset);
  EXPECT_FLOAT_EQ(viseObject.transform().localPosition().z, 2.0f);
}

// One use of the booster: the stock, the rows pushed down beforehand, and the rows, stock and
// store panel expected afterwards.
struct PushUpCase {
  const char* what;
  std::int32_t balance;
  int pushesDownFirst;
  std::int32_t levelsAfter;
  std::int32_t balanceAfter;
  bool store;
};

class PushUp : public BoardStep, public ::testing::WithParamInterface<PushUpCase> {};

// With one left and two rows down, the push spends it and leaves one row. At the top nothing is
// spent, and an unlimited balance stays as it is. With 0 or -1 the ceiling keeps its row and the
// store opens.
TEST_P(PushUp, ThePushRoofBooster) {
  const PushUpCase& c = GetParam();
  startRound(8u, {"121212121"});
  PlayerData::setPushRoofBalance(c.balance);
  for (int i = 0; i < c.pushesDownFirst; ++i) board().pushDown();
  // Clearing the history after the pushes down makes the click the first sound of pushUp itself.
  // It is heard in every case, even when nothing moves.
  AudioManager::clearHistory();
  board().pushUp();
  EXPECT_EQ(played().front(), "buttonClick") << c.what;
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), c.levelsAfter) << c.what;
  EXPECT_EQ(GameInventory::productBalance("push_roof"), c.balanceAfter) << c.what;
  EXPECT_EQ(gm->storePanels == std::vector<GoodieTypes>{GoodieTypes::PUSHROOF}, c.store) << c.what;
  if (!c.store) {
    EXPECT_FALSE(board().viseDirectionMovingDown) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PushUp,
                         ::testing::Values(PushUpCase{"one left, two rows down", 1, 2, 1, 0, false},
                                           PushUpCase{"unlimited", Gun::UNLIMITED_GOODIES, 1, 0, Gun::UNLIMITED_GOODIES,
                                                      false},
                                           PushUpCase{"at the top nothing is taken", 1, 0, 0, 1, false},
                                           PushUpCase{"none left: the store", 0, 1, 1, 0, true},
                                           PushUpCase{"-1 is none too", -1, 1, 1, -1, true}));

// The flag asks for all or nothing. From three rows down, a request for 4 with true is refused and
// moves nothing, and 2 with true leaves one row. With false, 5 goes up the one row that is left,
// and failure is reported just when there is no room at all.
TEST_F(BoardStep, TheContinueOffersPushAndBottomRow) {
  startRound(8u, Rows(9, "121212121"));
  for (int i = 0; i < 3; ++i) board().pushDown();
  EXPECT_FALSE(board().pushViseUp(4, true)) << "only three rows of room";
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 3);
  EXPECT_TRUE(board().pushViseUp(2, true));
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 1);
  EXPECT_TRUE(board().pushViseUp(5, false)) << "as far as the top";
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 0);
  EXPECT_FALSE(board().pushViseUp(1, false)) << "already at the top";

  // The board step refreshes the lowest occupied row, which has to be current before the bottom
  // row is removed. Nine full rows give index 8.
  board().UpdateBoard(kFrameTime);
  ASSERT_EQ(board().LastCalculatedLowestRowWithZibbo, 8);
  board().removeBottomRow();
  for (std::int32_t col = 0; col < 9; ++col) EXPECT_EQ(board().getZibbo(col, 8), nullptr);
  EXPECT_NE(board().getZibbo(0, 7), nullptr);
}

TEST_F(BoardStep, RemovingTheBottomRowPastTheBoardChangesNothing) {
  // Twelve rows end at index 11, and two pushes shift that to 13, past the last row, 12. The
  // removal must then log and return without touching the pieces, which the one still in row 11
  // shows.
  startRound(8u, Rows(12, "121212121"));
  board().pushDown();
  board().pushDown();
  board().UpdateBoard(kFrameTime);
  ASSERT_EQ(board().LastCalculatedRowWithZibboOffsetByVise(), 13);
  log::Capture capture;
  EXPECT_NO_THROW(board().removeBottomRow());
  EXPECT_TRUE(capture.contains("ZibboBoard:removeBottomRow"));
  EXPECT_NE(board().getZibbo(0, 11), nullptr);
}

TEST_F(BoardStep, ARockBlastsItsSixLoneNeighbours) {
  startRound(8u, {"...123...", "...45....", "...6.7...", "...12...."});
  // Starting at 0.8 leaves room for the full drop: six released pieces at 0.1 each bring the bar
  // to 0.2 without reaching zero.
  gun().energyTarget = gun().energyAmount = 0.8f;
  AudioManager::clearHistory();
  Zibbo* rock = fire(T::ZIBBO_TYPE_ROCK, 4, 2);
  // The six neighbours of an even-row cell: columns 3 and 4 in the rows above and below, and both
  // sides in its own row.
  const std::vector<std::pair<int, int>> around = {{3, 1}, {4, 1}, {3, 2}, {5, 2}, {3, 3}, {4, 3}};
  for (auto [col, row] : around) {
    EXPECT_EQ(board().getZibbo(col, row)->mood, M::ZIBBO_MOOD_WORRIED);
    EXPECT_TRUE(board().getZibbo(col, row)->moodLocked);
  }
  EXPECT_TRUE(board().rockZibboActive);
  EXPECT_EQ(rock->state, S::ZIBBO_STATE_SHAKING);
  EXPECT_EQ(played(), (std::vector<std::string>{"stoneRumble", "zibboLand"}));

  // Three steps of 0.25 add up to exactly 0.75 in binary floating point, so this tests the border
  // itself: the rock still waits at 0.75 and bursts on the next 0.01.
  for (int i = 0; i < 3; ++i) board().UpdateBoard(0.25f);
  EXPECT_TRUE(board().rockZibboActive) << "at 0.75 s it still waits";
  EXPECT_EQ(stateAt(3, 1), S::ZIBBO_STATE_IN_BOARD);
  board().UpdateBoard(0.01f);
  EXPECT_FALSE(board().rockZibboActive);
  for (auto [col, row] : around) EXPECT_EQ(stateAt(col, row), S::ZIBBO_STATE_FALLING);
  EXPECT_EQ(rock->state, S::ZIBBO_STATE_DISINTEGRATING);
  EXPECT_EQ(stateAt(4, 0), S::ZIBBO_STATE_IN_BOARD);
  // Ten points for each of the six pieces. The piece at (4, 0) isn't adjacent to the rock and
  // still hangs from the ceiling.
  EXPECT_EQ(stats().score, 60);
  EXPECT_FLOAT_EQ(gun().energyTarget, 0.2f);
  EXPECT_EQ(stats().styleBonus, 75);
  EXPECT_EQ(board().releaseStreak, 1);
  EXPECT_EQ(played(),
            (std::vector<std::string>{"stoneRumble", "zibboLand", "rockExplode", "fanfareFull", "fanfare02"}));
}

// The rock at (4, 1) is in an odd row and touches (4, 0), (5, 0) and (3, 1), while (3, 0) is out
// of reach. Three releases give 30 points but no style bonus, where six above gave 75.
TEST_F(BoardStep, ARockBlastReleasingThreeEarnsNoStyleBonus) {
  startRound(8u, {"...123...", "...4....."});
  fire(T::ZIBBO_TYPE_ROCK, 4, 1, ZibboSet::New);
  for (int i = 0; i < 4; ++i) board().UpdateBoard(0.25f);
  EXPECT_EQ(stats().score, 30);
  EXPECT_EQ(stats().styleBonus, 0);
  const auto sounds = played();
  EXPECT_EQ(count(sounds, "bombRumble"), 1);
  EXPECT_EQ(count(sounds, "bombExplode"), 1) << "a rock of the new set";
}

class DeathSequence : public BoardStep, public ::testing::WithParamInterface<G> {
 protected:
  // The round is played in the mode given by the parameter, because what follows a loss depends on
  // it.
  GameModeEnum mode() const override { return GetParam(); }
};

TEST_P(DeathSequence, RowsTurnToSkullsThenTheBoardExplodesAndTheRoundEnds) {
  startRound(8u, Rows(12, "121212121"));
  // Set beforehand so the end of the test can tell a mode that keeps the flag from one that clears
  // it.
  gm->continuing = true;
  gun().couldntFire = true;
  board().reviveOfferDismissed = true;  // no continue: the loss goes straight to the death sequence
  AudioManager::clearHistory();
  ASSERT_FALSE(frame());
  ASSERT_TRUE(board().dying);
  EXPECT_FALSE(stats().won);
  EXPECT_EQ(played().back(), "weddied");

  // A time of -1 means not seen yet, so each event keeps the first frame in which it appears.
  std::vector<float> turned(12, -1.0f);
  float exploded = -1.0f, ended = -1.0f;
  for (int f = 1; f <= 60 * 5 && ended < 0; ++f) {
    const bool over = frame();
    const float t = static_cast<float>(f) / 60.0f;
    for (std::int32_t row = 0; row < 12; ++row) {
      // Column 4 stands for its whole row. A row counts as turned once its piece has both the
      // dullbone type and the dying mood.
      const Zibbo* z = board().getZibbo(4, row);
      if (turned[static_cast<std::size_t>(row)] < 0 && z && z->type == T::ZIBBO_TYPE_DULLBONE &&
          z->mood == M::ZIBBO_MOOD_DYING)
        turned[static_cast<std::size_t>(row)] = t;
    }
    if (exploded < 0 && board().allZibbosExploding) exploded = t;
    if (over) ended = t;
  }
  for (std::int32_t row = 0; row < 12; ++row) {
    // Rows turn from the bottom up, 0.1 s apart: row 11 at 0.1 s and row 0 at 1.2 s. Up to two and
    // a half frames of lateness are allowed for steps that don't fall on a frame.
    const float expected = 0.1f * static_cast<float>(12 - row);
    EXPECT_GE(turned[static_cast<std::size_t>(row)], expected) << "row " << row;
    EXPECT_LE(turned[static_cast<std::size_t>(row)], expected + 2.5f / 60.0f) << "row " << row;
  }
  EXPECT_NEAR(exploded, 3.0f, 2.5f / 60.0f);
  EXPECT_NEAR(ended, exploded + 0.5f, 2.5f / 60.0f);
  EXPECT_EQ(count(played(), "dullBones"), 1);
  EXPECT_FALSE(board().dying);
  EXPECT_FALSE(playfield->gunEnabled);
  EXPECT_TRUE(playfield->gameOver);
  for (std::int32_t row = 0; row < 13; ++row) EXPECT_EQ(board().getZibbo(4, row), nullptr);
  // The arcade modes keep the continuing flag and show no results here, while the others clear it
  // and show them. The two parameters cover one mode of each kind.
  const bool arcade = GetParam() == G::Classic || GetParam() == G::TimeAttack;
  EXPECT_EQ(board().showingResults, !arcade);
  EXPECT_EQ(gm->continuing, arcade);
  EXPECT_EQ(stats().completionBonus, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DeathSequence, ::testing::Values(G::Classic, G::Puzzle));

// The same twelve rows lose on the first frame when the ceiling is at rest, as in the death
// sequence above. Here the loss must wait out the whole slide of 62 or 63 steps.
TEST_F(BoardStep, ALowBoardIsLostOnlyOnceTheCeilingHasStopped) {
  startRound(8u, Rows(12, "121212121"));
  board().pushDown();
  int steps = 0;
  while (!board().dying && steps < 200) {
    board().UpdateBoard(kFrameTime);
    ++steps;
  }
  EXPECT_TRUE(steps == 62 || steps == 63) << steps;
  EXPECT_EQ(board().yViseOffset, board().destYViseOffset);
}

TEST_F(BoardStep, AWinWaitsForTheLastFallingPieceAndTheStyleAnimation) {
  startRound(8u, {"11.......", "2........"});
  board().releaseStreak = 1;  // the release earns a streak bonus, and so an animation
  gun().energyTarget = gun().energyAmount = 0;
  // The third SOLVI bursts the top row, which leaves the piece at (0, 1) without support, so
  // falling and the style animation run side by side.
  fire(T::ZIBBO_TYPE_SOLVI, 2, 0);
  ASSERT_TRUE(gm->styleBonus().styleAnimationPlaying);
  ASSERT_EQ(stateAt(0, 1), S::ZIBBO_STATE_FALLING);

  int emptiedAt = -1, styleEndedAt = -1, wonAt = -1;
  for (int f = 1; f <= 600 && wonAt < 0; ++f) {
    // Read before the frame, since the frame itself may end the animation.
    const bool playingBefore = gm->styleBonus().styleAnimationPlaying;
    const bool over = frame();
    bool anyPiece = false;
    for (const auto& cell : board().zibboArray) anyPiece = anyPiece || static_cast<bool>(cell);
    if (emptiedAt < 0 && !anyPiece) emptiedAt = f;
    if (styleEndedAt < 0 && playingBefore && !gm->styleBonus().styleAnimationPlaying) styleEndedAt = f;
    if (over) wonAt = f;
  }
  ASSERT_GT(wonAt, 0);
  // The win comes one frame after the later of the two events, whichever that is.
  EXPECT_EQ(wonAt, std::max(emptiedAt, styleEndedAt) + 1);
  EXPECT_FALSE(playfield->gunEnabled);
  EXPECT_TRUE(stats().won);
  EXPECT_EQ(stats().completionBonus, GameStats::COMPLETION_BONUS);
  EXPECT_TRUE(board().showingResults);
  EXPECT_FALSE(board().boardActive);
  EXPECT_FLOAT_EQ(board().destYViseOffset, ZibboBoard::STARTING_VISE_OFFSET);
}

TEST_F(BoardStep, AWinAfterTheEndOfGameMessageLeavesTheStatisticsAlone) {
  // A board without pieces is won on its first frame. The message flag is set before that frame,
  // so the round still ends but records neither the win nor the bonus.
  startRound(8u, {});
  gm->endOfGameMessageSent = true;
  EXPECT_TRUE(frame());
  EXPECT_FALSE(stats().won);
  EXPECT_EQ(stats().completionBonus, 0);
}

TEST_F(BoardStep, TheMoodShuffleLeavesSleepersAlone) {
  startRound(8u, {"sssssssss", "121212121"});
  // Ten seconds of frames give the shuffle many chances. Which pieces change isn't fixed, so the
  // test asks for at least one in the waking row and none among the sleepers.
  run(60 * 10);
  int changed = 0;
  for (std::int32_t col = 0; col < 9; ++col) {
    EXPECT_EQ(board().getZibbo(col, 0)->mood, M::ZIBBO_MOOD_ASLEEP);
    changed += board().getZibbo(col, 1)->mood != M::ZIBBO_MOOD_NEUTRAL ? 1 : 0;
  }
  EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace zibbo::testing
