// Checks every built-in board against what the catalogue's rules expect of it, and against the
// level design's own rules: playable shapes, neighbouring levels that differ, difficulty that
// rises within a list or chapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "puzzles/Puzzle.h"
#include "puzzles/PuzzleData.h"

namespace zibbo::testing {
namespace {

// Walks the boards of PuzzleData::builtIn() and checks their form, their copies, the pieces that
// the game's rules need on them, whether they can be played out, and how difficulty develops. A
// BoardRef names a board; boardOf and shape turn it into rows and a label word, and cellsOf turns
// rows into the fixed grid most checks work on. neighbours and flood supply the connected areas
// for groupSizes, difficulty and the playability test. Rules on magic, sleepers and boosters are
// not repeated here: the tests ask a Puzzle. Several totals are pinned, so a change of content
// must change them as well.
enum class List { Tutorial, Puzzles, StoryQuest };

// Names a board by its list and its number, which starts at 1 as in the game's own numbering, not
// at 0.
struct BoardRef {
  List list;
  std::int32_t number;
};

const PuzzleData& data() { return PuzzleData::builtIn(); }

const std::vector<PuzzleBoard>& boards(List list) {
  return list == List::Tutorial  ? data().tutorialPuzzles
         : list == List::Puzzles ? data().puzzles
                                 : data().storyQuestPuzzles;
}
// The labels run parallel to the boards: one index serves both vectors of a list.
const std::vector<std::string>& labels(List list) {
  return list == List::Tutorial  ? data().tutorialLabels
         : list == List::Puzzles ? data().puzzleLabels
                                 : data().storyQuestLabels;
}
// Board 1 stands at index 0. There is no range check, so a caller must keep the number between 1
// and the size of the list.
const PuzzleBoard& boardOf(BoardRef r) { return boards(r.list)[static_cast<std::size_t>(r.number - 1)]; }
// The first word of the label. Without a space find gives npos, and substr then returns the whole
// label.
std::string shape(BoardRef r) {
  const std::string& label = labels(r.list)[static_cast<std::size_t>(r.number - 1)];
  return label.substr(0, label.find(' '));
}
// The array is indexed by the enum value, so its order must follow List. Expected texts below,
// such as "storyquest 66", depend on these words.
std::string name(BoardRef r) {
  const char* lists[] = {"tutorial", "puzzles", "storyquest"};
  return std::string(lists[static_cast<int>(r.list)]) + " " + std::to_string(r.number);
}

BoardRef T_(std::int32_t n) { return {List::Tutorial, n}; }
BoardRef P_(std::int32_t n) { return {List::Puzzles, n}; }
BoardRef S_(std::int32_t n) { return {List::StoryQuest, n}; }

using Cells = std::array<std::array<int, 9>, 12>;  // [row][col], 0 for empty

// Cuts every row to nine cells and leaves what is absent at 0. A tenth character is dropped:
// "3333553333" becomes 333355333.
Cells cellsOf(const PuzzleBoard& b) {
  Cells out{};
  for (std::size_t r = 0; r < 12 && r < b.size(); ++r)
    for (std::size_t c = 0; c < 9 && c < b[r].size(); ++c) out[r][c] = b[r][c] - '0';
  return out;
}

// Goes list by list with rising numbers; comparisons against an ordered list of findings rely on
// that.
std::vector<BoardRef> allBoards() {
  std::vector<BoardRef> out;
  for (List list : {List::Tutorial, List::Puzzles, List::StoryQuest})
    for (std::size_t n = 1; n <= boards(list).size(); ++n) out.push_back({list, static_cast<std::int32_t>(n)});
  return out;
}

// Counts within the 12 by 9 grid, so a tenth character in a row does not count.
int countOf(const PuzzleBoard& b, int type) {
  int n = 0;
  for (const auto& row : cellsOf(b))
    for (int v : row) n += v == type ? 1 : 0;
  return n;
}

// The six neighbours of the live board: odd rows sit half a cell to the right.
std::vector<std::pair<int, int>> neighbours(int r, int c) {
  // For column 4 in even row 2 the cells above and below are columns 3 and 4; in odd row 3 they
  // are columns 4 and 5.
  const int off = r % 2;
  std::vector<std::pair<int, int>> out = {{r, c - 1},       {r, c + 1},           {r - 1, c - 1 + off},
                                          {r - 1, c + off}, {r + 1, c - 1 + off}, {r + 1, c + off}};
  // Drops positions outside the grid, so callers may index with the result unchecked. The corner
  // 0,0 keeps just two neighbours: 0,1 and 1,0.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](auto p) { return p.first < 0 || p.first >= 12 || p.second < 0 || p.second >= 9; }),
            out.end());
  return out;
}

// A flood over the cells for which `pass` holds, from the given starts.
template <typename Pass>
std::set<std::pair<int, int>> flood(std::vector<std::pair<int, int>> todo, Pass pass) {
  // The starts count as seen without being tested by `pass`, so the caller has to filter them. No
  // starts give an empty result.
  std::set<std::pair<int, int>> seen(todo.begin(), todo.end());
  while (!todo.empty()) {
    const auto cur = todo.back();
    todo.pop_back();
    for (auto n : neighbours(cur.first, cur.second))
      if (!seen.count(n) && pass(n.first, n.second)) {
        // Marked when queued rather than when taken out, so a cell enters the list at most once
        // and the loop must end.
        seen.insert(n);
        todo.push_back(n);
      }
  }
  return seen;
}

// Same-type groups of the characters, leaving out one type (0 for none).
std::vector<int> groupSizes(const Cells& cells, int ignored = 0) {
  std::set<std::pair<int, int>> done;
  std::vector<int> sizes;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 9; ++c) {
      const int v = cells[r][c];
      // Only types 1 to 7 form groups; 8 and 9 are left out. Cells of a group already measured are
      // skipped, so each group is counted once.
      if (v < 1 || v > 7 || v == ignored || done.count({r, c})) continue;
      const auto g = flood({{r, c}}, [&](int rr, int cc) { return cells[rr][cc] == v; });
      done.insert(g.begin(), g.end());
      sizes.push_back(static_cast<int>(g.size()));
    }
  return sizes;
}

