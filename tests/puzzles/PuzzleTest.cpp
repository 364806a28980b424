/*
 * Drives a Puzzle through numbering, loading, special cells and booster room, and compares the
 * answers with fixed tables. Most tests either load a board or assign puzzleNumber directly,
 * because many questions depend on the number alone and others on the cells. Loads replace the
 * cells but leave totalHackCounter running, so for the boards that use it the order of earlier
 * requests changes the answer. The fake play screen supplies mode and difficulty, and the fixture
 * resets global state around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PuzzleFixture.h"
#include "core/Log.h"
#include "core/SeededRand.h"
#include "gameplay/board/GameManagerInterface.h"
#include "profile/PlayerData.h"
#include "puzzles/Puzzle.h"

namespace zibbo::testing {
namespace {

using D = DifficultyEnum;
using G = GameModeEnum;
using T = ZibboTypeEnum;

const T W = T::ZIBBO_TYPE_WILDCARD;
const T R = T::ZIBBO_TYPE_ROCK;
const T J = T::ZIBBO_TYPE_JOKER;

// Returns the message of a std::logic_error, or "nothing" if the call finishes. An exception of
// another type passes through and fails the test, so a comparison with a message checks both the
// kind and the text.
std::string thrownBy(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "nothing";
}

// Numbering of the puzzle mode.

struct DifficultyCase {
  D difficulty;
  // A half-open range: Child has 1 and 19, so its boards are 1 to 18 and 19 is already the first
  // board of Easy.
  std::int32_t first, onePastLast;
};

void PrintTo(const DifficultyCase& c, std::ostream* os) { *os << enumName(c.difficulty); }

class PuzzleNumbering : public PuzzleTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(PuzzleNumbering, EachDifficultyWalksItsEighteenBoards) {
  const auto c = GetParam();
  EXPECT_EQ(Puzzle::GetStartingPuzzleNumber(c.difficulty), c.first);
  EXPECT_EQ(Puzzle::GetLastPuzzleNumber(c.difficulty), c.onePastLast);

  FakePlayScreen screen(G::Puzzle, c.difficulty);
  Puzzle p(screen);
  const std::int32_t s = c.first;
  EXPECT_EQ(p.puzzleNumber, s);
  // The loop has no counter of its own and ends only because nextPuzzle raises the number. For
  // Child it makes 17 steps, from 1 to 18.
  for (; p.puzzleNumber < s + 17;) {
    EXPECT_TRUE(p.hasNextPuzzle(screen)) << p.puzzleNumber;
    EXPECT_FALSE(p.puzzleIsGameOver(screen));
    EXPECT_TRUE(p.nextPuzzle(screen)) << p.puzzleNumber;
  }
  EXPECT_EQ(p.puzzleNumber, s + 17);
  EXPECT_FALSE(p.hasNextPuzzle(screen));
  // On the last board nextPuzzle returns false but still moves the number, for Child from 18 to
  // 19. That value one past the end is what puzzleIsGameOver recognises; on board 18 itself the
  // game is not yet over.
  EXPECT_FALSE(p.nextPuzzle(screen));
  EXPECT_EQ(p.puzzleNumber, s + 18);
  EXPECT_TRUE(p.puzzleIsGameOver(screen));
  p.resetPuzzleNumber(screen);
  EXPECT_EQ(p.puzzleNumber, s);
}

INSTANTIATE_TEST_SUITE_P(AllDifficulties, PuzzleNumbering,
                         ::testing::Values(DifficultyCase{D::Child, 1, 19}, DifficultyCase{D::Easy, 19, 37},
                                           DifficultyCase{D::Medium, 37, 55}, DifficultyCase{D::Hard, 55, 73},
                                           DifficultyCase{D::Evil, 73, 91}));

TEST_F(PuzzleTest, ADifficultyOutsideChildToEvilThrowsFromEveryNumberingOperation) {
  const auto bad = static_cast<D>(5);
  EXPECT_EQ(thrownBy([&] { Puzzle::GetStartingPuzzleNumber(bad); }), "Puzzle:getStartingPuzzleNumber");
  // GetLastPuzzleNumber reports the same text as GetStartingPuzzleNumber, so the message does not
  // tell which of the two was called.
  EXPECT_EQ(thrownBy([&] { Puzzle::GetLastPuzzleNumber(bad); }), "Puzzle:getStartingPuzzleNumber");
  EXPECT_EQ(thrownBy([&] { Puzzle::GetStartingPuzzleNumber(static_cast<D>(-1)); }), "Puzzle:getStartingPuzzleNumber");

  FakePlayScreen screen(G::Puzzle, bad);
  // Built without a screen, because the constructor that takes one already throws for this
  // difficulty and the member calls below could not be reached.
  Puzzle p;
  EXPECT_EQ(thrownBy([&] { Puzzle q(screen); }), "Puzzle:getStartingPuzzleNumber");
  EXPECT_EQ(thrownBy([&] { p.resetPuzzleNumber(screen); }), "Puzzle:getStartingPuzzleNumber");
  EXPECT_EQ(thrownBy([&] { p.hasNextPuzzle(screen); }), "Puzzle:getStartingPuzzleNumber");
  EXPECT_EQ(thrownBy([&] { p.nextPuzzle(screen); }), "Puzzle:getStartingPuzzleNumber");
  EXPECT_EQ(thrownBy([&] { p.puzzleIsGameOver(screen); }), "Puzzle:getStartingPuzzleNumber");
}

TEST_F(PuzzleTest, ScriptedModesStartAtTheEasyBoards) {
  for (G mode : {G::Story, G::Tutorial, G::StoryQuest}) {
    FakePlayScreen screen(mode, D::Evil);
    // The screen says Evil, which would start at 73 in puzzle mode; 19 shows that these modes
    // ignore the difficulty.
    EXPECT_EQ(Puzzle(screen).puzzleNumber, 19) << enumName(mode);
  }
}

// Creation and loading.

TEST_F(PuzzleTest, ANewCatalogueHoldsNothing) {
  Puzzle p;
  for (T cell : p.puzzleEntry) EXPECT_EQ(cell, T::ZIBBO_TYPE_INVALID);
  EXPECT_EQ(p.puzzleNumber, 0);
  EXPECT_EQ(p.totalHackCounter, 0);
  EXPECT_EQ(p.puzzleEnergy, 0.0f);
  EXPECT_FALSE(p.isTutorialPuzzle);
}

TEST_F(PuzzleTest, TutorialBoardOneLoadsIntoTheCells) {
  Puzzle p;
  p.LoadTutorialPuzzle(1);
  EXPECT_EQ(rowOf(p, 0), "111111111");
  EXPECT_EQ(rowOf(p, 1), "000003333");
  EXPECT_EQ(p.getPuzzleEntry(6, 1), T::ZIBBO_TYPE_TOBB);
  EXPECT_EQ(rowOf(p, 7), "000000000");
  // Row 12 lies below the twelve rows of a board but is still a valid, empty row of the cells. The
  // first row to be refused is 13.
  EXPECT_EQ(rowOf(p, 12), "000000000");
  // Cells are stored row by row at col + row * 9, so row 1, column 5 is index 14, the first 3 of
  // "000003333".
  EXPECT_EQ(p.puzzleEntry[5 + 1 * 9], T::ZIBBO_TYPE_TOBB);
  EXPECT_EQ(thrownBy([&] { p.getPuzzleEntry(13, 0); }), "Puzzle:getPuzzleEntry");
  EXPECT_EQ(thrownBy([&] { p.getPuzzleEntry(0, 9); }), "Puzzle:getPuzzleEntry");
}

TEST_F(PuzzleTest, TutorialBoardsSetTheFlagAndTheirEnergyButKeepTheNumber) {
  Puzzle p;
  p.puzzleNumber = 19;
  // The energy table for tutorials is 0, 0.8, 0, and board 2 takes its middle value. Board 4 lies
  // past the three entries and gets 0.
  p.LoadTutorialPuzzle(2);
  EXPECT_TRUE(p.isTutorialPuzzle);
  EXPECT_TRUE(p.IsStoryQuestTutorialPuzzle());
  EXPECT_EQ(p.GetEnergy(), 0.8f);
  EXPECT_EQ(p.puzzleNumber, 19);
  p.LoadTutorialPuzzle(4);
  EXPECT_EQ(p.GetEnergy(), 0.0f);
  EXPECT_EQ(p.puzzleNumber, 19);

  // Unlike a tutorial load, this one takes over the number and clears the tutorial flag, while
  // energy again comes from a table of three values.
  p.LoadStoryQuestPuzzle(2);
  EXPECT_FALSE(p.isTutorialPuzzle);
  EXPECT_EQ(p.puzzleNumber, 2);
  EXPECT_EQ(p.GetEnergy(), 0.8f);
  p.LoadStoryQuestPuzzle(4);
  EXPECT_EQ(p.GetEnergy(), 0.0f);
  p.loadPuzzle(17);
  EXPECT_EQ(p.puzzleNumber, 17);
  EXPECT_EQ(p.GetEnergy(), 0.0f);
}

struct BadLoad {
  // Used as the test name after the generator below has replaced spaces and minus signs.
  const char* what;
  std::function<void(Puzzle&)> load;
};

void PrintTo(const BadLoad& c, std::ostream* os) { *os << c.what; }

class LoadingABadNumber : public PuzzleTest, public ::testing::WithParamInterface<BadLoad> {};

TEST_P(LoadingABadNumber, ChangesNothingAndIsLogged) {
  Puzzle p;
  // Tutorial board 2 leaves a set flag and an energy of 0.8, and 17 is a number none of the bad
  // loads asks for, so a load that changed part of the state before refusing would show.
  p.LoadTutorialPuzzle(2);
  p.puzzleNumber = 17;
  const auto cells = p.puzzleEntry;
  // Capturing starts after the valid load, so the single line counted below belongs to the refused
  // one.
  log::Capture capture;
  GetParam().load(p);
  EXPECT_EQ(p.puzzleEntry, cells);
  EXPECT_EQ(p.puzzleNumber, 17);
  EXPECT_EQ(p.puzzleEnergy, 0.8f);
  EXPECT_TRUE(p.isTutorialPuzzle);
  EXPECT_EQ(capture.lines().size(), 1u);
}

// The numbers sit just outside each list: 0 below the first board, then 129, 7 and 304 after lists
// of 128, 6 and 303. The negative number checks that a lower bound is kept as well.
INSTANTIATE_TEST_SUITE_P(EveryList, LoadingABadNumber,
                         ::testing::Values(BadLoad{"puzzle 0", [](Puzzle& p) { p.loadPuzzle(0); }},
                                           BadLoad{"puzzle 129", [](Puzzle& p) { p.loadPuzzle(129); }},
                                           BadLoad{"puzzle -5", [](Puzzle& p) { p.loadPuzzle(-5); }},
                                           BadLoad{"tutorial 0", [](Puzzle& p) { p.LoadTutorialPuzzle(0); }},
                                           BadLoad{"tutorial 7", [](Puzzle& p) { p.LoadTutorialPuzzle(7); }},
                                           BadLoad{"story quest 0", [](Puzzle& p) { p.LoadStoryQuestPuzzle(0); }},
                                           BadLoad{"story quest 304", [](Puzzle& p) { p.LoadStoryQuestPuzzle(304); }}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "puzzle
                           // -5" becomes "puzzle__5".
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

TEST_F(PuzzleTest, CopyingRowsReadsOnlyTheFirstNineDigitsAndSkipsOtherCharacters) {
  Puzzle p;
  // The second load needs old contents to fall back on: in "2x2222.22" the x and the dot leave
  // columns 1 and 6 as they were, and these still hold 2 from this first load. The skipped
  // characters keep their column and do not shift the rest.
  p.LoadPuzzle(board({"111111111", "222222222"}));
  // Both are set by hand so that the next load has something to clear.
  p.isTutorialPuzzle = true;
  p.puzzleEnergy = 0.5f;
  p.LoadPuzzle(board({"3333553333", "2x2222.22"}));
  EXPECT_EQ(rowOf(p, 0), "333355333");
  EXPECT_EQ(rowOf(p, 1), "222222222");
  EXPECT_FALSE(p.isTutorialPuzzle);
  EXPECT_EQ(p.puzzleEnergy, 0.0f);
}

TEST_F(PuzzleTest, ATenthCharacterLoadsLikeTheFirstNine) {
  Puzzle withTenth, without;
  withTenth.LoadPuzzle(board({"000000000", "0088800000", "000000000", "000000000", "000000000", "3333553333"}));
  without.LoadPuzzle(board({"000000000", "008880000", "000000000", "000000000", "000000000", "333355333"}));
  // The whole cell array is compared, so a tenth character that changed a cell in a neighbouring
  // row would be noticed too.
  EXPECT_EQ(withTenth.puzzleEntry, without.puzzleEntry);
}

TEST_F(PuzzleTest, EnergyReadsZeroOutsideAnEmptyToFullBar) {
  // The accepted range is from 0 up to but not including 1: 0.999 is returned as stored, while a
  // full 1.0 reads 0 just like -0.01.
  Puzzle p;
  for (auto [stored, read] : std::vector<std::pair<float, float>>{
           {0.0f, 0.0f}, {0.8f, 0.8f}, {0.999f, 0.999f}, {1.0f, 0.0f}, {1.5f, 0.0f}, {-0.01f, 0.0f}}) {
    p.puzzleEnergy = stored;
    EXPECT_EQ(p.GetEnergy(), read) << stored;
  }
}

TEST_F(PuzzleTest, NamesGiveStoryFromNinetyOnAndNothingBelowZero) {
  Puzzle p;
  EXPECT_EQ(p.getPuzzleName(90), "Story");
  EXPECT_EQ(p.getPuzzleName(1000), "Story");
  EXPECT_EQ(p.getPuzzleName(-1), "");
  EXPECT_EQ(p.getPuzzleName(0), Puzzle::puzzleNames()[0]);
  EXPECT_FALSE(p.getPuzzleName(89).empty());
  // Names are indexed from 0 but boards are numbered from 1, so board 12 uses index 11. Number 0
  // becomes index -1 and gives an empty name, and 110 becomes 109, which is past the 90 names and
  // gives "Story".
  p.puzzleNumber = 12;
  EXPECT_EQ(p.getCurrentPuzzleName(), Puzzle::puzzleNames()[11]);
  p.puzzleNumber = 0;
  EXPECT_EQ(p.getCurrentPuzzleName(), "");
  p.puzzleNumber = 110;
  EXPECT_EQ(p.getCurrentPuzzleName(), "Story");
}

TEST_F(PuzzleTest, TheClassicSetQuestionFollowsTheStoryQuestLevel) {
  Puzzle p;
  // The answer comes from the static profile data and not from the catalogue: p is untouched
  // between the two questions, yet moving from level 2 to 3 turns it from true to false.
  PlayerData::setStoryQuestLevel(2);
  EXPECT_TRUE(p.IsStoryQuestClassicZibboSet());
  PlayerData::setStoryQuestLevel(3);
  EXPECT_FALSE(p.IsStoryQuestClassicZibboSet());
}

// Magic cells.

TEST_F(PuzzleTest, MagicBoardsDependOnTheMode) {
  FakePlayScreen puzzleMode(G::Puzzle, D::Child);
  FakePlayScreen storyQuest(G::StoryQuest, D::Easy);
  const std::vector<std::int32_t> magic = {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 90, 123, 124, 125};
  Puzzle p;
  // Running over the 303 numbers in both modes shows that the number alone decides nothing: 170 is
  // magic only in story quest, and 8 only in puzzle mode. The call without a screen always applies
  // the story quest range.
  for (std::int32_t n = 1; n <= 303; ++n) {
    p.puzzleNumber = n;
    const bool listed = std::find(magic.begin(), magic.end(), n) != magic.end();
    EXPECT_EQ(p.isMagicZibboPuzzle(puzzleMode), listed) << n;
    EXPECT_EQ(p.isMagicZibboPuzzle(storyQuest), n >= 168 && n <= 180) << n;
    EXPECT_EQ(p.isMagicZibboStoryQuestPuzzle(), n >= 168 && n <= 180) << n;
  }
}

TEST_F(PuzzleTest, FixedMagicTypesByBoard) {
  FakePlayScreen puzzleMode(G::Puzzle, D::Child);
  FakePlayScreen storyQuest(G::StoryQuest, D::Easy);
  Puzzle p;
  // Boards 80 and 123 are left out here, as are 168 and 180 below, because their answer depends on
  // how many requests came before.
  const std::vector<std::pair<std::int32_t, T>> puzzles = {{8, W},  {16, R},  {40, R}, {48, R}, {56, R}, {72, R},
                                                           {90, R}, {124, R}, {24, J}, {32, J}, {64, J}, {125, J}};
  for (auto [n, type] : puzzles) {
    p.puzzleNumber = n;
    EXPECT_EQ(p.getReplacementMagicZibbo(puzzleMode), type) << n;
  }
  const std::vector<std::pair<std::int32_t, T>> quest = {{169, R}, {172, R}, {175, R}, {176, R}, {177, R}, {179, R},
                                                         {170, J}, {173, J}, {174, J}, {178, J}, {171, W}};
  for (auto [n, type] : quest) {
    p.puzzleNumber = n;
    EXPECT_EQ(p.getReplacementMagicZibbo(storyQuest), type) << n;
    EXPECT_EQ(p.getStoryQuestReplacementMagicZibbo(), type) << n;
  }
  // The fixed boards do not advance the counter, so asking about them cannot shift the sequence of
  // the counted ones.
  EXPECT_EQ(p.totalHackCounter, 0);
  // A board without magic cells throws instead of giving a default, so callers have to ask only
  // for magic boards.
  for (std::int32_t n : {1, 9, 102, 122, 126}) {
    p.puzzleNumber = n;
    EXPECT_EQ(thrownBy([&] { p.getReplacementMagicZibbo(puzzleMode); }), "Puzzle:getReplacementMagicZibbo") << n;
  }
  // 8 and 80 are magic in puzzle mode and still throw under story quest; 167 and 181 lie just
  // outside its range of 168 to 180.
  for (std::int32_t n : {8, 80, 167, 181}) {
    p.puzzleNumber = n;
    EXPECT_EQ(thrownBy([&] { p.getReplacementMagicZibbo(storyQuest); }), "Puzzle:getReplacementMagicZibbo") << n;
  }
}

TEST_F(PuzzleTest, BoardOneTwentyThreeGivesAWildcardOnlyOnItsFirstLoad) {
  FakePlayScreen screen(G::Story, D::Easy);
  Puzzle p;
  p.loadPuzzle(123);
  // Four type-5 cells make four requests, answered from counter values 0 to 3. The second load
  // continues with 4 to 7, where only rocks are left, and ends at 8.
  EXPECT_EQ(magicCells(p, screen), (std::vector<T>{W, R, R, J}));
  p.loadPuzzle(123);
  EXPECT_EQ(magicCells(p, screen), (std::vector<T>{R, R, R, R}));
  EXPECT_EQ(p.totalHackCounter, 8);

  // The counter belongs to the object, so a new catalogue starts the sequence again.
  Puzzle fresh;
  fresh.loadPuzzle(123);
  EXPECT_EQ(magicCells(fresh, screen), (std::vector<T>{W, R, R, J}));
}

TEST_F(PuzzleTest, BoardEightyGivesRockThenJokerOnEveryLoad) {
  FakePlayScreen screen(G::Puzzle, D::Evil);
  Puzzle p;
  // Board 80 has two magic cells, so each load starts at an even count: 0, 2, then 4. Even counts
  // give a rock and odd ones a joker, which is why the answer repeats although the counter is not
  // reset.
  for (std::int32_t load = 0; load < 3; ++load) {
    p.loadPuzzle(80);
    EXPECT_EQ(magicCells(p, screen), (std::vector<T>{R, J})) << load;
  }
  p.loadPuzzle(90);
  EXPECT_EQ(magicCells(p, screen), (std::vector<T>{R, R})) << "board 90 always gives rocks";
}

TEST_F(PuzzleTest, TheCountedBoardsShareOneCounterThatNoLoadResets) {
  FakePlayScreen screen(G::Puzzle, D::Evil);
  Puzzle p;
  p.loadPuzzle(80);
  // Called only for its effect: two requests leave the counter at 2. Board 123 then starts there,
  // with a rock for 2, a joker for 3 and rocks for 4 and 5, and its wildcard for 0 is never given.
  magicCells(p, screen);
  p.loadPuzzle(123);
  EXPECT_EQ(magicCells(p, screen), (std::vector<T>{R, J, R, R}));

  FakePlayScreen quest(G::StoryQuest, D::Easy);
  Puzzle q;
  q.LoadStoryQuestPuzzle(168);
  EXPECT_EQ(magicCells(q, quest), (std::vector<T>{W, R, R, J}));
  q.LoadStoryQuestPuzzle(180);
  EXPECT_EQ(magicCells(q, quest), (std::vector<T>{R, J}));
  q.LoadStoryQuestPuzzle(171);
  // Board 171 has a fixed type, so these requests leave the counter at 6. Board 168 then uses 6 to
  // 9 and yields only rocks, and the total of 10 is 4 + 2 + 4.
  magicCells(q, quest);
  q.LoadStoryQuestPuzzle(168);
  EXPECT_EQ(magicCells(q, quest), (std::vector<T>{R, R, R, R}));
  EXPECT_EQ(q.totalHackCounter, 10);
}

// Sleeping cells.

TEST_F(PuzzleTest, StoryBoardsNameTheTypeThatSleeps) {
  Puzzle p;
  // 122 gives the same type as ordinary boards such as 1 and 116, so the returned type cannot tell
  // whether a board is special; isSpecialStoryPuzzle has to be asked.
  const std::vector<std::pair<std::int32_t, T>> cases = {
      {117, T::ZIBBO_TYPE_KREL},    {118, T::ZIBBO_TYPE_KREL}, {119, T::ZIBBO_TYPE_KREL}, {120, T::ZIBBO_TYPE_PRIKK},
      {121, T::ZIBBO_TYPE_ORWENNA}, {122, T::ZIBBO_TYPE_WUMO}, {116, T::ZIBBO_TYPE_WUMO}, {1, T::ZIBBO_TYPE_WUMO}};
  for (auto [n, type] : cases) {
    p.puzzleNumber = n;
    EXPECT_EQ(p.getStoryZibboToReplace(), type) << n;
    EXPECT_EQ(p.isSpecialStoryPuzzle(), n >= 117 && n <= 122) << n;
  }
}

TEST_F(PuzzleTest, StoryQuestBoardsNameTheTypeThatSleeps) {
  Puzzle p;
  // One digit for each board from 149 to 167, read at n - 149: board 150 takes index 1, which is
  // type 2.
  const std::vector<std::int32_t> guarded = {4, 2, 5, 4, 1, 4, 1, 4, 6, 1, 6, 1, 2, 2, 6, 5, 2, 2, 6};
  for (std::int32_t n = 1; n <= 303; ++n) {
    p.puzzleNumber = n;
    const bool sleeping = (n >= 79 && n <= 95) || (n >= 149 && n <= 167);
    EXPECT_EQ(p.isReplaceSpecificZibboWithRandSleepingZibboStoryQuestPuzzle(), sleeping) << n;
    T expected = T::ZIBBO_TYPE_WUMO;
    if (n >= 79 && n <= 95) expected = T::ZIBBO_TYPE_KREL;
    if (n >= 149 && n <= 167) expected = static_cast<T>(guarded[static_cast<std::size_t>(n - 149)]);
    EXPECT_EQ(p.getStoryQuestZibboToReplace(), expected) << n;
  }
}

// The replacement draws 1..7 from the given generator and draws again on the listed boards while
// it gets 4 or 6.
struct SleeperCase {
  // Selects the story methods when true and the story quest methods when false, since both sets
  // are tested by the same body.
  bool story;
  std::int32_t number;
  bool redraws;
};

void PrintTo(const SleeperCase& c, std::ostream* os) { *os << (c.story ? "story " : "story quest ") << c.number; }

class SleepingReplacement : public PuzzleTest, public ::testing::WithParamInterface<SleeperCase> {};

TEST_P(SleepingReplacement, DrawsAnOrdinaryTypeRedrawingPrikkAndKrelWhereTheyMustNotAppear) {
  const auto c = GetParam();
  Puzzle p;
  p.puzzleNumber = c.number;
  std::set<T> seen;
  // Two generators with the same seed: one goes to the code under test, the other replays the
  // expected draws step by step.
  SeededRand generator(12345);
  SeededRand reference(12345);
  for (int i = 0; i < 400; ++i) {
    const T got = c.story ? p.getReplacementStoryZibbo(generator) : p.getReplacementStoryQuestZibbo(generator);
    T expected = GameManagerInterface::getRandomZibboType(reference, nullptr);
    while (c.redraws && (expected == T::ZIBBO_TYPE_PRIKK || expected == T::ZIBBO_TYPE_KREL))
      expected = GameManagerInterface::getRandomZibboType(reference, nullptr);
    ASSERT_EQ(got, expected) << i;
    // Equal seeds prove that the same number of draws was used. An extra or skipped draw would
    // shift later random results even if this type happened to match.
    ASSERT_EQ(generator.seed(), reference.seed()) << i;
    seen.insert(got);
  }
  // 400 rounds are enough for this seed to show the complete set: seven types, or five once PRIKK
  // and KREL are redrawn.
  EXPECT_EQ(seen.size(), c.redraws ? 5u : 7u);
  for (T type : {T::ZIBBO_TYPE_PRIKK, T::ZIBBO_TYPE_KREL, T::ZIBBO_TYPE_SOLVI}) {
    // The type SOLVI is allowed on each of these boards and serves as the control for the two that
    // may be barred.
    const bool allowed = c.story ? p.canAppearInPuzzle(type) : p.canAppearInStoryQuestPuzzle(type);
    EXPECT_EQ(allowed, !(c.redraws && type != T::ZIBBO_TYPE_SOLVI)) << toInt(type);
  }
}

// The cases sit at the edges of the redrawing ranges, 117 to 119 and 79 to 95, and just after
// them. Board 150 has sleeping cells too but accepts the draw as it comes.
INSTANTIATE_TEST_SUITE_P(Boards, SleepingReplacement,
                         ::testing::Values(SleeperCase{true, 117, true}, SleeperCase{true, 119, true},
                                           SleeperCase{true, 120, false}, SleeperCase{true, 122, false},
                                           SleeperCase{false, 79, true}, SleeperCase{false, 95, true},
                                           SleeperCase{false, 96, false}, SleeperCase{false, 150, false}));

// Room for pre-game boosters.

TEST_F(PuzzleTest, NeighboursAreTheOccupiedSquareRingColumnByColumn) {
  Puzzle p;
  p.LoadPuzzle(board({"123000000", "456000000", "780000000"}));
  // The centre, 5, is not part of its own ring, and the empty cell at row 2, column 2 is left out,
  // so seven of the eight places remain. They are listed from the left column to the right, each
  // from top to bottom.
  const auto ring = p.getNeighbors(1, 1);
  std::vector<std::tuple<int, int, T>> got;
  for (const ZibboData& d : ring) got.emplace_back(d.row, d.col, d.type);
  const std::vector<std::tuple<int, int, T>> expected = {{0, 0, T::ZIBBO_TYPE_SOLVI},    {1, 0, T::ZIBBO_TYPE_PRIKK},
                                                         {2, 0, T::ZIBBO_TYPE_VERDALIE}, {0, 1, T::ZIBBO_TYPE_ORWENNA},
                                                         {2, 1, T::ZIBBO_TYPE_DULLBONE}, {0, 2, T::ZIBBO_TYPE_TOBB},
                                                         {1, 2, T::ZIBBO_TYPE_KREL}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(p.getNeighbors(0, 0).size(), 3u);
  // getNeighbors takes column then row, so this is the lower right corner.
  // addZibboToListIfNotInvalid below takes row then column; swapping them would read another cell
  // without an error.
  EXPECT_TRUE(p.getNeighbors(8, 11).empty());

  std::vector<ZibboData> list;
  // An empty cell is reported by its return value while the list stays unchanged.
  EXPECT_EQ(p.addZibboToListIfNotInvalid(list, 2, 2), T::ZIBBO_TYPE_INVALID);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(p.addZibboToListIfNotInvalid(list, 2, 1), T::ZIBBO_TYPE_DULLBONE);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].row, 2);
  EXPECT_EQ(list[0].col, 1);

  const ZibboData blank;
  EXPECT_EQ(blank.row, 0);
  EXPECT_EQ(blank.col, 0);
  EXPECT_EQ(blank.type, T::ZIBBO_TYPE_INVALID);
}

TEST_F(PuzzleTest, TheCeilingGridFloodsSidewaysAndDownButNeverUp) {
  Puzzle p;
  p.LoadPuzzle(board({
      "800000090",  // a skull and a rock in row 0
      "880000880",  // (1,1) beside (1,0); (1,6) one step down and aside from the rock
      "018000000",  // (2,2) down and aside from (1,1); the character stops nothing
      "000000008",  // loose
      "000008000",  // loose, and (5,4) below would need a step up to reach row 0 through it
      "000088000",
  }));
  // The grid is indexed by column first, the reverse of getPuzzleEntry, and covers 13 rows. The
  // scan below goes row by row, so the expected pairs must be in that order.
  const auto grid = p.GetSkullsAndMagicConnectedToCeiling(false);
  std::vector<std::pair<int, int>> marked;
  for (int row = 0; row < 13; ++row)
    for (int col = 0; col < 9; ++col)
      if (grid[col][row]) marked.emplace_back(row, col);
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 7}, {1, 0}, {1, 1}, {1, 6}, {1, 7}, {2, 2}};
  EXPECT_EQ(marked, expected);
}

TEST_F(PuzzleTest, MagicCellsBlockOnlyOnStoryQuestMagicBoards) {
  Puzzle p;
  p.LoadPuzzle(board({"555555555", "505000000"}));
  const auto plain = p.GetSkullsAndMagicConnectedToCeiling(false);
  const auto magic = p.GetSkullsAndMagicConnectedToCeiling(true);
  // With false the type-5 cells are ordinary pieces and stay unmarked; with true they join the
  // flood like skulls. Column 1 of row 1 is empty and is marked in neither.
  EXPECT_FALSE(plain[0][0]);
  EXPECT_TRUE(magic[0][0]);
  EXPECT_TRUE(magic[2][1]);
  EXPECT_FALSE(magic[1][1]);
  // Assigning the number leaves the cells in place, so one layout is judged twice: 100 lies
  // outside the magic range of 168 to 180 and 170 inside it.
  p.puzzleNumber = 100;
  EXPECT_EQ(p.CheckStoryQuestNumOfBoostersAllowed(), 2) << "(1,0) and (1,2) are ordinary pieces here";
  p.puzzleNumber = 170;
  EXPECT_EQ(p.CheckStoryQuestNumOfBoostersAllowed(), 0);
}

TEST_F(PuzzleTest, RefusingACellForBoosters) {
  Puzzle p;
  p.LoadPuzzle(board({
      "800000000",
      "010000000",  // (1,1) touches the hanging skull
      "000000000",
      "100000001",  // at the walls, nothing counted around
      "000000000",
      "000080000",  // a loose skull
      "000010000",  // (6,4) below it
      "000000000",
      "000000008",  // a loose skull at the wall
      "000000010",  // (9,7)
  }));
  const auto ceiling = p.GetSkullsAndMagicConnectedToCeiling(false);
  // No cell has been chosen yet, so only skulls, rocks and walls can count in the cases below.
  Puzzle::Grid none{};
  struct Case {
    // Cases give column first, while the remarks on the board give row first: {4, 6} is the cell
    // marked (6,4). It has one loose skull, which is more than a tolerance of 0 but not more than
    // 1.
    int col, row, tolerance;
    bool refused;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, true},  {1, 1, 1, true},   // next to a skull hanging from row 0
      {0, 3, 0, false}, {8, 3, 0, false},  // a wall alone
      {4, 6, 0, true},  {4, 6, 1, false},  // one loose skull
      {7, 9, 1, false},                    // one loose skull, no wall
      {0, 0, 1, true},                     // a corner of row 0 has two walls
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.hasTwoOrMoreSkullMagicOrWallNeighbors(c.col, c.row, none, false, ceiling, c.tolerance), c.refused)
        << c.col << "," << c.row << " tolerance " << c.tolerance;

  // A wall and one counted neighbour is too much even with a tolerance.
  Puzzle w;
  // The skull in row 2 has nothing linking it to row 0, so it is a loose one. The refusal comes
  // from adding it to the left wall, not from the rule for hanging skulls.
  w.LoadPuzzle(board({"000000000", "000000000", "800000000", "100000000"}));
  EXPECT_TRUE(
      w.hasTwoOrMoreSkullMagicOrWallNeighbors(0, 3, none, false, w.GetSkullsAndMagicConnectedToCeiling(false), 1));

  // A cell chosen before counts like a loose skull.
  Puzzle c;
  c.LoadPuzzle(board({"000000000", "000000000", "000000000", "000000000", "011000000"}));
  const auto cc = c.GetSkullsAndMagicConnectedToCeiling(false);
  Puzzle::Grid chosen{};
  // Column 1, row 4 is the left of the two pieces. Without this mark the right one has no counted
  // neighbour; with it there is one, so whoever picks cells must record each choice before judging
  // the next.
  chosen[1][4] = true;
  EXPECT_TRUE(c.hasTwoOrMoreSkullMagicOrWallNeighbors(2, 4, chosen, false, cc, 0));
  EXPECT_FALSE(c.hasTwoOrMoreSkullMagicOrWallNeighbors(2, 4, chosen, false, cc, 1));
  EXPECT_FALSE(c.hasTwoOrMoreSkullMagicOrWallNeighbors(2, 4, none, false, cc, 0));
}

struct RoomCase {
  const char* what;
  std::vector<std::string> rows;
  // The expected answer, which is capped at three however many cells would qualify.
  std::int32_t room;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.what; }

class BoosterRoom : public PuzzleTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(BoosterRoom, CountsCellsThatMayTakeABooster) {
  Puzzle p;
  p.LoadPuzzle(board(GetParam().rows));
  EXPECT_EQ(p.CheckStoryQuestNumOfBoostersAllowed(), GetParam().room);
}

// Cells in row 0 take no booster, so the other layouts put their candidates lower down. In the
// last case each piece of row 1 touches a skull in row 0, and no tolerance lifts that refusal.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoosterRoom,
    ::testing::Values(RoomCase{"all_in_row_0", {"123456712"}, 0},
                      RoomCase{"never_more_than_three", {"111111111", "222222222", "333333333"}, 3},
                      RoomCase{"skulls_and_rocks_take_none", {"000000000", "898989898"}, 0},
                      // Two cells between loose skulls: each has one counted neighbour, so only
                      // the second pass takes them, and the first taken then counts for the other.
                      RoomCase{"second_pass", {"000000000", "000000000", "000811800"}, 1},
                      RoomCase{"hanging_skulls_guard_their_neighbours", {"888888888", "111111111"}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PuzzleTest, BoosterRoomOfTheGamesOwnBoards) {
  Puzzle p;
  const std::vector<std::int32_t> tutorial = {3, 3, 3, 0, 3, 3};
  for (std::int32_t n = 1; n <= 6; ++n) {
    p.LoadTutorialPuzzle(n);
    EXPECT_EQ(p.CheckStoryQuestNumOfBoostersAllowed(), tutorial[static_cast<std::size_t>(n - 1)]) << n;
  }
  // Loading sets the number to 8, outside the story quest magic range, so type-5 cells would not
  // block here. Loading story quest board 171 puts the number inside that range.
  p.loadPuzzle(8);
  EXPECT_EQ(p.CheckStoryQuestNumOfBoostersAllowed(), 3);
  p.LoadStoryQuestPuzzle(171);
  EXPECT_EQ(p.CheckStoryQuestNumOfBoostersAllowed(), 1) << "its type-5 cells block";
}

}  // namespace
}  // namespace zibbo::testing
