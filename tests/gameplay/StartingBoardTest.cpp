// The starting boards: the seeded random board with its Dullbone rules and repair pass, the
// built-in boards with their magic and sleeping pieces and art sets, the pre-game boosters and
// the mode dispatchers.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "RulesFixture.h"
#include "core/Log.h"
#include "gameplay/modes/StoryQuest.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/GameInventory.h"
#include "services/FakeRemoteConfigService.h"

namespace zibbo::testing {
namespace {

using D = DifficultyEnum;
using G = GameModeEnum;
using T = ZibboTypeEnum;

// Fixture for tests that build a board and then read it back. The usual order is newPlayfield(),
// play(), seed(), one build call, and then types(), boardHash() or forEachPiece() on the result.
// play() and seed() write into the game options and the current playfield, so both must come
// before the build, and seed() must come after newPlayfield().
class StartingBoard : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
  }

  // The setting is stored as text, so the switch is written as "true" or "false" and stays in
  // force until it is set again.
  void solvableCheck(bool on) { remote.setActiveValue("ChkBrdSolvbleWoBomb", on ? "true" : "false"); }
  // Sets the chosen and the in-game difficulty to the same value, so a rule gives the same result
  // whichever of the two it reads. The default of Easy matters to the dispatcher test, where
  // Classic is expected to fill 6 rows.
  void play(G mode, D difficulty = D::Easy) {
    gm->options().mode = mode;
    gm->options().difficulty = gm->options().inGameDifficulty = difficulty;
  }
  // Gives all four generators the same starting value. A generator left out would keep its own
  // state, and draws from it could differ between two builds that should match.
  void seed(std::uint32_t s) {
    for (SeededRand* r : {&playfield->boardRand, &playfield->zibboRand, &playfield->lobRand, &playfield->moodRand})
      r->setSeed(s);
  }
  // Takes the column first, while the strings from types() are indexed by row first: at(4, 1) is
  // types()[1][4].
  Zibbo* at(std::int32_t col, std::int32_t row) { return board().getZibbo(col, row); }