// How hard a board plays, roughly: one shot per group, more colours, more depth and more
// blockers make it harder.
double difficulty(const PuzzleBoard& b) {
  // The result has no unit and is used only to compare boards. The filler has four single pieces
  // of four colours, the lowest in row 11: 4 + 2.0 * 4 + 0.7 * 12 + 0.6 * 0 + 0.05 * 4 = 20.6.
  const Cells cells = cellsOf(b);
  std::set<int> colours;
  int blockers = 0, pieces = 0, depth = 0;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 9; ++c) {
      const int v = cells[r][c];
      if (!v) continue;
      ++pieces;
      // Rows are visited from top to bottom, so the last piece found leaves the depth of the
      // lowest one.
      depth = r + 1;
      if (v <= 7) colours.insert(v);
      if (v == 8 || v == 9) ++blockers;
    }
  return static_cast<double>(groupSizes(cells).size()) + 2.0 * static_cast<double>(colours.size()) + 0.7 * depth +
         0.6 * blockers + 0.05 * pieces;
}

// The label decides this, so changing a label's first word also changes which checks the board is
// exempt from.
bool isVerbatimLesson(BoardRef r) { return shape(r) == "lesson"; }
bool isFiller(BoardRef r) { return shape(r) == "filler"; }

// Four different types in the corners. It is compared as raw rows, so all twelve strings must
// match exactly.
const PuzzleBoard kFiller = {"100000002", "000000000", "000000000", "000000000", "000000000", "000000000",
                             "000000000", "000000000", "000000000", "000000000", "000000000", "300000004"};

// Appends empty rows up to twelve; resize would also cut any rows beyond that.
PuzzleBoard padded(std::vector<std::string> rows) {
  rows.resize(12, "000000000");
  return rows;
}

