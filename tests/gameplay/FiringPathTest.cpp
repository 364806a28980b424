// Where a shot goes: the newer path with its corners and destination, the flight along it, the
// older stepped path, and the shots that find no cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "PlayDriver.h"

namespace zibbo::testing {
namespace {

using S = ZibboStateEnum;
using T = ZibboTypeEnum;
using Rows = std::vector<std::string>;

class FiringPath : public PlayTest {
 protected:
  void TearDown() override {
    Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION = -0.03f;
    PlayTest::TearDown();
  }
  // Frames until the shot in flight has landed (at most two seconds).
  void flyOut() {
    for (int i = 0; i < 120 && board().zibboBeingFired; ++i) frame();
    ASSERT_FALSE(board().zibboBeingFired);
  }
  // The cell the aim line's last segment enters just before its end.
  Vec2 cellBeforeEnd() {
    const auto& xs = gun().xTrailSpotLight;
    const auto& ys = gun().yTrailSpotLight;
    const std::size_t n = xs.size();
    const float dx = xs[n - 1] - xs[n - 2], dy = ys[n - 1] - ys[n - 2];
    const float length = std::sqrt(dx * dx + dy * dy);
    return board().getRowCol(xs[n - 1] - 0.01f * dx / length, ys[n - 1] - 0.01f * dy / length);
  }
};

TEST_F(FiringPath, AStraightShotUpAnEmptyColumnEndsInTheTopRow) {
  startRound(5u, {"1........", "2........"});
  gun().gunAngleRad = std::numbers::pi_v<float> / 2;
  gun().SetPath(true);
  EXPECT_FALSE(gun().couldntFire);
  EXPECT_EQ(gun().maxsteps, 1) << "the launcher and the end";
  EXPECT_FLOAT_EQ(gun().targety[1], board().yViseOffset - GameConstants::ZIBBO_HEIGHT2) << "the top row's centre";
  EXPECT_EQ(gun().stopx, 4);
  EXPECT_EQ(gun().stopy, 0);

  const T loaded = gun().zibboNextToFire->type;
  gun().fireZibbo();
  flyOut();
  ASSERT_NE(board().getZibbo(4, 0), nullptr);
  EXPECT_EQ(board().getZibbo(4, 0)->type, loaded);
  EXPECT_EQ(board().getZibbo(4, 0)->state, S::ZIBBO_STATE_IN_BOARD);
}

TEST_F(FiringPath, ABankShotBouncesWithItsSoundAndLandsWhereTheAimLinePointed) {
  startRound(9u, {"123456712", "234567123", "345671234", "456712345", "567123456"});
  gm->controlScheme = Controls::ONE_TAP;
  gm->laserAim = true;
  gun().setFullAimPath(true);
  // Up and to the left: the wall, then across to the pieces.
  down(screenOf(-2.0f, -1.0f));
  frame();
  frame();
  const std::vector<float> xs = gun().xTrailSpotLight, ys = gun().yTrailSpotLight;
  ASSERT_EQ(xs.size(), 3u) << "launcher, wall, end";
  EXPECT_FLOAT_EQ(xs[1], Zibbo::leftEdge + GameConstants::ZIBBO_WIDTH2);
  EXPECT_GT(xs[2], xs[1]);
  const Vec2 predicted = cellBeforeEnd();

  AudioManager::clearHistory();
  up();
  frame();
  ASSERT_TRUE(board().zibboBeingFired);
  Zibbo* shot = board().zibboBeingFired.get();
  EXPECT_EQ(gun().maxsteps, 2);
  EXPECT_EQ(gun().numBanksLastFired, 0) << "the newer path counts no banks";
  EXPECT_EQ(gun().stopx, static_cast<std::int32_t>(predicted.x));
  EXPECT_EQ(gun().stopy, static_cast<std::int32_t>(predicted.y));
  bool bounced = false;
  while (board().zibboBeingFired) {
    frame();
    if (!bounced && gun().targetstep == 1) {
      bounced = true;
      EXPECT_FLOAT_EQ(shot->xPos, xs[1]) << "put on the wall corner";
      EXPECT_GT(shot->xVel, 0.0f) << "now heading right";
    }
  }
  EXPECT_TRUE(bounced);
  const auto sounds = played();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "zibboBounce"), sounds.end());
  EXPECT_EQ(board().getZibbo(static_cast<std::int32_t>(predicted.x), static_cast<std::int32_t>(predicted.y)), shot);
}