  // '.' empty, digits the types 1-8, 'R' rock, 'W' wildcard, 'J' joker.
  std::vector<std::string> types() {
    // The result has 13 strings of 9 characters, with the ceiling row first. Sleeping, art set and
    // starter flag do not show here, so tests that care about them read the piece itself.
    std::vector<std::string> rows;
    for (std::int32_t row = 0; row < 13; ++row) {
      std::string line;
      for (std::int32_t col = 0; col < 9; ++col) {
        // The magic types are picked out before the digit branch, because '0' plus the type number
        // gives a readable digit for values up to 9 only.
        const Zibbo* z = at(col, row);
        if (!z)
          line += '.';
        else if (z->type == T::ZIBBO_TYPE_ROCK)
          line += 'R';
        else if (z->type == T::ZIBBO_TYPE_WILDCARD)
          line += 'W';
        else if (z->type == T::ZIBBO_TYPE_JOKER)
          line += 'J';
        else
          line += static_cast<char>('0' + toInt(z->type));
      }
      rows.push_back(line);
    }
    return rows;
  }
  // FNV-1a over every cell's type, face and set.
  std::uint64_t boardHash() {
    std::uint64_t h = 1469598103934665603ull;
    // Folds in a whole 32-bit value per step instead of single bytes, and the recorded hashes
    // depend on that. Going through uint32 first turns -1 into 0xffffffff; a direct widening would
    // set the upper 32 bits as well and change every hash of a board with empty cells.
    auto mix = [&h](std::int32_t v) {
      h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(v));
      h *= 1099511628211ull;
    };
    for (std::int32_t row = 0; row < 13; ++row)
      for (std::int32_t col = 0; col < 9; ++col) {
        const Zibbo* z = at(col, row);
        // An empty cell still adds three values, so each board hashes 13 * 9 * 3 = 351 of them and
        // a piece that moves to another cell changes the input sequence.
        mix(z ? toInt(z->type) : -1);
        mix(z ? toInt(z->mood) : -1);
        mix(z ? toInt(z->zibboSet) : -1);
      }
    return h;
  }
  // Visits the pieces row by row and hands them over by reference, so the callback may change
  // them. On an empty board the callback never runs, and expectations placed inside it then check
  // nothing.
  template <typename F>
  void forEachPiece(F f) {
    for (std::int32_t row = 0; row < 13; ++row)
      for (std::int32_t col = 0; col < 9; ++col)
        if (Zibbo* z = at(col, row)) f(*z);
  }
  // Counts matching lines, not matches: a line that holds the text twice counts once.
  static std::size_t linesWith(const log::Capture& capture, std::string_view text) {
    std::size_t n = 0;
    for (const std::string& line : capture.lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  // Loaded pieces that hold on their own, as the builders' pieces do.
  void loadStarters(const std::vector<std::string>& rows) {
    // The flag can be set only after load(), since it belongs to the pieces that load() puts on
    // the board.
    load(rows);
    forEachPiece([](Zibbo& z) { z.starterZibbo = true; });
  }

  // Declared before the guard that holds its address. Members are destroyed in reverse order, so
  // the guard goes first and never outlives the service it points to.
  FakeRemoteConfigService remote;
  ScopedService<RemoteConfigService> remoteGuard{&remote};
};

// The random board ---------------------------------------------------------------------------

struct HashCase {
  const char* name;
  G mode;
  D difficulty;
  std::uint32_t seed;
  bool solvableCheck;
  // Passed on as the first argument of initializeRandomGameBoard(); true asks for both art sets on
  // one board.
  bool mixed;
  std::uint64_t hash;
  std::size_t repaired;  // Dullbones the repair pass turned back
};

// Builds each case twice. The second build is compared with the first, which catches a draw that
// does not come from the seeded generators. The first is compared with the recorded hash, which
// catches a change in the order or number of draws even when both builds still agree.
TEST_F(StartingBoard, SameSeedAndDifficultyGiveTheIdenticalRandomBoard) {
  const std::vector<HashCase> cases = {
      {"classic hard", G::Classic, D::Hard, 20260101u, true, false, 0x88ace6831da49e0aull, 0},
      {"classic evil, no check", G::Classic, D::Evil, 7u, false, false, 0xd56cb541bc760f18ull, 0},
      {"time attack evil", G::TimeAttack, D::Evil, 99u, true, false, 0x78c6e9c8ac3ab8b0ull, 0},
      {"classic child mixed", G::Classic, D::Child, 31337u, true, true, 0x86bb2e6817a4078eull, 0},
      {"story quest mixed", G::StoryQuest, D::Easy, 4242u, true, true, 0x4798a77a871c04f3ull, 0},
      {"classic evil, repaired", G::Classic, D::Evil, 2287u, true, false, 0x5e28f10473b8d0adull, 4},
  };
  for (const HashCase& c : cases) {
    SCOPED_TRACE(c.name);
    solvableCheck(c.solvableCheck);
    // Set for every case, though the level belongs to the StoryQuest one. The dispatcher test
    // expects a random board at this same level.
    PlayerData::setStoryQuestLevel(181);
    std::uint64_t first = 0;
    for (int build = 0; build < 2; ++build) {
      newPlayfield();
      play(c.mode, c.difficulty);
      seed(c.seed);
      // A new capture for each build keeps the repair count per build. With one capture around
      // both, the repaired case would count 8 instead of 4.
      log::Capture capture;
      playfield->initializeRandomGameBoard(c.mixed, nullptr);
      EXPECT_EQ(linesWith(capture, "replaced skull with"), c.repaired);
      if (build == 0)
        first = boardHash();
      else
        EXPECT_EQ(boardHash(), first) << "rebuilt from the same seed";
    }
    // On a mismatch the message prints the hash in hex, in the form the table uses.
    EXPECT_EQ(first, c.hash) << std::hex << "0x" << first;
  }
}

TEST_F(StartingBoard, ChildClassicBoardHasFiveRowsWithoutDullbonesOrSleepers) {
  play(G::Classic, D::Child);
  for (std::uint32_t s = 1; s <= 40; ++s) {
    newPlayfield();
    play(G::Classic, D::Child);
    seed(s);
    // No list of valid types is passed here, so the ordinary types are not narrowed by the caller.
    playfield->initializeRandomGameBoard(false, nullptr);
    const auto rows = types();
    for (std::int32_t row = 0; row < 13; ++row)
      for (std::int32_t col = 0; col < 9; ++col) {
        const char cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        // Comparing two truth values checks both directions: rows 0 to 4 must be completely
        // filled, 45 pieces in all, and rows 5 to 12 completely empty.
        EXPECT_EQ(cell == '.', row >= 5) << "seed " << s << " row " << row;
        EXPECT_NE(cell, '8') << "seed " << s;
        // The range 1 to 7 shuts out 'R', 'W' and 'J'. Lower rows may hold magic pieces, as Child
        // has a magic chance of 0.02.
        if (row == 0) {
          EXPECT_TRUE(cell >= '1' && cell <= '7') << "no magic in row 0, seed " << s;
        }
      }
    forEachPiece([&](Zibbo& z) {
      EXPECT_FALSE(z.getSleeping());
      EXPECT_TRUE(z.starterZibbo);
      EXPECT_EQ(z.zibboSet, ZibboSet::Classic);
      EXPECT_EQ(z.state, ZibboStateEnum::ZIBBO_STATE_IN_BOARD);
    });
  }
}

// Restates the row-1 rule apart from the builder and applies it to 150 finished Evil boards, first
// with the check on and then with it off. The second run shows that the test can see violations at
// all.
TEST_F(StartingBoard, SolvableCheckKeepsRowOneOpenFromTheLeft) {
  auto rowOneBreaksTheRule = [this](bool& anyDullbone) {
    const std::string row1 = types()[1];
    bool broken = false;
    for (std::int32_t col = 0; col < 9; ++col) {
      if (row1[static_cast<std::size_t>(col)] != '8') continue;
      anyDullbone = true;
      // Lists the cells to the left that may keep a Dullbone reachable. Columns 0, 2 and 3 get an
      // empty list, so a Dullbone there breaks the rule at once. In "111188881" the Dullbones in
      // columns 4, 5 and 6 still see the 1 in column 3, but column 7 looks at 6, 5 and 4, finds
      // Dullbones alone, and the row counts as broken.
      std::vector<std::int32_t> looks;
      if (col == 1) looks = {0};
      if (col == 8) looks = {7, 6};
      if (col >= 4 && col <= 7) looks = {col - 1, col - 2, col - 3};
      bool open = false;
      for (const std::int32_t c : looks) {
        // One piece that is neither empty nor a Dullbone is enough. Magic letters count as open
        // too.
        const char left = row1[static_cast<std::size_t>(c)];
        open = open || (left != '.' && left != '8');
      }
      broken = broken || !open;
    }
    return broken;
  };
  for (const bool check : {true, false}) {
    solvableCheck(check);
    int broken = 0;
    // The lambda sets this to true and never back, so it covers all 150 seeds. Without it, boards
    // that hold no row-1 Dullbone would pass the first run without testing anything.
    bool anyDullbone = false;
    for (std::uint32_t s = 1; s <= 150; ++s) {
      newPlayfield();
      play(G::Classic, D::Evil);
      seed(s);
      playfield->initializeRandomGameBoard(false, nullptr);
      if (rowOneBreaksTheRule(anyDullbone)) ++broken;
    }
    EXPECT_TRUE(anyDullbone);
    if (check)
      EXPECT_EQ(broken, 0) << "no row-1 Dullbone in columns 0, 2, 3 or behind Dullbones only";
    else
      EXPECT_GT(broken, 0) << "without the check the rule does not hold";
  }
}

// The Story cases give the player the opposite set to the one expected, so they pass only if the
// story step decides. The last one also asks for mixing and must still come out with new pieces
// alone.
TEST_F(StartingBoard, ArtSetFollowsModeAndMixing) {
  struct Case {
    const char* name;
    G mode;
    ZibboSet playerSet;
    std::int32_t storyPhase, storyStep;
    bool mixed;
    bool classicSeen, newSeen;
  };
  const std::vector<Case> cases = {
      {"classic player set", G::Classic, ZibboSet::Classic, 0, 0, false, true, false},
      {"new player set", G::Classic, ZibboSet::New, 0, 0, false, false, true},
      {"mixed draws each cell", G::Classic, ZibboSet::New, 0, 0, true, true, true},
      {"story opening is classic", G::Story, ZibboSet::New, 0, 0, false, true, false},
      {"later story steps are new", G::Story, ZibboSet::Classic, 0, 1, false, false, true},
      {"story mix phase never draws", G::Story, ZibboSet::Classic, 9, 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newPlayfield();
    play(c.mode);
    gm->options().zibboSet = c.playerSet;
    gm->storyObject().phase = c.storyPhase;
    gm->storyObject().step = c.storyStep;
    // The mixed case needs both sets to turn up on one board, so its result depends on this seed.
    // The other cases expect a single set.
    seed(5);
    playfield->initializeRandomGameBoard(c.mixed, nullptr);
    bool classicSeen = false, newSeen = false;
    // The conditional picks one of the two flags and the assignment goes to that flag. Every set
    // other than Classic counts as new.
    forEachPiece([&](Zibbo& z) { (z.zibboSet == ZibboSet::Classic ? classicSeen : newSeen) = true; });
    EXPECT_EQ(classicSeen, c.classicSeen);
    EXPECT_EQ(newSeen, c.newSeen);
  }
}

TEST_F(StartingBoard, ValidTypesLimitTheOrdinaryPieces) {
  // The list does not name the Dullbone, yet the test accepts it: on Evil it has its own chance of
  // 0.08. Magic pieces need no exception, because their chance on Evil is 0.
  const std::vector<T> valid = {T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_KREL};
  play(G::Classic, D::Evil);
  solvableCheck(false);
  seed(11);
  playfield->initializeRandomGameBoard(false, &valid);
  forEachPiece([](Zibbo& z) {
    EXPECT_TRUE(z.type == T::ZIBBO_TYPE_SOLVI || z.type == T::ZIBBO_TYPE_KREL || z.type == T::ZIBBO_TYPE_DULLBONE)
        << enumName(z.type);
  });
}

struct ChanceCase {
  G mode;
  D difficulty;
  // One past the last filled row, in spite of the getter's name: Child gives 5, and its board
  // fills rows 0 to 4.
  std::int32_t rows;
  float dullbone, magic, sleeping;
};

// Tutorial and StoryQuest do not follow the difficulty: Tutorial on Evil gives 5 rows where
// Classic gives 9. The chances are compared exactly, so a rule that computed 0.06 in another way
// could fail on the last bit.
TEST_F(StartingBoard, RowsAndChancesByModeAndDifficulty) {
  const std::vector<ChanceCase> cases = {
      {G::Classic, D::Child, 5, 0.0f, 0.02f, 0.0f},   {G::Classic, D::Easy, 6, 0.0f, 0.01f, 0.0f},
      {G::Classic, D::Medium, 7, 0.0f, 0.005f, 0.0f}, {G::TimeAttack, D::Hard, 8, 0.06f, 0.0f, 0.0f},
      {G::Classic, D::Evil, 9, 0.08f, 0.0f, 0.0f},    {G::Puzzle, D::Medium, 7, 0.0f, 0.005f, 0.04f},
      {G::Puzzle, D::Evil, 9, 0.08f, 0.0f, 0.15f},    {G::Tutorial, D::Evil, 5, 0.0f, 0.01f, 0.0f},
      {G::StoryQuest, D::Hard, 5, 0.0f, 0.01f, 0.0f},
  };
  for (const ChanceCase& c : cases) {
    SCOPED_TRACE(std::string(enumName(c.mode)) + " " + std::string(enumName(c.difficulty)));
    play(c.mode, c.difficulty);
    PlayerData::setStoryQuestLevel(10);
    EXPECT_EQ(playfield->getBoardLastRow(), c.rows);
    EXPECT_EQ(playfield->getDullboneChance(), c.dullbone);
    EXPECT_EQ(playfield->getMagicZibboChance(), c.magic);
    EXPECT_EQ(playfield->getSleepingZibboChance(), c.sleeping);
  }

  play(G::Story);
  // In phase 9 each step takes a row away, 4, 3, 2, and step 3 has no random board, which the
  // getter reports as -1 instead of throwing.
  for (const auto& [phase, step, rows, magic] : std::vector<std::tuple<int, int, int, float>>{
           {0, 0, 5, 0.01f}, {3, 0, 5, 0.0f}, {9, 0, 4, 0.0f}, {9, 1, 3, 0.0f}, {9, 2, 2, 0.0f}, {9, 3, -1, 0.0f}}) {
    gm->storyObject().phase = phase;
    gm->storyObject().step = step;
    EXPECT_EQ(playfield->getBoardLastRow(), rows) << phase << "/" << step;
    EXPECT_EQ(playfield->getMagicZibboChance(), magic) << "no magic from phase 3 on";
  }

  // The value 7 lies above Evil. Classic still answers with the 9 rows of Evil, while Puzzle has
  // no such fallback: its row count becomes -1 and all three chance getters throw.
  play(G::Classic, static_cast<D>(7));
  EXPECT_EQ(playfield->getBoardLastRow(), 9) << "Classic clamps the raised difficulty at Evil";
  play(G::Puzzle, static_cast<D>(7));
  EXPECT_EQ(playfield->getBoardLastRow(), -1);
  EXPECT_THROW(playfield->getDullboneChance(), std::logic_error);
  EXPECT_THROW(playfield->getMagicZibboChance(), std::logic_error);
  EXPECT_THROW(playfield->getSleepingZibboChance(), std::logic_error);
}

// The Dullbone repair pass -----------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  std::vector<std::string> rows;
  // True if the pass is expected to take a group apart. The test reads this from the log, not from
  // the board.
  bool broken;
};

TEST_F(StartingBoard, RepairPassBreaksOnlyDullboneGroupsThatCouldSealTheBoard) {
  // "Deep" counts the rows below the ceiling, so a column that is four deep has five pieces. The
  // limit depends on the column: column 1 breaks at three deep, column 2 at four and column 4 at
  // five. Each limit comes with a neighbour one row shorter that must stay whole.
  const std::vector<ShapeCase> cases = {
      {"left wall and left top corner", {"8........", "8........", "8........"}, false},
      {"wall to wall", {".........", "888888888"}, true},
      {"left wall and inner ceiling", {".8.......", "8........"}, true},
      {"right wall and inner ceiling", {".......88", "........8"}, true},
      {"right wall and right top corner only", {"........8", "........8"}, false},
      {"both top corners", {"888888888"}, true},
      {"inner ceiling, four deep", {"....8....", "....8....", "....8....", "....8....", "....8...."}, false},
      {"inner ceiling, five deep",
       {"....8....", "....8....", "....8....", "....8....", "....8....", "....8...."},
       true},
      {"column 2 from the ceiling, four deep", {"..8......", "..8......", "..8......", "..8......", "..8......"}, true},
      {"column 2 from the ceiling, three deep", {"..8......", "..8......", "..8......", "..8......"}, false},
      {"column 1 from the ceiling, three deep", {".8.......", ".8.......", ".8.......", ".8......."}, true},
      {"column 1 from the ceiling, two deep", {".8.......", ".8.......", ".8......."}, false},
      {"not touching the ceiling", {".........", ".........", "..888....", "...88...."}, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    newPlayfield();
    load(c.rows);
    // The pass works on the group lists, so they have to be built from the loaded pieces first.
    playfield->buildBoardZibboGroupLists();
    // With no types to hand out, no Dullbone can change, yet a group that qualifies still causes
    // the log line. That lets the test check the choice of groups apart from the random
    // replacement.
    std::deque<T> none;
    const std::uint32_t before = playfield->boardRand.seed();
    log::Capture capture;
    playfield->breakUnsolvableDullboneGroups(none);
    EXPECT_EQ(linesWith(capture, "recalculateBoardLists after fixing"), c.broken ? 1u : 0u);
    EXPECT_EQ(playfield->boardRand.seed(), before) << "no draw without displaced types";
  }
}

// Replays the pass with a second generator on the same seed. Each Dullbone takes one draw: below
// 0.6 it stays, otherwise it takes the front type. Draws of 0.7, 0.2 and 0.9 would give SOLVI, an
// unchanged Dullbone and TOBB. A change in the order of members or in the number of draws breaks
// the match.
TEST_F(StartingBoard, BrokenGroupHandsOutDisplacedTypesInOrderWithChanceFourTenths) {
  bool ranOut = false;
  for (std::uint32_t s = 1; s <= 30; ++s) {
    SCOPED_TRACE("seed " + std::to_string(s));
    newPlayfield();
    load({".........", "888888888"});
    playfield->buildBoardZibboGroupLists();
    // Nine Dullbones side by side form one group. With more groups the order recorded below would
    // be incomplete.
    ASSERT_EQ(playfield->zibboGroupManager.size(), 1u);
    // Taken before the pass runs, because the pass recalculates the lists and the members could
    // then be gone or in another order.
    std::vector<Zibbo*> order;
    for (const Ref<Zibbo>& member : playfield->zibboGroupManager.front()) order.push_back(member.get());

    std::deque<T> displaced = {T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_TOBB, T::ZIBBO_TYPE_KREL};
    std::deque<T> expectedTypes = displaced;
    playfield->boardRand.setSeed(s);
    SeededRand reference(s);
    log::Capture capture;
    playfield->breakUnsolvableDullboneGroups(displaced);

    std::size_t replaced = 0;
    for (Zibbo* z : order) {
      // Tested before the reference draws, since an empty list must cost no draw. With the two
      // steps swapped, the seeds compared at the end would drift apart.
      if (expectedTypes.empty()) {
        EXPECT_EQ(z->type, T::ZIBBO_TYPE_DULLBONE) << "the list ran out";
        ranOut = true;
        continue;
      }
      if (reference.nextFloat() < 0.6f) {
        EXPECT_EQ(z->type, T::ZIBBO_TYPE_DULLBONE);
        continue;
      }
      EXPECT_EQ(z->type, expectedTypes.front()) << "col " << z->col;
      // The piece changes its type in place; no new object takes over the cell.
      EXPECT_EQ(at(z->col, z->row), z) << "the same piece stays in its cell";
      EXPECT_TRUE(z->starterZibbo);
      expectedTypes.pop_front();
      ++replaced;
    }
    // Types that were not handed out must remain in the caller's list, in their old order.
    EXPECT_EQ(displaced, expectedTypes);
    EXPECT_EQ(playfield->boardRand.seed(), reference.seed()) << "one draw per piece until the list is empty";
    EXPECT_EQ(linesWith(capture, "replaced skull with"), replaced);
    // The first replacement is SOLVI whenever there is one, because types leave from the front.
    // The column is left open, as it depends on the seed.
    if (replaced > 0) {
      EXPECT_TRUE(capture.contains("replaced skull with '" + std::string(enumName(T::ZIBBO_TYPE_SOLVI)) +
                                   "' at row '1' col '"));
    }
  }
  EXPECT_TRUE(ranOut) << "some seed hands out every displaced type";
}

// Pre-game boosters ------------------------------------------------------------------------------

TEST_F(StartingBoard, BoostersThatFindNoCellGoBackAndTheNextKindIsStillTried) {
  // Just the two end cells of row 1 can take a booster. Two of the three bombs fill them, so one
  // bomb, both wildcards and the joker go back to the inventory.
  loadStarters({"111111111", "2.......2"});
  gm->options().numOfBombsToAdd = 3;
  gm->options().numOfWildCardsToAdd = 2;
  gm->options().numOfRowbuildersToAdd = 1;
  log::Capture capture;
  playfield->addSelectedGoodies();

  EXPECT_EQ(types()[1], "R.......R");
  EXPECT_EQ(GameInventory::productBalance("bomb_booster"), 1);
  EXPECT_EQ(GameInventory::productBalance("wildcard_booster"), 2);
  EXPECT_EQ(GameInventory::productBalance("joker_booster"), 1);
  EXPECT_EQ(gm->options().numOfBombsToAdd, 0);
  EXPECT_EQ(gm->options().numOfWildCardsToAdd, 0);
  EXPECT_EQ(gm->options().numOfRowbuildersToAdd, 0);
  // One line for each placed piece, but one failure line for each kind: four pieces go back, 1 + 2
  // + 1, and three lines are logged.
  EXPECT_EQ(linesWith(capture, "analytics: placed_booster"), 2u);
  EXPECT_EQ(linesWith(capture, "analytics: failed_to_place_booster"), 3u);
}

// Each board offers a single cell that might qualify, so the result shows whether that cell was
// accepted and not which one was preferred.
TEST_F(StartingBoard, SecondPassTakesACellWithOneLooseNeighbourAwayFromTheWalls) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string row1After;  // empty: nothing placed
  };
  const std::vector<Case> cases = {
      {"one loose Dullbone beside it", {"111111111", ".2.......", "..8......"}, ".R......."},
      {"a magic piece counts like a Dullbone", {"111111111", ".2.......", "..R......"}, ".R......."},
      {"at the wall one neighbour is too many", {"111111111", "2........", ".8......."}, ""},
      {"a neighbour hanging from the ceiling refuses", {"811111111", ".2......."}, ""},
      {"two loose neighbours refuse", {"111111111", "8.8......", ".2......."}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newPlayfield();
    loadStarters(c.rows);
    const std::string before = types()[1];
    // The return value says whether a cell was found. On a refusal row 1 must be the same as
    // before the call.
    const bool placed = playfield->replaceNonMagicZibbo(T::ZIBBO_TYPE_ROCK);
    EXPECT_EQ(placed, !c.row1After.empty());
    EXPECT_EQ(types()[1], placed ? c.row1After : before);
  }
}

TEST_F(StartingBoard, StartCellOfTheSearchIsUnseededAndWraps) {
  loadStarters({"111111111", "1.......1"});
  // The start cells come from the game manager's queue of integers, one per search, and not from
  // the playfield's seeded generators. Cells count row by row: 12 is column 3 of row 1, and the
  // search runs on to cell 17, which is (8, 1). Cell 100 is column 1 of row 11, so the search
  // passes the end of the board and comes round to cell 9, which is (0, 1).
  gm->ints = {12, 100};
  EXPECT_TRUE(playfield->replaceNonMagicZibbo(T::ZIBBO_TYPE_WILDCARD));
  EXPECT_EQ(types()[1], "1.......W") << "from cell 12 the first qualifying cell is (8, 1)";
  EXPECT_TRUE(playfield->replaceNonMagicZibbo(T::ZIBBO_TYPE_JOKER));
  EXPECT_EQ(types()[1], "J.......W") << "from cell 100 the search wraps to (0, 1)";
}

TEST_F(StartingBoard, SleepingPieceKeepsItsFaceUnderABooster) {
  // An 's' in the loaded rows stands for a sleeping piece.
  loadStarters({"111111111", "....s...."});
  ASSERT_TRUE(playfield->replaceNonMagicZibbo(T::ZIBBO_TYPE_ROCK));
  Zibbo* z = at(4, 1);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->type, T::ZIBBO_TYPE_ROCK);
  EXPECT_TRUE(z->getSleeping());
  EXPECT_TRUE(z->starterZibbo);
}