// Reference copies of tutorial boards 1 to 6, at indexes 0 to 5, written out here so that the
// content cannot change unnoticed.
const std::vector<PuzzleBoard> kTutorial = {
    padded({"111111111", "000003333", "111111111", "333000000", "111111111", "333000000", "030000000"}),
    padded({"275566331", "275566331", "275566331", "275566331", "275566331", "275566331", "111111111"}),
    padded({"000333000", "000333000", "000333000", "000888888", "000888888", "333333000", "333333000", "888888000",
            "888888000"}),
    padded({"666555444", "888888888", "444555666", "888888888", "333222111", "888888888", "111222333", "888888888"}),
    padded({"666855444", "888836888", "444855666", "888836888", "333822111", "888836548", "111222333", "445566777"}),
    padded({"123456781", "234567812", "234567812", "345678123", "345678123", "456781234", "456781234", "567812348"}),
};
const PuzzleBoard kPuzzle8 = padded({"183888682", "183886828", "000080000", "000880000", "113386622", "505005050"});

// Compares grids, not strings: two boards that differ only in a tenth character count as the same.
bool sameBoard(const PuzzleBoard& a, const PuzzleBoard& b) { return cellsOf(a) == cellsOf(b); }

// The played story-quest levels in order, with the tutorial boards where the quest plays them;
// the random levels (22-24, 36-37, 180-183) break the runs.
std::vector<std::vector<BoardRef>> storyQuestRuns() {
  // Board numbers are one above level numbers: the random levels 22 to 24 are boards 23 to 25, so
  // the first run ends at 22 and the second starts at 26. Tutorial boards 1 to 3 and 4 to 6 take
  // the places of quest boards 1 to 3 and 60 to 62.
  std::vector<std::vector<BoardRef>> runs(4);
  for (int n : {1, 2, 3}) runs[0].push_back(T_(n));
  for (int n = 4; n <= 22; ++n) runs[0].push_back(S_(n));
  for (int n = 26; n <= 36; ++n) runs[1].push_back(S_(n));
  for (int n = 39; n <= 59; ++n) runs[2].push_back(S_(n));
  for (int n : {4, 5, 6}) runs[2].push_back(T_(n));
  for (int n = 63; n <= 180; ++n) runs[2].push_back(S_(n));
  for (int n = 185; n <= 303; ++n) runs[3].push_back(S_(n));
  return runs;
}

std::vector<std::vector<BoardRef>> playedRuns() {
  std::vector<std::vector<BoardRef>> runs = storyQuestRuns();
  // Five groups of 18 boards cover puzzles 1 to 90. Each is a run of its own, so boards 18 and 19,
  // for example, are not compared as neighbours.
  for (int first : {1, 19, 37, 55, 73}) {
    runs.emplace_back();
    for (int n = first; n < first + 18; ++n) runs.back().push_back(P_(n));
  }
  runs.emplace_back();
  for (int n = 102; n <= 125; ++n) runs.back().push_back(P_(n));
  return runs;
}

using BoardContent = PuzzleTest;

TEST_F(BoardContent, ListsHaveTheirSizesAndEveryBoardTwelveRowsOfDigits) {
  EXPECT_EQ(data().tutorialPuzzles.size(), 6u);
  EXPECT_EQ(data().puzzles.size(), 128u);
  EXPECT_EQ(data().storyQuestPuzzles.size(), 303u);
  EXPECT_EQ(data().puzzleNames.size(), 90u);
  EXPECT_EQ(data().tutorialPuzzleEnergy, (std::array<float, 3>{0.0f, 0.8f, 0.0f}));
  EXPECT_EQ(data().stroyQuestEnergy, (std::array<float, 3>{0.0f, 0.8f, 0.0f}));
  std::size_t rows = 0;
  for (BoardRef r : allBoards()) {
    // An ASSERT, because many later tests index rows 0 to 11 directly.
    ASSERT_EQ(boardOf(r).size(), 12u) << name(r);
    for (const std::string& row : boardOf(r)) {
      ++rows;
      ASSERT_GE(row.size(), 9u) << name(r);
      for (std::size_t c = 0; c < row.size(); ++c) EXPECT_TRUE(row[c] >= '0' && row[c] <= '9') << name(r) << " " << row;
    }
  }
  // 6 + 128 + 303 = 437 boards of twelve rows each.
  EXPECT_EQ(rows, 5244u);
}

