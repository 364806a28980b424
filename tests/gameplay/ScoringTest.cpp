/*
 * Checks what a round earns and how the earnings are shown. The first tests fill in GameStats by
 * hand, settle the round with setWinOrLose and follow the totals as a run continues, is retried or
 * starts over. A HUD test then checks the copies it keeps of those figures. The rest drive
 * StyleBonus: playStyleBonusAnimation starts an award, UpdateStyle advances its clock, and the
 * scene objects are checked for place and visibility. Chance enters through gm->numbers, so the
 * fireworks test can queue its draws and predict each position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "engine/GameObject.h"
#include "gameplay/board/HUD.h"

namespace zibbo::testing {
namespace {

using D = DifficultyEnum;

struct BonusCase {
  D difficulty;
  std::int32_t shots;
  bool won;
  std::int32_t zibbosUsedBonus, completionBonus;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one RulesTest already has.
class RoundSettlement : public RulesTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(RoundSettlement, CompletionAndPiecesUsedBonuses) {
  const auto& c = GetParam();
  gm->options().inGameDifficulty = c.difficulty;
  GameStats& s = stats();
  s.score = 1230;
  s.styleBonus = 75;
  s.zibbosUsed = c.shots;
  // Starts above zero so that the later check proves settling clears it, after a lost round as
  // well as a won one.
  board().RevivesInARow = 2;
  s.setWinOrLose(c.won);
  EXPECT_EQ(s.won, c.won);
  EXPECT_EQ(s.zibbosUsedBonus, c.zibbosUsedBonus);
  EXPECT_EQ(s.completionBonus, c.completionBonus);
  // For Easy with 20 pieces this is 1230 + 75 + 4000 + 250 = 5555. A lost round still keeps score
  // and style bonus, 1305.
  EXPECT_EQ(s.totalScore, 1230 + 75 + c.zibbosUsedBonus + c.completionBonus);
  EXPECT_EQ(board().RevivesInARow, 0);
  // Score changes after settling while totalScore stays stored, so a GetFinalScore that merely
  // returned the stored total would fail here.
  s.score += 10;
  EXPECT_EQ(s.GetFinalScore(), s.totalScore + 10) << "added up afresh";
}

// The rows fit a base per difficulty less 100 for each piece used, never below 100. Hard with 79
// pieces gives 8000 - 7900 = 100 exactly, while Evil with 95 would give 9000 - 9500 = -500 and is
// lifted to 100. The last row repeats the first as a loss, which earns neither bonus.
INSTANTIATE_TEST_SUITE_P(
    Difficulties, RoundSettlement,
    ::testing::Values(BonusCase{D::Easy, 20, true, 4000, 250}, BonusCase{D::Evil, 95, true, 100, 250},
                      BonusCase{D::Child, 0, true, 5000, 250}, BonusCase{D::Evil, 0, true, 9000, 250},
                      BonusCase{D::Hard, 79, true, 100, 250}, BonusCase{D::Medium, 69, true, 100, 250},
                      BonusCase{D::Easy, 20, false, 0, 0}));

TEST_F(RulesTest, PiecesUsedBonusOfAnUnknownDifficultyIsTheFloor) {
  // Puzzle mode plays at the chosen difficulty, so the value set in options().difficulty reaches
  // the bonus directly.
  gm->options().mode = GameModeEnum::Puzzle;
  gm->options().difficulty = static_cast<D>(9);
  EXPECT_EQ(stats().getZibbosUsedBonus(), 100);
  gm->options().difficulty = D::Hard;
  EXPECT_EQ(stats().getZibbosUsedBonus(), 8000);
}

TEST_F(RulesTest, StatisticsAcrossTheRoundsOfARun) {
  GameStats& s = stats();
  s.score = 500;
  s.zibbosUsed = 30;
  s.incrementStyleBonus(50);
  s.incrementStyleBonus(25);
  EXPECT_EQ(s.styleBonus, 75);
  // The maximum is the largest single award, 50, and not the running sum of 75.
  EXPECT_EQ(s.maxStyleBonus, 50);
  s.setWinOrLose(true);
  const std::int32_t total = s.totalScore;

  // Continuing after a won round.
  s.setScoreToPreviousTotalScore();
  // After this pair of calls the next round starts from the old total, and the previous* fields
  // hold the won round's figures as the point to return to.
  s.setPreviousStats();
  EXPECT_EQ(s.score, total);
  EXPECT_EQ(s.previousTotalScore, total);
  EXPECT_EQ(s.previousZibbosUsed, 30);
  EXPECT_EQ(s.previousCompletionBonus, GameStats::COMPLETION_BONUS);

  // These 40 points belong to the abandoned attempt. The reset drops them and goes back to the
  // total saved after the won round.
  s.score += 40;
  s.resetToPreviousStats();
  EXPECT_EQ(s.score, total);
  EXPECT_EQ(s.totalScore, total);
  EXPECT_EQ(s.styleBonus, 0);
  // One sum stands for three checks, which holds as long as none of the values is negative.
  EXPECT_EQ(s.zibbosUsedBonus + s.completionBonus + s.zibbosUsed, 0);

  // A new run has to forget the saved figures as well, or the old total would remain as a point to
  // return to.
  s.clearPreviousStats();
  s.resetScore();
  s.startGame();
  EXPECT_EQ(s.previousTotalScore, 0);
  EXPECT_EQ(s.score + s.totalScore + s.maxStyleBonus + s.zibbosTeleported, 0);
}

TEST_F(RulesTest, HudTracksScoreAndShots) {
  HUD& hud = *playfield->hud;
  // A score of zero differs from -1, so even the first, empty score counts as a change.
  EXPECT_EQ(hud.oldScore, -1);
  stats().score = 17;
  stats().zibbosUsed = 3;
  hud.UpdateHUD(0.5f);
  EXPECT_EQ(hud.oldScore, 17);
  EXPECT_EQ(hud.oldZibbosUsed, 3);
  EXPECT_EQ(hud.totalTime, 0.5f);
  hud.showBottomHUDAgain();
  EXPECT_EQ(hud.totalTime, 0.0f);
}

// The play scene's style objects, so that the award moves and shows them.
class StyleBonusTest : public RulesTest {
 protected:
  // The objects must exist before InitSceneObjects runs, since the tests expect it to have taken
  // them over and hidden them. Object names count from 1 but the StyleBonus arrays from 0, so
  // "firework 1" belongs to index 0. The depth of -2 is there to be checked after an award moves
  // the points.
  void SetUp() override {
    RulesTest::SetUp();
    for (int i = 1; i <= 10; ++i) world.CreateObject("firework " + std::to_string(i));
    GameObject& style = world.CreateObject("style");
    GameObject& container = style.CreateChild("stars container");
    for (int i = 1; i <= 5; ++i) container.CreateChild("stars " + std::to_string(i));
    style.CreateChild("bonus points").transform().setLocalPosition({0, 0, -2});
    style.CreateChild("unrelated");
    bonus().InitSceneObjects();
  }
  StyleBonus& bonus() { return gm->styleBonus(); }
  // Inactive objects are included because many checks are about hidden ones. The result is
  // dereferenced at once, so the path must name an existing object.
  GameObject& object(const std::string& path) { return *world.Find(path, FindInactive::Include); }
  // Updates and draws in steps of 0.05 s, as a frame loop would. Rounding in the summed time may
  // add one step, so callers leave some margin around the moments they check.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) {
      bonus().UpdateStyle(0.05f);
      bonus().draw();
    }
  }
};

TEST_F(StyleBonusTest, SceneObjectsStartHiddenAndFollowTheAward) {
  EXPECT_FALSE(object("firework 1").activeSelf());
  EXPECT_FALSE(object("style/stars container").activeSelf());
  bonus().playStyleBonusAnimation(50, 2.0f, 1.0f);
  EXPECT_TRUE(object("style/stars container").activeSelf());
  EXPECT_TRUE(object("style/bonus points").activeSelf());
  EXPECT_EQ(bonus().bonusPointsFrame, 1);
  EXPECT_EQ(object("style/bonus points").transform().localPosition(), (Vec3{2.0f, 1.0f, -2.0f})) << "keeps depth";
  EXPECT_LT(bonus().styleVelocityX, 0.0f) << "moves away from the right wall";

  bonus().UpdateStyle(0.5f);
  bonus().draw();
  // The stars drift 0.18 to the left in half a second, starting from the award's x of 2.
  EXPECT_NEAR(object("style/stars container").transform().localPosition().x, 2.0f - 0.18f, 1e-6f);
  // The stars are staggered: at the same moment the second is one frame behind the first.
  EXPECT_EQ(bonus().starFrames[0], 3);
  EXPECT_EQ(bonus().starFrames[1], 2);

  // Brings the clock to 0.5 + 0.51 = 1.01 s, just past the end. No draw follows, so the update
  // itself must hide the objects.
  bonus().UpdateStyle(0.51f);
  EXPECT_FALSE(bonus().styleAnimationPlaying) << "ends after a second without fireworks";
  EXPECT_FALSE(object("style/stars container").activeSelf());
  EXPECT_FALSE(object("style/bonus points").activeSelf());
}

struct AwardCase {
  GameModeEnum mode;
  std::int32_t points;
  bool fireworks;
  bool pointsShown;
  std::int32_t frame;
  std::int32_t repeats;
};

class StyleAward : public StyleBonusTest, public ::testing::WithParamInterface<AwardCase> {};

// The frame is worked out even where the points stay hidden, as in Story. The history is asserted
// non-empty first because back() on an empty container is undefined.
TEST_P(StyleAward, FireworksFramesAndFanfare) {
  const auto& c = GetParam();
  gm->options().mode = c.mode;
  bonus().playStyleBonusAnimation(c.points, 0.0f, 0.0f);
  EXPECT_EQ(bonus().fireworksActive, c.fireworks);
  EXPECT_EQ(bonus().bonusPointsVisible, c.pointsShown);
  EXPECT_EQ(object("style/bonus points").activeSelf(), c.pointsShown);
  EXPECT_EQ(bonus().getStyleFrame(), c.frame);
  ASSERT_FALSE(AudioManager::history().empty());
  EXPECT_EQ(AudioManager::history().back().clip, "fanfare02");
  EXPECT_EQ(AudioManager::history().back().loops, c.repeats);
}

// The frames fit points / 25 - 1, capped at 7: 150 gives 5, 200 gives 7, and 750 would give 29 but
// stays at 7. Fireworks begin at 200 points, though not in TimeAttack.
INSTANTIATE_TEST_SUITE_P(Awards, StyleAward,
                         ::testing::Values(AwardCase{GameModeEnum::Classic, 25, false, true, 0, 0},
                                           AwardCase{GameModeEnum::Classic, 50, false, true, 1, 0},
                                           AwardCase{GameModeEnum::Classic, 75, false, true, 2, 1},
                                           AwardCase{GameModeEnum::Classic, 150, false, true, 5, 2},
                                           AwardCase{GameModeEnum::Classic, 175, false, true, 6, 3},
                                           AwardCase{GameModeEnum::Classic, 200, true, true, 7, 3},
                                           AwardCase{GameModeEnum::Classic, 750, true, true, 7, 3},
                                           AwardCase{GameModeEnum::TimeAttack, 200, false, true, 7, 3},
                                           AwardCase{GameModeEnum::Story, 200, true, false, 7, 3}));

TEST_F(StyleBonusTest, FireworksPlaceMirrorAndTimeTheirBursts) {
  // Per firework: scale, dx, coin 1, dy, coin 2, time step.
  const std::vector<std::vector<float>> draws = {
      {0.6f, 1.0f, 0.9f, 2.0f, 0.1f, 0.1f},    // right of the award, below it
      {1.3f, 1.0f, 0.2f, 2.0f, 0.9f, 0.0f},    // the award's x is beyond dx and the coin is low: mirrored
      {1.0f, 2.25f, 0.9f, 1.0f, 0.9f, 0.25f},  // would pass 3.2: mirrored
  };
  // The draws must be queued before the animation starts, in the order each firework takes them.
  // The seven fillers have dx 0 and differ from their predecessors by 0.05 s.
  for (const auto& d : draws) gm->numbers.insert(gm->numbers.end(), d.begin(), d.end());
  for (int i = 3; i < 10; ++i) gm->numbers.insert(gm->numbers.end(), {1.0f, 0.0f, 0.9f, 1.0f, 0.9f, 0.05f});
  bonus().playStyleBonusAnimation(200, 1.5f, 0.5f);
  ASSERT_TRUE(bonus().fireworksActive);
  // The award is at (1.5, 0.5). The first firework lands at 1.5 + 1 = 2.5 and 0.5 - 2 = -1.5, the
  // second is mirrored to 1.5 - 1 = 0.5. The third would reach 3.75, so it goes to 1.5 - 2.25 =
  // -0.75 despite its high coin.
  EXPECT_FLOAT_EQ(bonus().fireworkX[0], 2.5f);
  EXPECT_FLOAT_EQ(bonus().fireworkY[0], -1.5f);
  EXPECT_FLOAT_EQ(bonus().fireworkX[1], 0.5f);
  EXPECT_FLOAT_EQ(bonus().fireworkY[1], 2.5f);
  EXPECT_FLOAT_EQ(bonus().fireworkX[2], -0.75f);
  EXPECT_FLOAT_EQ(bonus().fireworkScale[1], 1.3f);
  EXPECT_FLOAT_EQ(object("firework 1").transform().localScale(), 0.6f);
  EXPECT_FLOAT_EQ(bonus().fireworksDelays[0], 0.1f);
  // Delays add up over the fireworks: 0.1 + 0 + 0.25 = 0.35, and seven more steps of 0.05 bring
  // the last to 0.7.
  EXPECT_FLOAT_EQ(bonus().fireworksDelays[2], 0.35f);
  EXPECT_NEAR(bonus().fireworksDelays[9], 0.7f, 1e-5f);

  // Drops the fanfare, so that the counts below hold firework sounds only.
  AudioManager::clearHistory();
  // At 0.15 s the first two fireworks, both due at 0.1, have appeared, and the third, due at 0.35,
  // has not.
  bonus().UpdateStyle(0.15f);
  bonus().draw();
  EXPECT_TRUE(bonus().fireworkVisible[0]);
  EXPECT_TRUE(object("firework 1").activeSelf());
  EXPECT_TRUE(bonus().fireworkVisible[1]);
  EXPECT_FALSE(bonus().fireworkVisible[2]);
  EXPECT_EQ(bonus().fireworkFrames[0], 0);
  EXPECT_EQ(AudioManager::history().size(), 2u) << "one sound per firework as it appears";
  // Drawing again without advancing the clock must not replay the sounds.
  bonus().draw();
  EXPECT_EQ(AudioManager::history().size(), 2u);

  // The clock is now near 1.15 s. The last firework starts at 0.7 and ends the animation at 1.7,
  // which the next run passes by reaching about 1.75.
  run(1.0f);
  EXPECT_TRUE(bonus().styleAnimationPlaying) << "runs until the last firework's second is over";
  EXPECT_FALSE(bonus().fireworkVisible[0]) << "its window has passed";
  run(0.6f);
  EXPECT_FALSE(bonus().styleAnimationPlaying);
  EXPECT_FALSE(object("firework 10").activeSelf());
}

}  // namespace
}  // namespace zibbo::testing