TEST_F(StartingBoard, MixedQuestLevelsPutBoostersInTheNewSet) {
  play(G::StoryQuest);
  PlayerData::setStoryQuestLevel(200);
  loadStarters({"111111111", "....1...."});
  Zibbo* classic = at(4, 1);
  // Copied before the replacement, because the old piece may no longer exist afterwards. Later its
  // pointer is compared but not followed.
  const float x = classic->xPos, y = classic->yPos;
  ASSERT_TRUE(playfield->replaceNonMagicZibbo(T::ZIBBO_TYPE_JOKER));
  Zibbo* joker = at(4, 1);
  ASSERT_NE(joker, nullptr);
  EXPECT_NE(joker, classic) << "a new piece replaces the classic one";
  EXPECT_EQ(joker->type, T::ZIBBO_TYPE_JOKER);
  // The booster cannot simply change the type of the old piece here, since that piece belongs to
  // the classic set. The new one has to take over position, cell and starter flag.
  EXPECT_EQ(joker->zibboSet, ZibboSet::New);
  EXPECT_EQ(joker->xPos, x);
  EXPECT_EQ(joker->yPos, y);
  EXPECT_TRUE(joker->starterZibbo);
  EXPECT_EQ(joker->row, 1);
  EXPECT_EQ(joker->col, 4);
}