TEST_F(BoardContent, ExactlyThreeRowsCarryATenthCharacter) {
  std::vector<std::string> longRows;
  for (BoardRef r : allBoards())
    for (std::size_t row = 0; row < 12; ++row)
      if (boardOf(r)[row].size() > 9)
        longRows.push_back(name(r) + " row " + std::to_string(row) + " " + boardOf(r)[row]);
  // Row numbers count from 0 here. The raw strings are searched, since cellsOf would hide the
  // tenth character.
  EXPECT_EQ(longRows, (std::vector<std::string>{"storyquest 66 row 5 3333553333", "storyquest 119 row 1 0088800000",
                                                "storyquest 255 row 1 0088800000"}));
}

TEST_F(BoardContent, TheGamesOwnBoardsAreAsTheyAlwaysWere) {
  // Raw rows are compared, so a changed row length would show as well.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(boardOf(T_(n)), kTutorial[static_cast<std::size_t>(n - 1)]) << n;
  EXPECT_EQ(boardOf(P_(8)), kPuzzle8);
  EXPECT_EQ(boardOf(S_(171)), kPuzzle8);
}

TEST_F(BoardContent, SharedBoardsStandUnderEveryNumber) {
  struct Copy {
    BoardRef board, sameAs;
  };
  std::vector<Copy> copies;
  // Three boards in a row are shared each time. For i = 0, story-quest board 60 equals tutorial 4,
  // and boards 79, 39 and 215 all equal puzzle 117.
  for (int i = 0; i < 3; ++i) {
    copies.push_back({S_(1 + i), T_(1 + i)});
    copies.push_back({S_(60 + i), T_(4 + i)});
    for (int first : {79, 39, 215}) copies.push_back({S_(first + i), P_(117 + i)});
    copies.push_back({S_(149 + i), P_(120 + i)});
    copies.push_back({S_(168 + i), P_(123 + i)});
  }
  // Every eighth puzzle returns in the quest: board 171 is puzzle 8, 172 is puzzle 16, and so on
  // up to 180, which is puzzle 80.
  for (int i = 0; i < 10; ++i) copies.push_back({S_(171 + i), P_(8 + 8 * i)});
  copies.push_back({P_(90), P_(80)});
  for (const Copy& c : copies) EXPECT_TRUE(sameBoard(boardOf(c.board), boardOf(c.sameAs))) << name(c.board);
}

TEST_F(BoardContent, BoardsNeverPlayedHoldTheFiller) {
  std::vector<BoardRef> unplayed;
  for (int n = 91; n <= 101; ++n) unplayed.push_back(P_(n));
  for (int n = 126; n <= 128; ++n) unplayed.push_back(P_(n));
  for (int n : {23, 24, 25, 37, 38, 181, 182, 183, 184}) unplayed.push_back(S_(n));
  for (BoardRef r : unplayed) EXPECT_EQ(boardOf(r), kFiller) << name(r);
  // The opposite direction: a board that holds the filler must be on the list above, so a played
  // number left unfilled is caught.
  for (BoardRef r : allBoards())
    if (boardOf(r) == kFiller) {
      EXPECT_TRUE(std::any_of(unplayed.begin(), unplayed.end(),
                              [&](BoardRef u) { return u.list == r.list && u.number == r.number; }))
          << name(r) << " is played but holds the filler";
    }
}

