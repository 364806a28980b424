/*
 * Pins down the grid under the offset-row board: converting between cells and positions,
 * adjacency, the walk that finds unsupported pieces, and the flags and queries over piece types.
 * Most tests fill the board from text rows, one character per cell, adjust single pieces, run one
 * board operation and compare the result with literal cells or state letters. Cells are written
 * column first and row second, with row 0 at the ceiling, and yViseOffset is the height from which
 * row positions are measured. Support and presence results are recomputed by updateConnections and
 * updateZibboPresence, so the tests call these after changing pieces and before reading the
 * outcome.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RulesFixture.h"

namespace zibbo::testing {
namespace {

using S = ZibboStateEnum;
using T = ZibboTypeEnum;

using BoardGrid = RulesTest;

// Both conversions depend on yViseOffset, so the round trip has to hold wherever the ceiling
// stands, including below zero. The exact comparison works because positions lie well inside their
// cells: column 0 sits 0.35 from the left wall, 0.56 of a 0.62 pitch, and column 8 sits 5.39 from
// it, 8.69 pitches, which still falls in column 8.
TEST_F(BoardGrid, EveryCellPositionMapsBackToItsCellAtAnyCeilingOffset) {
  for (float offset : {ZibboBoard::STARTING_VISE_OFFSET, 4.1442951f, 1.0f, -0.6357049f, -3.1f}) {
    board().yViseOffset = offset;
    for (std::int32_t row = 0; row < 13; ++row)
      for (std::int32_t col = 0; col < 9; ++col) {
        // The result carries the column in x and the row in y, both as whole floats, despite the
        // order in the method's name.
        const Vec2 cell = board().getRowCol(board().getXPosition(col, row), board().getYPosition(col, row));
        EXPECT_EQ(cell.x, static_cast<float>(col)) << "offset " << offset << " cell " << col << "," << row;
        EXPECT_EQ(cell.y, static_cast<float>(row)) << "offset " << offset << " cell " << col << "," << row;
      }
  }
}

// Positions step by 0.63 per column while the borders tested below are 0.62 apart, so pieces drift
// 0.08 to the right of their cells over eight columns. Changing either number alone can push
// column 8 over a border.
TEST_F(BoardGrid, CellPositionsFollowTheOffsetRows) {
  EXPECT_NEAR(board().getXPosition(0, 0), -2.65f, 1e-6f);
  EXPECT_NEAR(board().getXPosition(8, 0), -2.65f + 0.63f * 8, 1e-5f);
  // An odd row is shifted by half a pitch: -2.65 + 0.31 = -2.34.
  EXPECT_NEAR(board().getXPosition(0, 1), -2.34f, 1e-6f);
  // Row 0 is centred half a row height, 0.31, under the ceiling, and y falls by 0.62 for each
  // further row.
  EXPECT_NEAR(board().getYPosition(0, 0), ZibboBoard::STARTING_VISE_OFFSET - 0.31f, 1e-6f);
  EXPECT_NEAR(board().getYPosition(4, 12), ZibboBoard::STARTING_VISE_OFFSET - 0.31f - 0.62f * 12, 1e-5f);
}

struct PointCase {
  const char* what;
  float x, dy;  // dy below the ceiling
  float col, row;
};

class PointToCell : public RulesTest, public ::testing::WithParamInterface<PointCase> {};

// The expected cells fit truncation toward zero: 0.5 above the ceiling is -0.81 rows and gives 0,
// while 0.7 above is -1.13 and gives -1. High values are held at the last cell, so x = 3.5, which
// is 10.5 pitches from the wall, gives column 8. Low values are not held, so a caller can receive
// -1.
TEST_P(PointToCell, CellBorders) {
  const auto& c = GetParam();
  board().yViseOffset = 2.0f;
  // World y grows upward, so a depth below the ceiling is subtracted. A dy of 0.6201 gives y =
  // 1.3799, just inside row 1.
  const Vec2 cell = board().getRowCol(c.x, 2.0f - c.dy);
  EXPECT_EQ(cell.x, c.col) << c.what;
  EXPECT_EQ(cell.y, c.row) << c.what;
}

// Row height and column pitch are 0.62; x is measured from the left wall at -3; odd rows
// start half a piece further right. Values a hair off a border land on its two sides.
INSTANTIATE_TEST_SUITE_P(Borders, PointToCell,
                         ::testing::Values(PointCase{"just under the ceiling", -2.9f, 0.001f, 0, 0},
                                           PointCase{"just above the ceiling is still row 0", -2.9f, -0.5f, 0, 0},
                                           PointCase{"more than a row above the ceiling", -2.9f, -0.7f, 0, -1},
                                           PointCase{"just above row 1", -2.9f, 0.6199f, 0, 0},
                                           PointCase{"just inside row 1", -2.9f, 0.6201f, 0, 1},
                                           PointCase{"even row, just left of column 1", -3.0f + 0.6199f, 0.3f, 0, 0},
                                           PointCase{"even row, just inside column 1", -3.0f + 0.6201f, 0.3f, 1, 0},
                                           PointCase{"odd row, the shift moves the border", -3.0f + 0.6201f, 0.9f, 0,
                                                     1},
                                           PointCase{"odd row, just inside column 1", -3.0f + 0.9301f, 0.9f, 1, 1},
                                           PointCase{"left of the wall", -3.7f, 0.3f, -1, 0},
                                           PointCase{"right of the last column is column 8", 3.5f, 0.3f, 8, 0},
                                           PointCase{"below the board is row 12", 0.0f, 30.0f, 4, 12}));

// In a flat array of nine columns per row, (9, 0) would share an index with (0, 1), and (-1, 3)
// with (8, 2). Three full rows are loaded so that such a wrapped lookup would find a piece instead
// of an empty cell.
TEST_F(BoardGrid, CellsOutsideTheBoardHoldNothingAndDoNotWrap) {
  load({"123456781", "123456781", "123456781"});
  struct Outside {
    std::int32_t col, row;
  };
  for (const Outside o : {Outside{9, 0}, Outside{-1, 3}, Outside{-1, 1}, Outside{9, 2}, Outside{0, 13}, Outside{0, -1},
                          Outside{100, 100}}) {
    EXPECT_EQ(board().getZibbo(o.col, o.row), nullptr) << o.col << "," << o.row;
    EXPECT_EQ(board().getXPosition(o.col, o.row), -1.0f) << o.col << "," << o.row;
    EXPECT_EQ(board().getYPosition(o.col, o.row), -1.0f) << o.col << "," << o.row;
  }
  // The last cell of row 2 is occupied, which gives the null at (-1, 3) its meaning.
  EXPECT_NE(board().getZibbo(8, 2), nullptr);

  Zibbo* z = board().getZibbo(0, 0);
  // Reading outside the board answers with null or -1, but writing there throws. ADD_FAILURE
  // doesn't end the test, so a missing throw at one cell still lets the others run.
  for (const Outside o : {Outside{9, 0}, Outside{-1, 3}, Outside{0, 13}}) {
    try {
      board().setZibbo(z, o.col, o.row);
      ADD_FAILURE() << "no throw at " << o.col << "," << o.row;
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "ZibboBoard:setZibbo");
    }
  }
  EXPECT_EQ(board().getZibbo(0, 1)->col, 0) << "nothing was written";
}

// A destroyed piece has to vanish from lookups at once, with no board step in between, and must
// neither set a presence flag nor be counted as released.
TEST_F(BoardGrid, ADestroyedPieceReadsAsNoPiece) {
  Zibbo* z = put(T::ZIBBO_TYPE_TOBB, 4, 0);
  z->Destroy();
  EXPECT_EQ(board().getZibbo(4, 0), nullptr);
  board().updateZibboPresence();
  EXPECT_FALSE(board().getAnyTypePresent());
  EXPECT_EQ(board().updateConnections(), 0);
}

TEST_F(BoardGrid, SixNeighboursOfTheOffsetRows) {
  // All five rows are full because the lambda dereferences the piece in every cell it visits.
  load({"111111111", "111111111", "111111111", "111111111", "111111111"});
  // Cells are gathered row by row and left to right, so the expected lists must keep that order.
  // The piece itself is absent from its own list.
  auto neighbours = [&](std::int32_t col, std::int32_t row) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    const Zibbo& z = *board().getZibbo(col, row);
    for (std::int32_t r = 0; r < 5; ++r)
      for (std::int32_t c = 0; c < 9; ++c)
        if (z.isNeighbor(*board().getZibbo(c, r))) out.emplace_back(c, r);
    return out;
  };
  using Cells = std::vector<std::pair<std::int32_t, std::int32_t>>;
  EXPECT_EQ(neighbours(4, 2), (Cells{{3, 1}, {4, 1}, {3, 2}, {5, 2}, {3, 3}, {4, 3}})) << "even row: col-1 and col";
  EXPECT_EQ(neighbours(4, 3), (Cells{{4, 2}, {5, 2}, {3, 3}, {5, 3}, {4, 4}, {5, 4}})) << "odd row: col and col+1";
  // At the edges the row shift decides how many neighbours are lost. Cell (0, 2) would need column
  // -1 in three places and keeps three neighbours, while (0, 3) loses just its left one and keeps
  // five. On the right edge the two parities swap.
  EXPECT_EQ(neighbours(0, 2).size(), 3u);
  EXPECT_EQ(neighbours(0, 3).size(), 5u);
  EXPECT_EQ(neighbours(8, 2).size(), 5u);
  EXPECT_EQ(neighbours(8, 3).size(), 3u);
}

// One board with the pieces to mark before the walk, the count the walk must return, and the
// states it must leave behind.
struct WalkCase {
  const char* what;
  std::vector<std::string> board;
  std::vector<std::pair<std::int32_t, std::int32_t>> starters;
  std::vector<std::pair<std::int32_t, std::int32_t>> exploding;
  std::int32_t released;
  std::vector<std::string> after;  // h hanging, f falling, x exploding
};

class AnchoringWalk : public RulesTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(AnchoringWalk, FromTheCeilingAndTheStarters) {
  const auto& c = GetParam();
  load(c.board);
  // Starters and exploding pieces are marked after loading and before the walk, because
  // updateConnections reads both. A starter anchors its cluster as the ceiling does; an exploding
  // piece passes no support on and is left out of the released count.
  for (auto [col, row] : c.starters) board().getZibbo(col, row)->starterZibbo = true;
  for (auto [col, row] : c.exploding) board().getZibbo(col, row)->setState(S::ZIBBO_STATE_EXPLODING);
  EXPECT_EQ(board().updateConnections(), c.released) << c.what;
  EXPECT_EQ(states(), c.after) << c.what;
}

// The last two boards guard against wrapping at the sides: (-1, 1) and (8, 0) would share a flat
// index, as would (9, 1) and (0, 2), and either mix-up would leave a loose piece hanging.
INSTANTIATE_TEST_SUITE_P(SmallBoards, AnchoringWalk,
                         ::testing::Values(WalkCase{"a zigzag chain hangs",
                                                    {"1........", "2........", ".3.......", "4........"},
                                                    {},
                                                    {},
                                                    0,
                                                    {"h........", "h........", ".h.......", "h........"}},
                                           WalkCase{"an odd row touches the cells above and to the right",
                                                    {".....1...", "....2...."},
                                                    {},
                                                    {},
                                                    0,
                                                    {".....h...", "....h...."}},
                                           WalkCase{"an even row touches the cells above and to the left",
                                                    {"....1....", "....2....", "....3.3.."},
                                                    {},
                                                    {},
                                                    1,
                                                    {"....h....", "....h....", "....h.f.."}},
                                           WalkCase{"an island falls whole",
                                                    {"1........", ".........", ".........", "...22...."},
                                                    {},
                                                    {},
                                                    2,
                                                    {"h........", ".........", ".........", "...ff...."}},
                                           WalkCase{"a starter holds its cluster",
                                                    {".........", ".........", "...12....", "...3....."},
                                                    {{3, 2}},
                                                    {},
                                                    0,
                                                    {".........", ".........", "...hh....", "...h....."}},
                                           WalkCase{"exploding pieces hold nothing",
                                                    {"1........", "2........", "3........"},
                                                    {},
                                                    {{0, 1}},
                                                    1,
                                                    {"h........", "x........", "f........"}},
                                           WalkCase{"column -1 does not reach the row above",
                                                    {"........1", "3........"},
                                                    {},
                                                    {},
                                                    1,
                                                    {"........h", "f........"}},
                                           WalkCase{"column 9 does not reach the row below",
                                                    {"........1", "........2", "1........"},
                                                    {},
                                                    {},
                                                    1,
                                                    {"........h", "........h", "f........"}}));

// The return value is the number of unsupported pieces still in their cells, not the number newly
// released, so a second call gives 2 again. Code that scores from it must not add up repeated
// calls.
TEST_F(BoardGrid, ReleasedPiecesCountAgainWhileInTheirCells) {
  load({"1........", ".........", "....22..."});
  EXPECT_EQ(board().updateConnections(), 2);
  EXPECT_EQ(board().updateConnections(), 2) << "still in their cells";

  // The rock touches nothing, so it would be released if its shaking state didn't exempt it.
  Zibbo* rock = put(T::ZIBBO_TYPE_ROCK, 7, 6);
  rock->state = S::ZIBBO_STATE_SHAKING;
  EXPECT_EQ(board().updateConnections(), 2) << "a shaking rock is neither set falling nor counted";
  EXPECT_EQ(rock->state, S::ZIBBO_STATE_SHAKING);
}

TEST_F(BoardGrid, StarterClearingFreesTheClusterButNotBeyondVisitedPieces) {
  load({".........", ".........", ".........", ".........", ".........", ".........", "...12....", "...3....."});
  Zibbo* starter = board().getZibbo(3, 6);
  starter->starterZibbo = true;
  EXPECT_EQ(board().updateConnections(), 0) << "held by the starter";

  // This call takes the row first and then the column, the reverse of getZibbo. It begins at (4,
  // 6), beside the starter, and the clearing spreads through touching pieces to the starter and to
  // (3, 7).
  board().recursiveClearStarter(6, 4, -1, -1);
  EXPECT_FALSE(starter->starterZibbo);
  EXPECT_TRUE(board().getZibbo(3, 7)->starterNodeVisited);
  EXPECT_EQ(board().updateConnections(), 3) << "the whole cluster falls, the row-6 pieces included";

  // A visited piece blocks later clearings: a new starter behind it keeps its flag.
  Zibbo* second = put(T::ZIBBO_TYPE_WUMO, 2, 7);
  // The new starter at (2, 7) touches the visited pieces (3, 6) and (3, 7). Their marks outlast
  // the first clearing, so the second one stops before reaching it.
  second->starterZibbo = true;
  board().recursiveClearStarter(6, 3, -1, -1);
  EXPECT_TRUE(second->starterZibbo);
}

// An empty board answers false, so the query can't stand in for a test that the board is cleared.
// In the rows, 8 is a dullbone and W a wildcard.
TEST_F(BoardGrid, OnlyDullbonesOrMagicLeft) {
  EXPECT_FALSE(board().checkOnlyDullbonesOrMagicZibbos()) << "empty board";
  load({"88.W....."});
  EXPECT_TRUE(board().checkOnlyDullbonesOrMagicZibbos());
  Zibbo* falling = put(T::ZIBBO_TYPE_SOLVI, 8, 0);
  falling->setState(S::ZIBBO_STATE_FALLING);
  EXPECT_TRUE(board().checkOnlyDullbonesOrMagicZibbos()) << "pieces out of the board state are ignored";
  put(T::ZIBBO_TYPE_SOLVI, 7, 0);
  EXPECT_FALSE(board().checkOnlyDullbonesOrMagicZibbos());

  // Every piece is set falling whatever its type, including the one already falling at column 8.
  board().makeAllZibbosFall();
  EXPECT_EQ(states(), (std::vector<std::string>{"ff.f...ff"}));
}

TEST_F(BoardGrid, PresenceFlagsCoverEveryStateAndType) {
  load({"1.8.W....", "........."});
  // Unlike the dullbone query above, presence counts a falling piece too, so the type stays
  // present until the piece has left its cell.
  board().getZibbo(0, 0)->setState(S::ZIBBO_STATE_FALLING);
  board().updateZibboPresence();
  EXPECT_TRUE(board().getIsTypePresent(T::ZIBBO_TYPE_SOLVI));
  EXPECT_TRUE(board().getIsTypePresent(T::ZIBBO_TYPE_DULLBONE));
  EXPECT_TRUE(board().getIsTypePresent(T::ZIBBO_TYPE_WILDCARD));
  EXPECT_FALSE(board().getIsTypePresent(T::ZIBBO_TYPE_TOBB));
  EXPECT_TRUE(board().getAnyTypePresent());
  board().RemoveAllZibbos();
  board().updateZibboPresence();
  EXPECT_FALSE(board().getAnyTypePresent());
  EXPECT_EQ(board().getZibbo(0, 0), nullptr);
}

}  // namespace
}  // namespace zibbo::testing