TEST_F(FiringPath, AShotEnteringAPieceLandsInTheCellJustBefore) {
  // Column 4 blocked at row 3; the shot straight up lands under it, in row 4.
  startRound(3u, {"....1....", "....2....", "....3....", "....4...."});
  gun().gunAngleRad = std::numbers::pi_v<float> / 2;
  gun().SetPath(true);
  EXPECT_EQ(gun().stopx, 4);
  EXPECT_EQ(gun().stopy, 4);
  EXPECT_FALSE(gun().couldntFire);
}

TEST_F(FiringPath, ADestinationShiftedOffTheBoardCountsAsOccupied) {
  // The launcher by the left wall, its own cell (0, 12) taken, and (0, 11) and (1, 11) above
  // it: a shot to the left bounces inside (0, 12), runs into row 11 and can only go back to
  // the bounce cell, whose neighbour against the last direction is off the board.
  Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION = -2.5f;
  Rows rows(11, "123456712");
  rows.push_back("12.......");
  rows.push_back("1........");
  startRound(7u, rows);
  gun().gunAngleRad = 2.094f;

  gun().SetPath(false);
  EXPECT_FALSE(gun().couldntFire) << "the aim line never sets it";
  ASSERT_GE(gun().xTrailSpotLight.size(), 3u);
  EXPECT_FLOAT_EQ(gun().xTrailSpotLight[1], Zibbo::leftEdge + GameConstants::ZIBBO_WIDTH2);

  const Zibbo* loaded = gun().zibboNextToFire.get();
  gun().fireZibbo();
  EXPECT_TRUE(gun().couldntFire);
  EXPECT_EQ(gun().zibboNextToFire.get(), loaded) << "the piece stays in the launcher";
  EXPECT_FALSE(board().zibboBeingFired);
  EXPECT_EQ(stats().zibbosUsed, 0);

  // The continue offer's reset lets the launcher try again.
  gun().resetCouldntFire();
  EXPECT_FALSE(gun().couldntFire);
}

TEST_F(FiringPath, ANeighbourShiftThatIsTakenTooMeansNoShot) {
  // The launcher's own cell (4, 12) and both neighbours taken, and the row above: nowhere to go.
  Rows rows(11, "123456712");
  rows.push_back("123456712");
  rows.push_back("...123...");
  startRound(7u, rows);
  gun().gunAngleRad = 1.2f;
  gun().fireZibbo();
  EXPECT_TRUE(gun().couldntFire);
}

TEST_F(FiringPath, APathCutAtFortyCornersKeepsItsCutPointInTheSpareSlot) {
  // A ceiling far above makes the flattest shot bounce more than forty times.
  startRound(1u, {"1........"});
  board().yViseOffset = 40.0f;
  gun().gunAngleRad = GameplayManager::gunAngleMin;
  gun().SetPath(true);
  ASSERT_EQ(gun().maxsteps, Gun::MAX_PATH_CORNERS);
  EXPECT_EQ(gun().targetx.size(), 41u);
  EXPECT_FLOAT_EQ(gun().targety[40], gun().targety[39]) << "cut right after the 40th corner's bounce";
  EXPECT_FLOAT_EQ(gun().targetx[40], gun().targetx[39]);
  EXPECT_TRUE(gun().stopx == 0 || gun().stopx == 8) << gun().stopx;
  EXPECT_EQ(gun().stopy, 12);

  // The piece flies the whole path and lands at the cut.
  Zibbo* shot = gun().zibboNextToFire.get();
  gun().SetPath(false);
  EXPECT_EQ(gun().xTrailSpotLight.size(), 41u);
  gun().fireZibbo();
  for (int i = 0; i < 60 * 20 && board().zibboBeingFired; ++i) frame();
  EXPECT_FALSE(board().zibboBeingFired);
  EXPECT_EQ(board().getZibbo(gun().stopx, 12), shot);
}