TEST_F(BoardContent, MagicBoardsHoldTypeFiveCellsWhereMagicIsWanted) {
  // Boards with a fixed number of type 5 cells; other magic boards need at least one. Copies carry
  // equal counts, as puzzles 80, 90 and story-quest 180 do.
  const std::map<std::string, int> exact = {{"puzzles 80", 2},  {"puzzles 90", 2},     {"storyquest 180", 2},
                                            {"puzzles 123", 4}, {"storyquest 168", 4}, {"puzzles 8", 4}};
  // Whether a number is magic is asked with a play screen, so each list gets a screen in its own
  // mode.
  FakePlayScreen puzzleMode(GameModeEnum::Puzzle, DifficultyEnum::Child);
  FakePlayScreen questMode(GameModeEnum::StoryQuest, DifficultyEnum::Easy);
  for (BoardRef r : allBoards()) {
    if (r.list == List::Tutorial) continue;
    Puzzle p;
    p.puzzleNumber = r.number;
    FakePlayScreen& screen = r.list == List::StoryQuest ? questMode : puzzleMode;
    if (!p.isMagicZibboPuzzle(screen)) continue;
    const int cells = countOf(boardOf(r), 5);
    const auto it = exact.find(name(r));
    if (it != exact.end()) {
      EXPECT_EQ(cells, it->second) << name(r);
    } else {
      EXPECT_GE(cells, 1) << name(r);
    }
    if (r.list == List::StoryQuest) {
      p.LoadStoryQuestPuzzle(r.number);
    } else {
      p.loadPuzzle(r.number);
    }
    // One replacement is requested for every type 5 cell, after the board is loaded, and each must
    // be one of the three magic kinds.
    for (int i = 0; i < cells; ++i) {
      const ZibboTypeEnum magic = p.getReplacementMagicZibbo(screen);
      EXPECT_TRUE(magic == ZibboTypeEnum::ZIBBO_TYPE_ROCK || magic == ZibboTypeEnum::ZIBBO_TYPE_WILDCARD ||
                  magic == ZibboTypeEnum::ZIBBO_TYPE_JOKER);
    }
  }
}

TEST_F(BoardContent, SleepingBoardsHoldTheTypeTheirRuleReplacesAndNoTypeThatMustNotAppear) {
  using T = ZibboTypeEnum;
  int sleepingBoards = 0;
  for (BoardRef r : allBoards()) {
    if (r.list == List::Tutorial) continue;
    Puzzle p;
    p.puzzleNumber = r.number;
    // True for the Puzzles list, not for the story quest; it selects which of the two sets of
    // Puzzle rules is asked.
    const bool story = r.list == List::Puzzles;
    if (story ? !p.isSpecialStoryPuzzle() : !p.isReplaceSpecificZibboWithRandSleepingZibboStoryQuestPuzzle()) continue;
    ++sleepingBoards;
    const T replaced = story ? p.getStoryZibboToReplace() : p.getStoryQuestZibboToReplace();
    EXPECT_GE(countOf(boardOf(r), toInt(replaced)), 3) << name(r);
    for (int t = 1; t <= 7; ++t) {
      const bool allowed =
          story ? p.canAppearInPuzzle(static_cast<T>(t)) : p.canAppearInStoryQuestPuzzle(static_cast<T>(t));
      // The replaced type is exempt: its cells must be on the board to be exchanged, even where
      // the type itself may not appear.
      if (!allowed && t != toInt(replaced)) {
        EXPECT_EQ(countOf(boardOf(r), t), 0) << name(r) << " holds " << t;
      }
    }
  }
  // 42 boards in all. Without this total the test would pass if the rules stopped selecting any
  // board.
  EXPECT_EQ(sleepingBoards, 6 + 17 + 19);
}

TEST_F(BoardContent, RocksStandOnlyOnTheLastChaptersOwnBoards) {
  const std::set<int> rockBoards = {236, 246, 251, 252, 264, 272, 277, 285, 289, 291, 302};
  int rocks = 0;
  for (BoardRef r : allBoards()) {
    // Type 9 is the rock; outside the eleven listed boards not a single one may stand.
    const int here = countOf(boardOf(r), 9);
    const bool allowed = r.list == List::StoryQuest && rockBoards.count(r.number);
    if (allowed) {
      EXPECT_GE(here, 1) << name(r);
    } else {
      EXPECT_EQ(here, 0) << name(r);
    }
    rocks += here;
  }
  // The loop asks each listed board for at least one rock; this total also pins how many they hold
  // together.
  EXPECT_EQ(rocks, 20);
}

