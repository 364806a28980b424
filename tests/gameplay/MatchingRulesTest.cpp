/*
 * Fires single pieces at small boards drawn as text and checks what follows: bursts, falling
 * pieces, score, danger bar, style bonus, faces and sounds. A test loads a board, sets the bar or
 * a seed if it needs one, and then lands a piece at a given column and row, which applies the
 * rules at once. Falling, waking and the joker's row finish only when a piece is updated, so those
 * tests call UpdateZibbo themselves. Board, score, bar and sound history carry over between shots
 * of one test, so a test that shoots again either counts on that or resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "gameplay/modes/StoryQuest.h"

namespace zibbo::testing {
namespace {

using M = ZibboMoodEnum;
using S = ZibboStateEnum;
using T = ZibboTypeEnum;
using Rows = std::vector<std::string>;
using Sounds = std::vector<std::string>;

using MatchingRules = RulesTest;

// One row of the release table. Boards are written with one string per row and one character per
// column. In the expected result x is a bursting piece, f a falling one and h one that stays in
// place. The sounds are compared in the order they were played.
struct ReleaseCase {
  const char* what;
  Rows board;
  std::int32_t score;
  float energyAfter;  // from 0.5
  std::int32_t style;
  Sounds sounds;
  Rows after;
};

class Release : public RulesTest, public ::testing::WithParamInterface<ReleaseCase> {};

// A Solvi fired into (2, 0) of each board.
TEST_P(Release, BurstReleaseReliefAndSounds) {
  const auto& c = GetParam();
  load(c.board);
  // Starting half full leaves room to see relief, and every relief in the table is small enough
  // not to reach the stop at 0.
  gun().energyTarget = 0.5f;
  fire(T::ZIBBO_TYPE_SOLVI, 2, 0);
  EXPECT_EQ(stats().score, c.score) << c.what;
  EXPECT_NEAR(gun().energyTarget, c.energyAfter, 1e-6f) << c.what;
  EXPECT_EQ(stats().styleBonus, c.style) << c.what;
  EXPECT_EQ(gm->styleBonus().styleAnimationPlaying, c.style != 0) << c.what;
  EXPECT_EQ(played(), c.sounds) << c.what;
  EXPECT_EQ(states(), c.after) << c.what;
}

// A burst of three gives 10 and a released group of n pieces 10 times n squared: 40 for two, 90
// for three, 160 for four. With the burst that makes 50, 100 and 170. Two released pieces relieve
// the bar by 0.3 and three or four by 0.4, while a burst alone relieves nothing. Odd rows sit half
// a piece to the right, so the lower 3 in the fourth board touches the 4 and stays.
INSTANTIATE_TEST_SUITE_P(
    Boards, Release,
    ::testing::Values(ReleaseCase{"three burst for 10, the pair under them falls for 40",
                                  {"11.......", "22......."},
                                  50,
                                  0.2f,
                                  0,
                                  {"transport", "fanfareA"},
                                  {"xxx......", "ff......."}},
                      ReleaseCase{"three released: 90 and the larger relief",
                                  {"11.......", "222......"},
                                  100,
                                  0.1f,
                                  0,
                                  {"transport", "fanfareFull"},
                                  {"xxx......", "fff......"}},
                      ReleaseCase{"four released earn a style bonus of 50",
                                  {"11.......", "2222....."},
                                  170,
                                  0.1f,
                                  50,
                                  {"fanfare02", "transport", "fanfareFull"},
                                  {"xxx......", "ffff....."}},
                      ReleaseCase{"a burst that releases nothing leaves the bar alone",
                                  {"11..4....", "...3....."},
                                  10,
                                  0.5f,
                                  0,
                                  {"transport"},
                                  {"xxx.h....", "...h....."}},
                      ReleaseCase{"a falling Dullbone pair scores like any group",
                                  {"11.......", "88......."},
                                  50,
                                  0.2f,
                                  0,
                                  {"transport", "fanfareA"},
                                  {"xxx......", "ff......."}},
                      ReleaseCase{"a plain landing", {"4........"}, 0, 0.5f, 0, {"zibboLand"}, {"h.h......"}}));

TEST_F(MatchingRules, PiecesStillFallingAreCountedAndScoredAgain) {
  // The daily game's scores must match between players: a shot that lands while earlier
  // pieces are still falling inside the grid counts and scores them again.
  load({"11.......", "22......."});
  gun().energyTarget = 0.5f;
  fire(T::ZIBBO_TYPE_SOLVI, 2, 0);
  ASSERT_EQ(stats().score, 50);
  ASSERT_EQ(stats().styleBonus, 0);
  AudioManager::clearHistory();

  // The Wumo matches nothing, so all that this shot earns comes from the pair still marked as
  // falling inside the grid.
  fire(T::ZIBBO_TYPE_WUMO, 8, 0);
  EXPECT_EQ(stats().score, 90) << "the falling pair scores 40 again";
  EXPECT_EQ(board().releaseStreak, 2);
  EXPECT_EQ(stats().styleBonus, 75) << "the second release in a row";
  // The first release left 0.2 in the bar, and the second relief of 0.3 stops at empty.
  EXPECT_NEAR(gun().energyTarget, 0.0f, 1e-6f);
  EXPECT_EQ(played(), (Sounds{"fanfare02", "transport", "fanfareA"}));

  // Once they have left the grid nothing more is counted.
  for (Zibbo* z : {board().getZibbo(0, 1), board().getZibbo(1, 1)}) {
    // Moved below the edge by hand, each piece needs one more update to notice this and take
    // itself out of the grid.
    z->yPos = Zibbo::bottomEdge - 1.0f;
    z->UpdateZibbo(1.0f / 60.0f);
  }
  EXPECT_EQ(board().getZibbo(0, 1), nullptr);
  fire(T::ZIBBO_TYPE_WUMO, 6, 0);
  EXPECT_EQ(stats().score, 90);
  // A shot without a release sets the streak back to 0, which ends the run of bonuses.
  EXPECT_EQ(board().releaseStreak, 0);
}

// The pair hangs from the ceiling, so the search for loose pieces keeps it. It falls because
// nothing but Dullbones is left after the burst. It brings the group's 40 points but does not
// count as a release for the streak.
TEST_F(MatchingRules, AllDullbonesLeftFallAndScore) {
  load({"11.88...."});
  fire(T::ZIBBO_TYPE_SOLVI, 2, 0);
  EXPECT_EQ(states(), (Rows{"xxxff...."}));
  EXPECT_EQ(stats().score, 10 + 40) << "not released by the walk, yet their falling group scores";
  EXPECT_EQ(board().releaseStreak, 0);
}

// One row of the wildcard table. The board strings and state letters are those of the release
// table, and the landed wildcard appears in the result as well.
struct WildcardCase {
  const char* what;
  Rows board;
  std::int32_t col, row;  // where the wildcard lands
  std::int32_t score;
  Rows after;
};

class Wildcard : public RulesTest, public ::testing::WithParamInterface<WildcardCase> {};

TEST_P(Wildcard, BurstsWhatItMatches) {
  const auto& c = GetParam();
  load(c.board);
  fire(T::ZIBBO_TYPE_WILDCARD, c.col, c.row);
  EXPECT_EQ(stats().score, c.score) << c.what;
  EXPECT_EQ(states(), c.after) << c.what;
}

// A wildcard burst has its own, lower score: three pieces with one wildcard give 6, while three
// wildcards form an ordinary group for 10. In the third board the two Solvis do not touch each
// other but count together through the wildcard. The lower Orwenna does not touch the wildcard and
// goes because its partner does. Single pieces of different characters reach only two with the
// wildcard and stay.
INSTANTIATE_TEST_SUITE_P(
    Boards, Wildcard,
    ::testing::Values(
        WildcardCase{"one classic and one new Tobb: both sets count together", {"3.C......"}, 1, 0, 6, {"xxx......"}},
        WildcardCase{"three different single characters: only the wildcard",
                     {"1.2......", ".3......."},
                     1,
                     0,
                     2,
                     {"hxh......", ".h......."}},
        WildcardCase{"two single Solvis and a Orwenna pair",
                     {"....1....", "...2.....", "...2.1..."},
                     4,
                     1,
                     11,
                     {"....x....", "...xx....", "...x.x..."}},
        WildcardCase{"three wildcards are a plain group", {"WW......."}, 2, 0, 10, {"xxx......"}},
        WildcardCase{"Dullbones, rocks and sleeping pieces never burst with it",
                     {"8.R......", "8s......."},
                     1,
                     0,
                     2,
                     {"hxh......", "hh......."}}));

TEST_F(MatchingRules, RockShakesAndWorriesItsNeighbours) {
  // Both sets follow the same rules and differ only in the rumble. Each round needs a new
  // playfield and an empty sound history, as the first rock would still be on the board.
  for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    newPlayfield();
    AudioManager::clearHistory();
    load({".s3......", "1.1......"});
    Zibbo* rock = fire(T::ZIBBO_TYPE_ROCK, 1, 1, set);
    EXPECT_EQ(rock->state, S::ZIBBO_STATE_SHAKING);
    EXPECT_TRUE(board().rockZibboActive);
    EXPECT_EQ(board().rockZibboRow, 1);
    EXPECT_EQ(board().rockZibboCol, 1);
    EXPECT_EQ(board().getZibbo(1, 1), rock);
    // These are the four filled cells around column 1 of an odd row: two above, shifted to the
    // right, and one on each side. The sleeping piece at (1, 0) is worried like the rest.
    for (auto [col, row] : {std::pair{1, 0}, {2, 0}, {0, 1}, {2, 1}}) {
      const Zibbo* z = board().getZibbo(col, row);
      EXPECT_EQ(z->mood, M::ZIBBO_MOOD_WORRIED) << col << "," << row;
      // The lock keeps the worried face from being replaced while the rock shakes.
      EXPECT_TRUE(z->moodLocked) << col << "," << row;
    }
    EXPECT_EQ(stats().score, 0);
    EXPECT_EQ(played(), (Sounds{set == ZibboSet::Classic ? "stoneRumble" : "bombRumble", "zibboLand"}));
  }
}

TEST_F(MatchingRules, LandingFacesOfTheNeighbours) {
  load({".A2......", "s.3......"});
  // The seed fixes the draws for the faces: 0.756 gives an angry face and 0.441 a worried one. The
  // happy neighbour comes first in board order but uses no draw, so a draw added before these
  // would change both.
  playfield->moodRand.setSeed(282475249u);  // next floats: 0.756, then 0.441
  fire(T::ZIBBO_TYPE_SOLVI, 1, 1);
  EXPECT_EQ(board().getZibbo(1, 0)->mood, M::ZIBBO_MOOD_HAPPY) << "same character, other set";
  EXPECT_EQ(board().getZibbo(2, 0)->mood, M::ZIBBO_MOOD_ANGRY) << "first draw, in board order";
  EXPECT_EQ(board().getZibbo(2, 1)->mood, M::ZIBBO_MOOD_WORRIED) << "second draw";
  // Landing only marks the sleeper. Its face changes at its own next update, so code that reads
  // the mood right after the shot still sees it asleep.
  Zibbo* sleeper = board().getZibbo(0, 1);
  EXPECT_EQ(sleeper->mood, M::ZIBBO_MOOD_ASLEEP);
  EXPECT_TRUE(sleeper->wakeUpNextFrame);
  sleeper->UpdateZibbo(1.0f / 60.0f);
  EXPECT_EQ(sleeper->mood, M::ZIBBO_MOOD_ANGRY);
  EXPECT_FALSE(sleeper->wakeUpNextFrame);
  EXPECT_EQ(stats().score, 0) << "the two Solvis of different sets never group";
}

// The sleeper touches the landing Solvi and would be marked to wake by a plain landing. The shot
// completes a group of three here, and a burst skips that step.
TEST_F(MatchingRules, ABurstLeavesSleepersAsleep) {
  load({"11.......", ".s......."});
  fire(T::ZIBBO_TYPE_SOLVI, 0, 1);
  Zibbo* sleeper = board().getZibbo(1, 1);
  EXPECT_EQ(stats().score, 10);
  EXPECT_EQ(sleeper->mood, M::ZIBBO_MOOD_ASLEEP);
  EXPECT_FALSE(sleeper->wakeUpNextFrame);
}

// The joker is replaced by up to three pieces that wait outside the grid until their next update.
// Slot k stands for column offset k - 1, so at column 0 the left slot would be column -1 and stays
// empty, and at column 8 the right one would be column 9.
TEST_F(MatchingRules, JokerBuildsARowThatSettlesAtTheNextStep) {
  struct Case {
    std::int32_t col;
    std::vector<bool> slots;
  };
  for (const Case& c : {Case{0, {false, true, true}}, Case{4, {true, true, true}}, Case{8, {true, true, false}}}) {
    newPlayfield();
    load({"111111111"});
    Zibbo* joker = make(T::ZIBBO_TYPE_JOKER, c.col, 1, ZibboSet::New, S::ZIBBO_STATE_BEING_FIRED);
    // The reference turns null when the joker is destroyed. The raw pointer must not be used after
    // attachZibboToBoard.
    Ref<Zibbo> jokerRef(joker);
    board().attachZibboToBoard(joker, c.col, 1);
    EXPECT_FALSE(jokerRef) << "the joker is destroyed and never enters the grid";
    EXPECT_EQ(board().getZibbo(c.col, 1), nullptr);
    EXPECT_TRUE(board().jokerZibboActive);
    EXPECT_EQ(board().spreadType, T::ZIBBO_TYPE_SOLVI) << "the board's only character";
    for (std::size_t k = 0; k < 3; ++k) {
      Zibbo* piece = board().spreadingZibbos[k].get();
      ASSERT_EQ(piece != nullptr, c.slots[k]) << "col " << c.col << " slot " << k;
      if (!piece) continue;
      EXPECT_EQ(piece->state, S::ZIBBO_STATE_SPREADING);
      EXPECT_EQ(piece->spreadingID, static_cast<std::int32_t>(k) - 1);
      EXPECT_EQ(piece->col, c.col + static_cast<std::int32_t>(k) - 1);
      EXPECT_EQ(piece->zibboSet, ZibboSet::New) << "the joker's own set";
      // One update is enough: the piece enters the grid, changes its state and clears its slot in
      // spreadingZibbos.
      piece->UpdateZibbo(1.0f / 60.0f);
      EXPECT_EQ(piece->state, S::ZIBBO_STATE_IN_BOARD);
      EXPECT_EQ(board().getZibbo(piece->col, 1), piece);
      EXPECT_FALSE(board().spreadingZibbos[k]);
    }
  }
}

TEST_F(MatchingRules, JokerRowOverwritesWhatIsThere) {
  load({"111111111", ".........", "...2.2..."});
  board().updateZibboPresence();
  Zibbo* old = board().getZibbo(3, 2);
  // Watches the old piece so the test can tell that it was destroyed and not just replaced in the
  // grid.
  Ref<Zibbo> oldRef(old);
  fire(T::ZIBBO_TYPE_JOKER, 4, 2);
  EXPECT_EQ(board().getZibbo(3, 2), old) << "nothing changes until the pieces settle";
  for (auto& slot : board().spreadingZibbos)
    if (Zibbo* z = slot.get()) z->UpdateZibbo(1.0f / 60.0f);
  EXPECT_FALSE(oldRef);
  // The board holds two characters and either may be chosen, so the row is compared with the type
  // the board picked and not with a fixed one.
  for (std::int32_t col = 3; col <= 5; ++col) EXPECT_EQ(board().getZibbo(col, 2)->type, board().spreadType);
  EXPECT_EQ(played().front(), "rowBuilder");
}

// One row for the choice of set: menu mode, game mode and quest level decide it, and on mixed
// levels a random number.
struct JokerSetCase {
  const char* what;
  bool storyQuestMenu;
  GameModeEnum mode;
  std::int32_t level;
  std::int32_t unseeded;  // the fake's randomInt result
  ZibboSet expected;
};

class JokerSet : public RulesTest, public ::testing::WithParamInterface<JokerSetCase> {};

TEST_P(JokerSet, SetOfTheBuiltPieces) {
  const auto& c = GetParam();
  PlayerData::setUsingStoryQuestMode(c.storyQuestMenu);
  PlayerData::setStoryQuestLevel(c.level);
  gm->options().mode = c.mode;
  // The game's set is Classic and the fired joker is New, so the result tells which of the two was
  // followed.
  gm->options().zibboSet = ZibboSet::Classic;
  // The number is queued for every row, including those where the rules should not ask for it.
  gm->ints.push_back(c.unseeded);
  load({"111111111"});
  fire(T::ZIBBO_TYPE_JOKER, 4, 1, ZibboSet::New);
  ASSERT_TRUE(board().spreadingZibbos[1]);
  EXPECT_EQ(board().spreadingZibbos[1]->zibboSet, c.expected) << c.what;
}

// In the rows where the coin should not count, it points to the wrong set. Level 2 gets a 1 and
// must still be classic, and level 100 gets a 0 and must still be new. Only the two rows at level
// 200 follow it.
INSTANTIATE_TEST_SUITE_P(
    Modes, JokerSet,
    ::testing::Values(
        JokerSetCase{"classic menus: the joker's set", false, GameModeEnum::StoryQuest, 0, 0, ZibboSet::New},
        JokerSetCase{"quest menus, another mode: the game's set", true, GameModeEnum::Classic, 200, 1,
                     ZibboSet::Classic},
        JokerSetCase{"first quest levels: classic", true, GameModeEnum::StoryQuest, 2, 1, ZibboSet::Classic},
        JokerSetCase{"mixed levels: a coin, 1 is new", true, GameModeEnum::StoryQuest, 200, 1, ZibboSet::New},
        JokerSetCase{"mixed levels: a coin, 0 is classic", true, GameModeEnum::StoryQuest, 200, 0, ZibboSet::Classic},
        JokerSetCase{"other quest levels: new", true, GameModeEnum::StoryQuest, 100, 0, ZibboSet::New}));

// Inputs of one release and the points expected. The streak is the number of releases in a row
// before this one, so 2 makes this the third.
struct StyleCase {
  std::int32_t released, banks, streakBefore, points;
};

class ReleaseStyleBonus : public RulesTest, public ::testing::WithParamInterface<StyleCase> {};

// Calls the bonus rule directly with the bank count and streak set by hand, without needing a
// board that produces them. The streak grows by one even when the release earns no points, as with
// three pieces and no bank.
TEST_P(ReleaseStyleBonus, BankShotsBigReleasesAndStreaks) {
  const auto& c = GetParam();
  gun().numBanksLastFired = c.banks;
  board().releaseStreak = c.streakBefore;
  board().applyReleaseStyleBonus(c.released, 0.5f, 1.0f);
  EXPECT_EQ(stats().styleBonus, c.points);
  EXPECT_EQ(stats().maxStyleBonus, c.points);
  EXPECT_EQ(board().releaseStreak, c.streakBefore + 1);
  EXPECT_EQ(gm->styleBonus().styleAnimationPlaying, c.points != 0);
}

// Bonuses from different sources add up. In the last row the second release in a row is worth 75,
// and the six pieces with two banks bring the other 150.
INSTANTIATE_TEST_SUITE_P(Examples, ReleaseStyleBonus,
                         ::testing::Values(StyleCase{3, 0, 0, 0}, StyleCase{4, 0, 0, 50}, StyleCase{7, 0, 0, 75},
                                           StyleCase{2, 1, 0, 50}, StyleCase{1, 0, 2, 150}, StyleCase{6, 2, 1, 225}));

// The Wumo lands without a match, so nothing relieves the full bar. The shot then lowers the
// ceiling by 0.62 and empties the bar. The alarmed face goes to the old pieces and to the one that
// has just landed.
TEST_F(MatchingRules, AFullDangerBarLowersTheCeiling) {
  load({"1.3......"});
  gun().energyTarget = 1.0f;
  const float before = board().destYViseOffset;
  fire(T::ZIBBO_TYPE_WUMO, 5, 0);
  EXPECT_FLOAT_EQ(board().destYViseOffset, before - 0.62f);
  EXPECT_TRUE(board().viseDirectionMovingDown);
  EXPECT_EQ(gun().energyTarget, 0.0f);
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 1);
  EXPECT_EQ(board().getZibbo(0, 0)->mood, M::ZIBBO_MOOD_VISE_ALERT);
  EXPECT_EQ(board().getZibbo(5, 0)->mood, M::ZIBBO_MOOD_VISE_ALERT);
  EXPECT_EQ(gm->viseFlashes, 1);
  EXPECT_EQ(played(), (Sounds{"zibboLand", "redPlasmaRetract"}));
}

// The override gives the fixture Time Attack from its setup on, before a board is loaded.
class TimeAttackRules : public RulesTest {
  GameModeEnum mode() const override { return GameModeEnum::TimeAttack; }
};

// The same board relieves the bar by 0.3 in the release table. Here the target stays at exactly
// 1.0, and even a full bar does not make the shot lower the ceiling. The score is unaffected by
// the mode.
TEST_F(TimeAttackRules, ShotsNeitherRelieveNorEmptyTheBar) {
  load({"11.......", "22......."});
  gun().energyTarget = 1.0f;
  fire(T::ZIBBO_TYPE_SOLVI, 2, 0);
  EXPECT_EQ(stats().score, 50);
  EXPECT_EQ(gun().energyTarget, 1.0f);
  EXPECT_EQ(gm->viseFlashes, 0);
}

}  // namespace
}  // namespace zibbo::testing