// Built-in boards -------------------------------------------------------------------------------

std::vector<std::string> withoutRow12(const PuzzleBoard& data) {
  // Brings board data into the form types() returns: '0' becomes '.', the first 9 characters of
  // each row are kept and an empty last row is added. Each data row needs at least 9 characters,
  // and the sizes match when the data has 12 rows.
  std::vector<std::string> rows;
  for (const std::string& row : data) {
    std::string line;
    for (std::size_t c = 0; c < 9; ++c) line += row[c] == '0' ? '.' : row[c];
    rows.push_back(line);
  }
  rows.push_back(".........");
  return rows;
}

TEST_F(StartingBoard, TutorialBoardStartsWithItsDangerEnergy) {
  play(G::Tutorial);
  // The step is a zero-based index into the tutorial boards, so step 1 takes the second one.
  gm->tutorialObject().step = 1;
  gm->options().zibboSet = ZibboSet::New;
  playfield->initUnsavedTutorialBoard();
  EXPECT_EQ(types(), withoutRow12(Puzzle::tutorialPuzzles()[1]));
  EXPECT_FLOAT_EQ(gun().energyAmount, 0.8f);
  EXPECT_FLOAT_EQ(gun().energyTarget, 0.8f);
  forEachPiece([](Zibbo& z) {
    EXPECT_EQ(z.zibboSet, ZibboSet::New) << "the player's set";
    EXPECT_FALSE(z.getSleeping());
    EXPECT_TRUE(z.starterZibbo);
  });
}