TEST_F(BoardContent, TheLastChapterRepeatsEarlierBoardsAndAddsSixteen) {
  // Sets of grids drop duplicates, so copies under several numbers count once.
  std::set<Cells> distinct;
  for (BoardRef r : allBoards()) distinct.insert(cellsOf(boardOf(r)));
  EXPECT_EQ(distinct.size(), 205u);

  std::set<Cells> earlier;
  // Holds only the quest's own boards before 185, while the next set also takes in the tutorial
  // and puzzle lists.
  for (int n = 1; n < 185; ++n) earlier.insert(cellsOf(boardOf(S_(n))));
  std::set<Cells> everythingElse;
  for (BoardRef r : allBoards())
    if (!(r.list == List::StoryQuest && r.number >= 185)) everythingElse.insert(cellsOf(boardOf(r)));
  int repeats = 0;
  for (int n = 185; n <= 303; ++n) {
    const bool repeat = earlier.count(cellsOf(boardOf(S_(n)))) > 0;
    repeats += repeat ? 1 : 0;
    // A board that does not repeat an earlier quest board must be new to all the lists, not
    // borrowed from the puzzles.
    if (!repeat) {
      EXPECT_EQ(everythingElse.count(cellsOf(boardOf(S_(n)))), 0u) << n;
    }
    // Rocks may stand only on new boards, since a repeat would carry them back into an earlier
    // level.
    if (countOf(boardOf(S_(n)), 9) > 0) {
      EXPECT_FALSE(repeat) << n;
    }
  }
  // The chapter has 119 boards, 185 to 303; 103 repeats leave the sixteen new ones.
  EXPECT_EQ(repeats, 103);
}

// Every authored board can be played out: a shot can reach every character (through empty
// cells and characters that can burst), and the sleeping pieces, magic cells and rocks do not
// hang from the ceiling through blockers alone, so they can be dropped. The lessons' skull walls
// are made for the stone and are exempt.
TEST_F(BoardContent, EveryAuthoredBoardCanBePlayedOut) {
  FakePlayScreen puzzleMode(GameModeEnum::Puzzle, DifficultyEnum::Child);
  FakePlayScreen questMode(GameModeEnum::StoryQuest, DifficultyEnum::Easy);
  for (BoardRef r : allBoards()) {
    if (isVerbatimLesson(r) || isFiller(r)) continue;
    const Cells cells = cellsOf(boardOf(r));
    Puzzle p;
    p.puzzleNumber = r.number;
    const bool magic =
        r.list != List::Tutorial && p.isMagicZibboPuzzle(r.list == List::StoryQuest ? questMode : puzzleMode);
    // 0 means that no type is replaced on this board. Pieces are never 0, so the comparisons below
    // then match nothing.
    int sleeper = 0;
    if (r.list == List::Puzzles && p.isSpecialStoryPuzzle()) sleeper = toInt(p.getStoryZibboToReplace());
    if (r.list == List::StoryQuest && p.isReplaceSpecificZibboWithRandSleepingZibboStoryQuestPuzzle())
      sleeper = toInt(p.getStoryQuestZibboToReplace());
    // What a shot cannot burst: types 8 and 9, and type 5 where those cells turn into magic
    // pieces.
    const auto blocker = [&](int rr, int cc) {
      const int v = cells[rr][cc];
      return v == 8 || v == 9 || (magic && v == 5);
    };
    // Shots enter from the bottom row. flood does not test its starts, so blockers are filtered
    // out here.
    std::vector<std::pair<int, int>> bottom;
    for (int c = 0; c < 9; ++c)
      if (!blocker(11, c)) bottom.push_back({11, c});
    const auto reach = flood(bottom, [&](int rr, int cc) { return !blocker(rr, cc); });
    std::vector<std::pair<int, int>> top;
    for (int c = 0; c < 9; ++c)
      if (cells[0][c] && (blocker(0, c) || cells[0][c] == sleeper)) top.push_back({0, c});
    // Collects the pieces that hang from row 0 by an unbroken chain of blockers and sleepers;
    // bursting ordinary pieces cannot loosen them.
    const auto stuck =
        flood(top, [&](int rr, int cc) { return cells[rr][cc] && (blocker(rr, cc) || cells[rr][cc] == sleeper); });
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < 9; ++col) {
        const int v = cells[row][col];
        if (!v) continue;
        // Rows 9 to 11 must stay empty on these boards.
        EXPECT_LE(row, 8) << name(r) << ": a piece below row 8";
        if (!blocker(row, col)) {
          EXPECT_TRUE(reach.count({row, col})) << name(r) << ": " << row << "," << col << " unreachable";
        }
        // Type 8 is not asked for here, so a skull may stay fixed to the ceiling; sleepers, rocks
        // and magic cells may not.
        if (v == sleeper || v == 9 || (magic && v == 5)) {
          EXPECT_FALSE(stuck.count({row, col})) << name(r) << ": " << row << "," << col << " can never drop";
        }
      }
  }
}