TEST_F(FiringPath, TheOlderPathMarchesWithAProbeTrailAndCountsBanks) {
  gm->oldAim = true;
  startRound(9u, {"123456712", "234567123", "345671234"});
  gun().gunAngleRad = 2.4f;
  const Zibbo* loaded = gun().zibboNextToFire.get();
  gun().fireZibbo();
  ASSERT_TRUE(board().zibboBeingFired);
  EXPECT_EQ(gun().numBanksLastFired, 1);
  ASSERT_FALSE(gun().yTrail.empty());
  EXPECT_NEAR(gun().trailTotalTime, static_cast<float>(gun().yTrail.size()) * Gun::TRAIL_STEP, 1e-4f);
  const std::int32_t col = board().firingDestCellCol, row = board().firingDestCellRow;
  EXPECT_FLOAT_EQ(gun().xTrail.back(), board().getXPosition(col, row));
  EXPECT_EQ(board().getZibbo(col, row), nullptr);
  // Halfway through its flight time the piece is halfway along the trail.
  const float half = gun().trailTotalTime / 2;
  const float start = gun().timeLastFired;
  gun().fireTimer = start + half;
  const Vec2 mid = gun().getXYTrail();
  EXPECT_FALSE(gun().getShootingTimeExpired());
  const auto middle = static_cast<std::size_t>(static_cast<float>(gun().xTrail.size() - 1) * 0.5f);
  EXPECT_NEAR(mid.y, gun().yTrail[middle], 0.06f);
  gun().fireTimer = start;

  flyOut();
  EXPECT_EQ(board().getZibbo(col, row), loaded);
  EXPECT_EQ(gun().numBanksLastFired, 1);
}

TEST_F(FiringPath, FiringWaitsForTheLauncherAndTheBoard) {
  startRound(4u, {"123456712"});
  EXPECT_TRUE(gun().isFiringEnabled());
  struct Block {
    const char* what;
    std::function<void()> set, clear;
  };
  const std::vector<Block> blocks = {
      {"bar still rising", [&] { gun().energyTarget = 0.5f; }, [&] { gun().energyTarget = 0; }},
      {"within 0.5 s of the last shot", [&] { gun().timeLastFired = gun().fireTimer - 0.49f; },
       [&] { gun().timeLastFired = -1; }},
      {"a rock waiting", [&] { board().rockZibboActive = true; }, [&] { board().rockZibboActive = false; }},
      {"a joker spreading", [&] { board().jokerZibboActive = true; }, [&] { board().jokerZibboActive = false; }},
      {"a piece falling", [&] { board().zibboCurrentlyFalling = true; },
       [&] { board().zibboCurrentlyFalling = false; }},
      {"dying", [&] { board().dying = true; }, [&] { board().dying = false; }},
      {"an explosion", [&] { board().explodingZibboGroup.push_back(board().getZibbo(0, 0)); },
       [&] { board().explodingZibboGroup.clear(); }},
  };
  for (const Block& b : blocks) {
    b.set();
    EXPECT_FALSE(gun().isFiringEnabled()) << b.what;
    gun().fireZibbo();
    EXPECT_EQ(stats().zibbosUsed, 0) << b.what;
    b.clear();
    EXPECT_TRUE(gun().isFiringEnabled()) << b.what;
  }
}

}  // namespace
}  // namespace zibbo::testing