TEST_F(StartingBoard, StoryBoardTurnsItsMarkedTypeIntoSleepers) {
  play(G::Story);
  gm->storyObject().phase = 6;  // board 117
  playfield->initUnsavedStoryBoard();
  // Puzzle numbers start at 1 and the list at 0, so board 117 is entry 116.
  EXPECT_EQ(gm->puzzleObject().puzzleNumber, 117);
  const auto expected = withoutRow12(Puzzle::puzzles()[116]);
  const auto rows = types();
  int sleepers = 0;
  for (std::int32_t row = 0; row < 12; ++row)
    for (std::int32_t col = 0; col < 9; ++col) {
      const char data = expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
      const Zibbo* z = at(col, row);
      if (data == '.') {
        EXPECT_EQ(z, nullptr);
        continue;
      }
      ASSERT_NE(z, nullptr);
      EXPECT_EQ(z->zibboSet, ZibboSet::New);
      // A marked cell gets a drawn type that is neither PRIKK nor KREL, so the test checks a range
      // instead of a fixed type. Every other cell must keep its digit.
      if (data == '6') {
        ++sleepers;
        EXPECT_TRUE(z->getSleeping());
        EXPECT_TRUE(z->type != T::ZIBBO_TYPE_PRIKK && z->type != T::ZIBBO_TYPE_KREL && toInt(z->type) >= 1 &&
                    toInt(z->type) <= 7)
            << enumName(z->type);
      } else {
        EXPECT_EQ(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)], data);
        EXPECT_FALSE(z->getSleeping());
      }
    }
  // Without this, board data that had no marked cell would pass with no sleeper ever checked.
  EXPECT_GT(sleepers, 0);
  EXPECT_EQ(gun().energyAmount, 0.0f) << "only tutorial boards set the bar";
}