TEST_F(BoardContent, NeighbouringLevelsDifferInShapeAndCells) {
  for (const auto& run : playedRuns())
    for (std::size_t i = 1; i < run.size(); ++i) {
      const BoardRef a = run[i - 1], b = run[i];
      // Only a pair of two lessons is exempt; a lesson next to another board is still compared.
      if (isVerbatimLesson(a) && isVerbatimLesson(b)) continue;
      EXPECT_NE(shape(a), shape(b)) << name(a) << " and " << name(b);
      const Cells ca = cellsOf(boardOf(a));
      const Cells cb = cellsOf(boardOf(b));
      int differ = 0;
      for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 9; ++c) differ += ca[r][c] != cb[r][c] ? 1 : 0;
      // At least 15 of the 108 cells must differ, so a new label on a nearly equal board is not
      // enough.
      EXPECT_GE(differ, 15) << name(a) << " and " << name(b);
    }
}

TEST_F(BoardContent, DifficultyRisesWithinEachListAndChapter) {
  struct Segment {
    List list;
    int first, last;
  };
  // Chapters begin after the boards they must share with the Story list.
  const std::vector<Segment> segments = {
      {List::Puzzles, 1, 18},      {List::Puzzles, 19, 36},      {List::Puzzles, 37, 54},
      {List::Puzzles, 55, 72},     {List::Puzzles, 73, 90},      {List::Puzzles, 102, 125},
      {List::StoryQuest, 8, 13},   {List::StoryQuest, 14, 22},   {List::StoryQuest, 26, 36},
      {List::StoryQuest, 42, 55},  {List::StoryQuest, 63, 78},   {List::StoryQuest, 82, 95},
      {List::StoryQuest, 96, 148}, {List::StoryQuest, 149, 167}, {List::StoryQuest, 185, 303}};
  for (const Segment& s : segments) {
    std::vector<double> d;
    for (int n = s.first; n <= s.last; ++n) d.push_back(difficulty(boardOf(BoardRef{s.list, n})));
    // Compares the average of the first third with that of the last, so single easier boards in
    // between are allowed. Eighteen boards give six on each side; the minimum of 1 keeps the
    // division from being by zero.
    const std::size_t third = std::max<std::size_t>(1, d.size() / 3);
    const double early = std::accumulate(d.begin(), d.begin() + static_cast<long>(third), 0.0) / third;
    const double late = std::accumulate(d.end() - static_cast<long>(third), d.end(), 0.0) / third;
    EXPECT_GT(late, early) << name(BoardRef{s.list, s.first}) << " to " << s.last;
  }
}

TEST_F(BoardContent, ScatteredPiecesAreRare) {
  FakePlayScreen puzzleMode(GameModeEnum::Puzzle, DifficultyEnum::Child);
  FakePlayScreen questMode(GameModeEnum::StoryQuest, DifficultyEnum::Easy);
  for (BoardRef r : allBoards()) {
    if (isVerbatimLesson(r) || isFiller(r)) continue;
    Puzzle p;
    p.puzzleNumber = r.number;
    const bool magic = p.isMagicZibboPuzzle(r.list == List::StoryQuest ? questMode : puzzleMode);
    // On magic boards type 5 is left out, because those cells are replaced in play and would
    // otherwise count as lone pieces.
    const auto sizes = groupSizes(cellsOf(boardOf(r)), magic ? 5 : 0);
    const auto singles = std::count(sizes.begin(), sizes.end(), 1);
    // Doubling avoids integer division: of ten groups five may be single pieces, but not six. A
    // board without groups passes with 0 <= 0.
    EXPECT_LE(singles * 2, static_cast<long>(sizes.size())) << name(r) << ": most groups are lone pieces";
  }
}