TEST_F(StartingBoard, MagicBoardTurnsItsMarkedCellsIntoMagicPieces) {
  play(G::Puzzle, D::Child);
  // The puzzle has to be loaded first, because the builder takes its cells from the object passed
  // to it.
  gm->puzzleObject().loadPuzzle(8);
  playfield->initializeGameBoardWithPuzzle(gm->puzzleObject());
  EXPECT_EQ(types()[5], "W.W..W.W.");
  EXPECT_EQ(types()[0], "183888682");
}

// Covers a tutorial board in classic art, another in new art, a built-in board and a mixed one.
// The bar shows that being a tutorial board does not by itself fill it: level 1 starts at 0.8,
// level 59 at 0.
TEST_F(StartingBoard, StoryQuestBoardsTakeTheirArtSets) {
  struct Case {
    const char* name;
    std::int32_t level;
    bool classicSeen, newSeen;
    float energy;
  };
  const std::vector<Case> cases = {
      {"first levels are classic", 1, true, false, 0.8f},
      {"tutorial board of level 59", 59, false, true, 0.0f},
      {"built-in boards are new", 100, false, true, 0.0f},
      {"mixed levels draw per piece", 235, true, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newPlayfield();
    play(G::StoryQuest);
    PlayerData::setStoryQuestLevel(c.level);
    // Matters for level 235, where each piece draws its set and both sets have to appear.
    seed(3);
    playfield->initUnsavedStoryQuestBoard();
    bool classicSeen = false, newSeen = false;
    forEachPiece([&](Zibbo& z) {
      (z.zibboSet == ZibboSet::Classic ? classicSeen : newSeen) = true;
      if (z.isMagic()) {
        EXPECT_EQ(z.zibboSet, ZibboSet::New) << "magic pieces are new";
      }
    });
    EXPECT_EQ(classicSeen, c.classicSeen);
    EXPECT_EQ(newSeen, c.newSeen);
    EXPECT_FLOAT_EQ(gun().energyAmount, c.energy);
    EXPECT_FLOAT_EQ(gun().energyTarget, c.energy);
  }
}

TEST_F(StartingBoard, SleepingChamberLevelsTurnKrelIntoSleepers) {
  play(G::StoryQuest);
  // Levels count from 0 and boards from 1, so level 80 plays board 81, which is entry 80 of the
  // list.
  PlayerData::setStoryQuestLevel(80);  // board 81
  playfield->initUnsavedStoryQuestBoard();
  const auto expected = withoutRow12(Puzzle::storyQuestPuzzles()[80]);
  int sleepers = 0;
  for (std::int32_t row = 0; row < 12; ++row)
    for (std::int32_t col = 0; col < 9; ++col)
      if (expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '6') {
        ASSERT_NE(at(col, row), nullptr);
        EXPECT_TRUE(at(col, row)->getSleeping());
        ++sleepers;
      }
  EXPECT_GT(sleepers, 0);
}

TEST_F(StartingBoard, BuiltInBoardTakesPreGameBoostersAndNeverFillsRow12) {
  play(G::StoryQuest);
  PlayerData::setStoryQuestLevel(100);
  gm->options().numOfBombsToAdd = 1;
  gm->options().numOfWildCardsToAdd = 1;
  playfield->initUnsavedStoryQuestBoard();
  int rocks = 0, wildcards = 0;
  forEachPiece([&](Zibbo& z) {
    rocks += z.type == T::ZIBBO_TYPE_ROCK;
    wildcards += z.type == T::ZIBBO_TYPE_WILDCARD;
    EXPECT_LT(z.row, 12);
  });
  // The booster may find a cell or go back to the inventory, and both are accepted. The sum of 1
  // rules out a booster that gets lost or is counted twice.
  EXPECT_EQ(rocks + GameInventory::productBalance("bomb_booster"), 1);
  EXPECT_EQ(wildcards + GameInventory::productBalance("wildcard_booster"), 1);
  EXPECT_EQ(gm->options().numOfBombsToAdd, 0);
}

// Dispatchers ----------------------------------------------------------------------------------------

struct DispatchCase {
  const char* name;
  G mode;
  // Which meaning applies follows from the mode. The loop writes 0 to the fields of the other
  // modes, so nothing from the previous case carries over.
  std::int32_t a, b;  // Story phase and step, Tutorial step, or story-quest level
  // Expected board: "random N" (rows), "puzzle N", "tutorial N" or "quest N".
  std::string board;
};

// Quest boards are numbered one above the level: level 3 gives quest 4 and level 302 gives quest
// 303. Levels 0, 2, 59 and 61 go to tutorial boards instead, and 22, 36 and 181 to random ones.
TEST_F(StartingBoard, DispatchersPickTheBoardOfTheModeScript) {
  const std::vector<DispatchCase> cases = {
      {"classic", G::Classic, 0, 0, "random 6"},
      {"story phase 0", G::Story, 0, 1, "random 5"},
      {"story phase 1", G::Story, 1, 0, "puzzle 102"},
      {"story phase 8", G::Story, 8, 2, "puzzle 125"},
      {"story mix phase", G::Story, 9, 1, "random 3"},
      {"tutorial step 0", G::Tutorial, 0, 0, "tutorial 1"},
      {"tutorial step 2", G::Tutorial, 2, 0, "tutorial 3"},
      {"quest level 0", G::StoryQuest, 0, 0, "tutorial 1"},
      {"quest level 2", G::StoryQuest, 2, 0, "tutorial 3"},
      {"quest level 3", G::StoryQuest, 3, 0, "quest 4"},
      {"quest booster intro", G::StoryQuest, 22, 0, "random 5"},
      {"quest empty-danger intro", G::StoryQuest, 36, 0, "random 5"},
      {"quest classic magic", G::StoryQuest, 59, 0, "tutorial 4"},
      {"quest level 61", G::StoryQuest, 61, 0, "tutorial 6"},
      {"quest level 100", G::StoryQuest, 100, 0, "quest 101"},
      {"quest mixed random step 1", G::StoryQuest, 181, 0, "random 3"},
      {"quest last level", G::StoryQuest, 302, 0, "quest 303"},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    newPlayfield();
    play(c.mode);
    gm->storyObject().phase = c.mode == G::Story ? c.a : 0;
    gm->storyObject().step = c.mode == G::Story ? c.b : 0;
    gm->tutorialObject().step = c.mode == G::Tutorial ? c.a : 0;
    PlayerData::setStoryQuestLevel(c.mode == G::StoryQuest ? c.a : 0);
    // Cleared so that the checks after init() see values written by this case and not left by the
    // one before.
    gm->puzzleObject().isTutorialPuzzle = false;
    gm->puzzleObject().puzzleNumber = 0;
    playfield->init(1234u, true);

    // Splits the expected text at the space: "puzzle 102" gives the kind "puzzle" and the number
    // 102, which is entry 101 of its list.
    const std::string kind = c.board.substr(0, c.board.find(' '));
    const int number = std::stoi(c.board.substr(c.board.find(' ') + 1));
    const auto rows = types();
    if (kind == "random") {
      // Rows below N must hold at least one piece and the rest none. Gaps within a row are allowed
      // here.
      for (std::int32_t row = 0; row < 13; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)] == ".........", row >= number) << "row " << row;
      if (c.mode == G::StoryQuest && c.a == 22) {
        for (const std::string& row : rows)
          EXPECT_EQ(row.find_first_of("57"), std::string::npos) << "no Wumo or Verdalie on level 22: " << row;
      }
      continue;
    }
    const PuzzleBoard& data = kind == "puzzle"     ? Puzzle::puzzles()[static_cast<std::size_t>(number - 1)]
                              : kind == "tutorial" ? Puzzle::tutorialPuzzles()[static_cast<std::size_t>(number - 1)]
                                                   : Puzzle::storyQuestPuzzles()[static_cast<std::size_t>(number - 1)];
    EXPECT_EQ(gm->puzzleObject().isTutorialPuzzle, kind == "tutorial");
    if (kind != "tutorial") {
      EXPECT_EQ(gm->puzzleObject().puzzleNumber, number);
    }
    // Compares which cells are filled, not their types, because sleepers and marked magic cells
    // end up with types that differ from the data.
    const auto expected = withoutRow12(data);
    for (std::size_t row = 0; row < 13; ++row)
      for (std::size_t col = 0; col < 9; ++col)
        EXPECT_EQ(rows[row][col] == '.', expected[row][col] == '.') << "row " << row << " col " << col;
  }
}

TEST_F(StartingBoard, CompleteStoryQuestHasNoBoardToBuild) {
  play(G::StoryQuest);
  // One above level 302, which takes the last board, number 303.
  PlayerData::setStoryQuestLevel(303);
  try {
    playfield->initUnsavedStoryQuestBoard();
    // FAIL() returns from the test without throwing, so it does not reach the handler below. An
    // exception of an unrelated type would pass the handler by and fail the test as well.
    FAIL() << "a complete quest has no board";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "StoryQuest:getStoryQuestPuzzleNumber");
  }
}

}  // namespace
}  // namespace zibbo::testing