TEST_F(BoardContent, LabelsThatNameASourceMatchIt) {
  for (BoardRef r : allBoards()) {
    const std::string& label = labels(r.list)[static_cast<std::size_t>(r.number - 1)];
    // A label may end in " = list number", as in " = puzzles 8"; the offset of 3 skips the
    // separator. Labels without it have nothing to check.
    const auto eq = label.find(" = ");
    if (eq == std::string::npos) continue;
    std::istringstream in(label.substr(eq + 3));
    std::string list;
    int number = 0;
    in >> list >> number;
    // Any word other than the first two is taken for the story quest.
    const List l = list == "tutorial" ? List::Tutorial : list == "puzzles" ? List::Puzzles : List::StoryQuest;
    // Stops before boardOf would index with 0 - 1: the number stays 0 when the label holds none.
    ASSERT_GE(number, 1) << name(r);
    EXPECT_TRUE(sameBoard(boardOf(r), boardOf(BoardRef{l, number}))) << name(r) << " is not " << list << " " << number;
    EXPECT_EQ(shape(r), shape(BoardRef{l, number})) << name(r);
  }
}

TEST_F(BoardContent, PuzzleNamesAreShortAndDifferent) {
  std::set<std::string> seen;
  for (const std::string& n : data().puzzleNames) {
    EXPECT_FALSE(n.empty());
    EXPECT_LE(n.size(), 16u) << n;
    // insert reports false for a name that is already in the set.
    EXPECT_TRUE(seen.insert(n).second) << n << " twice";
  }
}

// The room for pre-game boosters of every story-quest board, ten levels a line (board number
// = level + 1). Only levels from 22 on ask; the figures are pinned so that a change of content
// shows here.
TEST_F(BoardContent, BoosterRoomOfEveryStoryQuestBoard) {
  // The tenth digit of a line belongs to the board ending in 0, so the 0 in the sixth line is
  // board 60. The 1 that opens the line for 171 to 180 belongs to board 171, the copy of puzzle 8.
  const std::string expected =
      "3333333333"  // 1-10
      "3333333333"  // 11-20
      "3322233333"  // 21-30
      "3333332233"  // 31-40
      "3333333333"  // 41-50
      "3333333330"  // 51-60
      "3333333333"  // 61-70
      "3333033333"  // 71-80
      "3333333333"  // 81-90
      "3332333333"  // 91-100
      "3333333333"  // 101-110
      "3333333333"  // 111-120
      "3333333333"  // 121-130
      "3333333333"  // 131-140
      "3333333333"  // 141-150
      "3333333333"  // 151-160
      "3333333333"  // 161-170
      "1233323333"  // 171-180
      "2222333333"  // 181-190
      "3333333333"  // 191-200
      "3333333333"  // 201-210
      "3333333333"  // 211-220
      "3333333333"  // 221-230
      "3333313333"  // 231-240
      "3333332333"  // 241-250
      "3303333333"  // 251-260
      "3333333333"  // 261-270
      "3333333333"  // 271-280
      "3333333333"  // 281-290
      "3333333333"  // 291-300
      "333";        // 301-303
  Puzzle p;
  std::string room;
  std::map<int, int> histogram;
  for (int n = 1; n <= 303; ++n) {
    p.LoadStoryQuestPuzzle(n);
    const int allowed = p.CheckStoryQuestNumOfBoostersAllowed();
    // The range also keeps each figure to one digit, so position n - 1 in the text is board n.
    ASSERT_GE(allowed, 0);
    ASSERT_LE(allowed, 3);
    room += static_cast<char>('0' + allowed);
    // Level 22 is board 23. Fillers are left out because they are never played; the histogram
    // serves the report and the failure text, not the comparison.
    if (n >= 23 && !isFiller(S_(n))) ++histogram[allowed];
  }
  std::string grouped;
  // Splits the text into tens like the expected lines; the last piece has three digits, as substr
  // stops at the end.
  for (std::size_t i = 0; i < room.size(); i += 10) grouped += room.substr(i, 10) + " ";
  std::ostringstream summary;
  for (auto [allowed, count] : histogram) summary << allowed << ":" << count << " ";
  // Puts the figures into the test report even when the test passes, so they can be read without a
  // failure.
  RecordProperty("booster_room", grouped);
  RecordProperty("booster_room_histogram_from_level_22", summary.str());
  EXPECT_EQ(room, expected) << grouped << "\n" << summary.str();
}

}  // namespace
}  // namespace zibbo::testing
