// The saved board: the four strings a board is written to, reading them back onto a playfield,
// and the launcher finishing its deck move before a save.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RulesFixture.h"
#include "core/Log.h"

namespace zibbo::testing {
namespace {

using M = ZibboMoodEnum;
using S = ZibboStateEnum;
using T = ZibboTypeEnum;

// One character for each cell: 13 rows of 9 columns give 117.
constexpr std::size_t kLength = 117;

// Four parallel strings, written row by row. With the ceiling at its start, the cell in column 3
// of row 1 has index 1 * 9 + 3 = 12 in each of them; a lowered ceiling puts its own rows in front
// and shifts the cells back by 9 for each row.
struct Encoded {
  std::string types, moods, sets, starters;
};

class SavedBoard : public RulesTest {
 protected:
  // put() leaves a neutral piece, so the mood and the starter flag are written afterwards,
  // straight into the fields that encode() reads.
  Zibbo* place(T type, std::int32_t col, std::int32_t row, ZibboSet set, M mood, bool starter) {
    Zibbo* z = put(type, col, row, set);
    z->mood = mood;
    z->starterZibbo = starter;
    return z;
  }

  Encoded encode() {
    Encoded e;
    e.types = playfield->GetBoardAsString();
    e.moods = playfield->GetBoardZibboMoodAsString();
    e.sets = playfield->GetBoardZibboSetAsString();
    e.starters = playfield->GetBoardStarterZibboAsString();
    return e;
  }

  // The four arguments are all strings, so a swapped pair would still compile; the order is types,
  // moods, sets, starters.
  void decode(const Encoded& e) { board().updateFromString(e.types, e.moods, e.sets, e.starters); }

  // Every occupied cell with what the strings keep of its piece.
  std::vector<std::string> cells() {
    // Gives entries such as "4,0 ZIBBO_TYPE_PRIKK ZIBBO_MOOD_NEUTRAL Classic", column first, row
    // by row. The state is left out, so a piece that is still bursting in its cell would be listed
    // like a resting one.
    std::vector<std::string> out;
    for (std::int32_t row = 0; row < 13; ++row)
      for (std::int32_t col = 0; col < 9; ++col)
        if (const Zibbo* z = board().getZibbo(col, row))
          out.push_back(std::to_string(col) + "," + std::to_string(row) + " " + std::string(enumName(z->type)) + " " +
                        std::string(enumName(z->mood)) + " " + std::string(enumName(z->zibboSet)) +
                        (z->starterZibbo ? " starter" : ""));
    return out;
  }

  // The offset shrinks as the ceiling comes down, so the distance from the start divided by a
  // row's height is the number of rows. It uses the offset the ceiling is heading for, and
  // rounding takes up the float error: 1.9999 counts as 2.
  std::int32_t ceilingRowsDown() const {
    const ZibboBoard& b = *playfield->zibboBoard;
    return static_cast<std::int32_t>(
        std::nearbyint((ZibboBoard::STARTING_VISE_OFFSET - b.destYViseOffset) / GameConstants::ZIBBO_HEIGHT));
  }
};

// The pieces cover the eleven type codes '1' to ';' and the ten moods, so a code that is written
// and read differently shows up in the comparison of cells().
TEST_F(SavedBoard, AVariedBoardComesBackCellForCellOnAFreshPlayfield) {
  const struct {
    T type;
    ZibboSet set;
    M mood;
    bool starter;
  } row0[9] = {{T::ZIBBO_TYPE_SOLVI, ZibboSet::Classic, M::ZIBBO_MOOD_NEUTRAL, false},
               {T::ZIBBO_TYPE_ORWENNA, ZibboSet::New, M::ZIBBO_MOOD_HAPPY, true},
               {T::ZIBBO_TYPE_WILDCARD, ZibboSet::Classic, M::ZIBBO_MOOD_ANGRY, false},
               {T::ZIBBO_TYPE_JOKER, ZibboSet::New, M::ZIBBO_MOOD_WORRIED, false},
               {T::ZIBBO_TYPE_DULLBONE, ZibboSet::Classic, M::ZIBBO_MOOD_SAD, true},
               {T::ZIBBO_TYPE_ROCK, ZibboSet::New, M::ZIBBO_MOOD_SPECIAL, false},
               {T::ZIBBO_TYPE_TOBB, ZibboSet::Classic, M::ZIBBO_MOOD_ASLEEP, false},
               {T::ZIBBO_TYPE_PRIKK, ZibboSet::New, M::ZIBBO_MOOD_VISE_ALERT, false},
               {T::ZIBBO_TYPE_WUMO, ZibboSet::Classic, M::ZIBBO_MOOD_DYING, false}};
  for (std::int32_t col = 0; col < 9; ++col) {
    const auto& c = row0[col];
    place(c.type, col, 0, c.set, c.mood, c.starter);
  }
  // The tenth mood, which the nine cells of row 0 have no room for.
  place(T::ZIBBO_TYPE_KREL, 3, 1, ZibboSet::New, M::ZIBBO_MOOD_MAX, false);
  place(T::ZIBBO_TYPE_VERDALIE, 4, 1, ZibboSet::Classic, M::ZIBBO_MOOD_HAPPY, false);
  // Held by their starter flags alone, the last one in the lowest row.
  place(T::ZIBBO_TYPE_VERDALIE, 6, 7, ZibboSet::New, M::ZIBBO_MOOD_SAD, true);
  // This is index 12 * 9 + 8 = 116, the last character of each string.
  place(T::ZIBBO_TYPE_WILDCARD, 8, 12, ZibboSet::New, M::ZIBBO_MOOD_NEUTRAL, true);
  const std::vector<std::string> before = cells();

  const Encoded saved = encode();
  // After '9' the type codes go on in ASCII order: ':' is the joker and ';' the wildcard. Empty
  // cells are '0'.
  EXPECT_EQ(saved.types.substr(0, 18),
            "12;:89345"
            "000670000");
  for (const std::string* s : {&saved.types, &saved.moods, &saved.sets, &saved.starters}) EXPECT_EQ(s->size(), kLength);

  // On a new playfield the pieces can come from nowhere but the strings.
  newPlayfield();
  decode(saved);
  EXPECT_EQ(cells(), before);
  // The pieces in rows 7 and 12 have no neighbours, yet they must still hang after the reading and
  // not fall.
  EXPECT_EQ(states(), (std::vector<std::string>{"hhhhhhhhh", "...hh....", ".........", ".........", ".........",
                                                ".........", ".........", "......h..", ".........", ".........",
                                                ".........", ".........", "........h"}));
  // The strings hold no ceiling rows here, so both the target and the current offset stay at the
  // start.
  EXPECT_FLOAT_EQ(board().destYViseOffset, ZibboBoard::STARTING_VISE_OFFSET);
  EXPECT_FLOAT_EQ(board().yViseOffset, ZibboBoard::STARTING_VISE_OFFSET);
  for (std::int32_t col = 0; col < 9; ++col) {
    const Zibbo* z = board().getZibbo(col, 0);
    // The reading has to place the pieces on the screen too, not just enter them in the grid.
    EXPECT_FLOAT_EQ(z->xPos, board().getXPosition(col, 0));
    EXPECT_FLOAT_EQ(z->yPos, board().getYPosition(col, 0));
  }
  // The record of types present must be up to date after a reading, without a further call from
  // the test.
  for (const T type : {T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_KREL, T::ZIBBO_TYPE_WILDCARD, T::ZIBBO_TYPE_JOKER})
    EXPECT_TRUE(board().getIsTypePresent(type)) << enumName(type);

  // Read back and written again, nothing changes.
  const Encoded again = encode();
  EXPECT_EQ(again.types, saved.types);
  EXPECT_EQ(again.moods, saved.moods);
  EXPECT_EQ(again.sets, saved.sets);
  EXPECT_EQ(again.starters, saved.starters);
}

// One piece to place before encoding; falling is applied once it is in its cell.
struct PiecePlacement {
  T type;
  std::int32_t col, row;
  ZibboSet set;
  M mood;
  bool starter;
  bool falling;
};

struct EncodeCase {
  const char* what;
  std::vector<PiecePlacement> pieces;
  // The start of each string; the rest repeats its last character.
  std::string types, moods, sets, starters;
};

class EncodeBoard : public SavedBoard, public ::testing::WithParamInterface<EncodeCase> {};

// Pads to a whole board with the last character: "1;:0" becomes "1;:" and 114 zeros. The head must
// have from 1 to 117 characters: back() needs at least one, and a longer head would make the
// unsigned subtraction wrap around.
std::string filled(const std::string& head) { return head + std::string(kLength - head.size(), head.back()); }

// Compares whole strings, so the codes written for empty cells are checked as strictly as those of
// the pieces.
TEST_P(EncodeBoard, WritesTheCodesOfEachCell) {
  const EncodeCase& c = GetParam();
  for (const PiecePlacement& p : c.pieces) {
    Zibbo* z = place(p.type, p.col, p.row, p.set, p.mood, p.starter);
    // The piece stays in its cell of the grid; its state alone must make the writer treat the cell
    // as empty.
    if (p.falling) z->setState(S::ZIBBO_STATE_FALLING);
  }
  const Encoded e = encode();
  EXPECT_EQ(e.types, filled(c.types)) << c.what;
  EXPECT_EQ(e.moods, filled(c.moods)) << c.what;
  EXPECT_EQ(e.sets, filled(c.sets)) << c.what;
  EXPECT_EQ(e.starters, filled(c.starters)) << c.what;
}

// An empty cell has type '0', but its other codes repeat those of the last piece written, or "5",
// "0" and "0" before the first piece. In the falling case the happy Solvi writes mood '3', the
// other eight cells of its row repeat it, and the angry rock starts row 1 with '0'. The falling
// Tobb leaves no trace, not even its set or its starter flag.
INSTANTIATE_TEST_SUITE_P(
    Cells, EncodeBoard,
    ::testing::Values(
        EncodeCase{"an empty board carries the codes of a neutral classic non-starter", {}, "0", "5", "0", "0"},
        EncodeCase{"empty cells repeat the last piece's codes",
                   {{T::ZIBBO_TYPE_SOLVI, 0, 0, ZibboSet::Classic, M::ZIBBO_MOOD_NEUTRAL, false, false},
                    {T::ZIBBO_TYPE_WILDCARD, 1, 0, ZibboSet::New, M::ZIBBO_MOOD_HAPPY, true, false},
                    {T::ZIBBO_TYPE_JOKER, 2, 0, ZibboSet::New, M::ZIBBO_MOOD_SAD, true, false}},
                   "1;:0",
                   "536",
                   "011",
                   "011"},
        EncodeCase{"a falling piece is an empty cell",
                   {{T::ZIBBO_TYPE_SOLVI, 0, 0, ZibboSet::Classic, M::ZIBBO_MOOD_HAPPY, false, false},
                    {T::ZIBBO_TYPE_TOBB, 1, 0, ZibboSet::New, M::ZIBBO_MOOD_ANGRY, true, true},
                    {T::ZIBBO_TYPE_ROCK, 0, 1, ZibboSet::New, M::ZIBBO_MOOD_ANGRY, false, false}},
                   "100000000"
                   "90",
                   "333333333"
                   "0",
                   "000000000"
                   "1",
                   "0"},
        EncodeCase{"the last row is written",
                   {{T::ZIBBO_TYPE_DULLBONE, 8, 12, ZibboSet::New, M::ZIBBO_MOOD_DYING, true, false}},
                   std::string(116, '0') + "8",
                   std::string(116, '5') + "2",
                   std::string(116, '0') + "1",
                   std::string(116, '0') + "1"}));

// The ceiling rows take up the front of the strings, so as many rows at the bottom of the grid no
// longer fit and are lost.
TEST_F(SavedBoard, ACeilingTwoRowsDownIsSavedAsTwoEmptyRowsAndIsInPlaceAtOnceOnResume) {
  place(T::ZIBBO_TYPE_PRIKK, 4, 0, ZibboSet::Classic, M::ZIBBO_MOOD_NEUTRAL, false);
  place(T::ZIBBO_TYPE_WUMO, 3, 10, ZibboSet::New, M::ZIBBO_MOOD_HAPPY, true);
  // Below the rows the ceiling leaves room for.
  place(T::ZIBBO_TYPE_KREL, 5, 11, ZibboSet::New, M::ZIBBO_MOOD_HAPPY, true);
  // Still sliding down: the target counts.
  board().destYViseOffset = ZibboBoard::STARTING_VISE_OFFSET - 2 * GameConstants::ZIBBO_HEIGHT;

  const Encoded saved = encode();
  const std::string ceiling(18, '0');
  // Ceiling rows have '0' in the mood string as well, where plain empty rows at the top have '5'.
  // The reader depends on that difference.
  for (const std::string* s : {&saved.types, &saved.moods, &saved.sets, &saved.starters}) {
    EXPECT_EQ(s->size(), kLength);
    EXPECT_EQ(s->substr(0, 18), ceiling);
  }
  // Grid row 0 is written as string row 2 and grid row 10 as string row 12: 18 + 9 + 81 + 9 = 117
  // characters. Grid row 11 would be string row 13, past the end, so the Krel is missing here and
  // in the cells read back.
  std::string rows = "000040000" + std::string(9 * 9, '0') + "000500000";
  EXPECT_EQ(saved.types, ceiling + rows);

  newPlayfield();
  decode(saved);
  EXPECT_NEAR(board().destYViseOffset, ZibboBoard::STARTING_VISE_OFFSET - 2 * GameConstants::ZIBBO_HEIGHT, 1e-5f);
  // The current offset must equal the target at once; otherwise the ceiling would slide down again
  // after a resume.
  EXPECT_EQ(board().yViseOffset, board().destYViseOffset);
  EXPECT_EQ(cells(), (std::vector<std::string>{"4,0 ZIBBO_TYPE_PRIKK ZIBBO_MOOD_NEUTRAL Classic",
                                               "3,10 ZIBBO_TYPE_WUMO ZIBBO_MOOD_HAPPY New starter"}));
  // The piece's own height has to take the lowered ceiling into account.
  EXPECT_FLOAT_EQ(board().getZibbo(3, 10)->yPos, board().getYPosition(3, 10));
}

// Empty rows at the top of the grid are not ceiling rows: the mood string tells them apart, so
// every piece comes back in its own cell, at its own height, with its own neighbours.
TEST_F(SavedBoard, EmptyTopRowsComeBackCellForCell) {
  struct Case {
    const char* what;
    int ceilingRows;
    std::vector<std::string> rows;  // from grid row 0
  };
  // In the second row the strings begin with four rows of type '0': two for the ceiling with mood
  // '0' and two empty ones with mood '5'. The count has to stop at 2. The empty boards check the
  // same where no piece marks the end of the leading rows.
  const Case cases[] = {
      {"the top row empty", 0, {".........", "...11....", "....D...."}},
      {"two rows empty under a ceiling two rows down", 2, {".........", ".........", "..2.3...."}},
      {"an empty board", 0, {}},
      {"an empty board under a ceiling one row down", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newPlayfield();
    load(c.rows);
    // With an empty top row nothing connects the pieces to the ceiling; the starter flag keeps
    // them hanging after the reading.
    for (std::int32_t col = 0; col < 9; ++col)
      for (std::int32_t row = 0; row < 13; ++row)
        if (Zibbo* z = board().getZibbo(col, row)) z->starterZibbo = true;
    board().destYViseOffset =
        ZibboBoard::STARTING_VISE_OFFSET - static_cast<float>(c.ceilingRows) * GameConstants::ZIBBO_HEIGHT;
    // The ceiling is put at rest on its target, so the heights taken next are those of a ceiling
    // that has finished moving.
    board().yViseOffset = board().destYViseOffset;
    const std::vector<std::string> before = cells();
    // Heights computed by the board before saving, to be compared with the heights stored in the
    // pieces after reading. Both loops go column by column, so entry k is the same cell in both
    // lists.
    std::vector<float> heights;
    for (std::int32_t col = 0; col < 9; ++col)
      for (std::int32_t row = 0; row < 13; ++row)
        if (board().getZibbo(col, row)) heights.push_back(board().getYPosition(col, row));

    const Encoded saved = encode();
    newPlayfield();
    decode(saved);
    EXPECT_EQ(ceilingRowsDown(), c.ceilingRows);
    EXPECT_EQ(cells(), before);
    std::vector<float> after;
    for (std::int32_t col = 0; col < 9; ++col)
      for (std::int32_t row = 0; row < 13; ++row)
        if (const Zibbo* z = board().getZibbo(col, row)) after.push_back(z->yPos);
    // Stops here on different sizes, because the loop below indexes both lists.
    ASSERT_EQ(after.size(), heights.size());
    for (std::size_t k = 0; k < after.size(); ++k) EXPECT_NEAR(after[k], heights[k], 1e-5f);
    // The second reading of the same save is the same board.
    newPlayfield();
    decode(saved);
    EXPECT_EQ(cells(), before);
  }
}

// Strings whose moods cannot tell an empty row from a ceiling row (all '0') still read every
// leading empty row as a ceiling row.
TEST_F(SavedBoard, LeadingEmptyRowsWithCeilingMoodsReadAsCeilingRows) {
  // Two rows of zeros, then "123" in string row 2, which lands in grid row 0 under a ceiling two
  // rows down. The zeros after the pieces are plain empty cells: ceiling rows count only from the
  // top.
  const std::string types = std::string(18, '0') + "123" + std::string(96, '0');
  const std::string moods(117, '0');
  board().updateFromString(types, moods, std::string(117, '0'), std::string(117, '1'));
  EXPECT_EQ(ceilingRowsDown(), 2);
  EXPECT_EQ(cells(), (std::vector<std::string>{"0,0 ZIBBO_TYPE_SOLVI ZIBBO_MOOD_ANGRY Classic starter",
                                               "1,0 ZIBBO_TYPE_ORWENNA ZIBBO_MOOD_ANGRY Classic starter",
                                               "2,0 ZIBBO_TYPE_TOBB ZIBBO_MOOD_ANGRY Classic starter"}));
}

// Mood numbers outside 0 to 9 are written as '0', the code of mood 2.
TEST_F(SavedBoard, MoodCodesFollowTheTable) {
  const struct {
    std::int32_t mood;
    const char* code;
  } table[] = {{0, "5"}, {1, "3"}, {2, "0"}, {3, "9"},  {4, "6"},  {5, "7"},   {6, "1"},
               {7, "8"}, {8, "2"}, {9, "4"}, {-1, "0"}, {10, "0"}, {1000, "0"}};
  for (const auto& row : table) {
    EXPECT_EQ(ZibboBoard::GetStringFromMood(row.mood), row.code) << row.mood;
    // Checked backwards for the real moods alone: -1 and 10 share the code "0", which reads back
    // as 2.
    if (row.mood >= 0 && row.mood <= 9) {
      EXPECT_EQ(toInt(ZibboBoard::getZibboMoodFromString(row.code)), row.mood) << row.code;
    }
  }
}

TEST_F(SavedBoard, UnknownCodesReadAsTheDefaults) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the length of "\0" at 1; as a plain C string it would be the empty code,
  // which is tested separately. "55" is unknown although "5" is a mood, since a code has to be
  // exactly one character.
  for (const std::string_view code : {""sv, "x"sv, "55"sv, "\0"sv, ";"sv, "\xff"sv, " "sv}) {
    // The size is shown because a zero byte or an empty code could not be told apart in the
    // failure text.
    const std::string shown = "'" + std::string(code) + "' of " + std::to_string(code.size());
    EXPECT_EQ(ZibboBoard::getZibboMoodFromString(code), M::ZIBBO_MOOD_ANGRY) << shown;
    EXPECT_EQ(ZibboBoard::getZibboSetFromString(code), ZibboSet::Classic) << shown;
    EXPECT_FALSE(ZibboBoard::getStarterZibboFromString(code)) << shown;
  }
  // "0" is a real code for the mood that is also the default, so the unknown codes above read just
  // like it.
  EXPECT_EQ(ZibboBoard::getZibboMoodFromString("0"), M::ZIBBO_MOOD_ANGRY);
  // For the set, "1" means New and anything else Classic; "11" does not count as "1".
  for (const std::string_view code : {"0"sv, "2"sv, "a"sv, "11"sv})
    EXPECT_EQ(ZibboBoard::getZibboSetFromString(code), ZibboSet::Classic) << code;
  EXPECT_EQ(ZibboBoard::getZibboSetFromString("1"), ZibboSet::New);
  EXPECT_TRUE(ZibboBoard::getStarterZibboFromString("1"));
  EXPECT_FALSE(ZibboBoard::getStarterZibboFromString("0"));
}

TEST_F(SavedBoard, TypeCodes) {
  using namespace std::string_view_literals;
  // '/' and '<' are the characters just before '0' and just after ';', so they test both ends of
  // the range. "12" is refused for its length, although both of its characters are codes.
  const struct {
    std::string_view code;
    T type;
  } table[] = {{"0"sv, T::ZIBBO_TYPE_INVALID},  {"1"sv, T::ZIBBO_TYPE_SOLVI},     {"7"sv, T::ZIBBO_TYPE_VERDALIE},
               {"8"sv, T::ZIBBO_TYPE_DULLBONE}, {"9"sv, T::ZIBBO_TYPE_ROCK},      {";"sv, T::ZIBBO_TYPE_WILDCARD},
               {":"sv, T::ZIBBO_TYPE_JOKER},    {"<"sv, T::ZIBBO_TYPE_INVALID},   {"/"sv, T::ZIBBO_TYPE_INVALID},
               {"a"sv, T::ZIBBO_TYPE_INVALID},  {""sv, T::ZIBBO_TYPE_INVALID},    {"12"sv, T::ZIBBO_TYPE_INVALID},
               {"\0"sv, T::ZIBBO_TYPE_INVALID}, {"\x80"sv, T::ZIBBO_TYPE_INVALID}};
  for (const auto& row : table)
    EXPECT_EQ(ZibboBoard::getZibboTypeFromString(row.code), row.type) << "'" << row.code << "'";
}

TEST_F(SavedBoard, ReadingOntoAFilledBoardOverwritesPiecesAndBurstsThoseTheStringLacks) {
  // Collects what is logged about the short strings while the test runs.
  log::Capture shortStrings;
  load({"123", "4"});
  // The pointers are kept to tell a piece that was changed in place from one that was replaced.
  Zibbo* kept = board().getZibbo(0, 0);
  Zibbo* gone = board().getZibbo(1, 0);
  Zibbo* changed = board().getZibbo(2, 0);
  Zibbo* below = board().getZibbo(0, 1);
  const std::string types = "105";
  // Cell by cell: '1' matches the Solvi, which stays; '0' bursts the second piece; '5' turns the
  // third into a Wumo with mood '9', worried, of the new set and a starter. The piece in row 1
  // lies past the end of the string, and that counts as empty too.
  board().updateFromString(types, "539", "001", "001");

  EXPECT_EQ(board().getZibbo(0, 0), kept);
  EXPECT_EQ(kept->type, T::ZIBBO_TYPE_SOLVI);
  EXPECT_EQ(kept->mood, M::ZIBBO_MOOD_NEUTRAL);
  EXPECT_EQ(board().getZibbo(2, 0), changed);
  EXPECT_EQ(changed->type, T::ZIBBO_TYPE_WUMO);
  EXPECT_EQ(changed->mood, M::ZIBBO_MOOD_WORRIED);
  EXPECT_EQ(changed->zibboSet, ZibboSet::New);
  EXPECT_TRUE(changed->starterZibbo);
  EXPECT_EQ(gone->state, S::ZIBBO_STATE_EXPLODING);
  EXPECT_EQ(below->state, S::ZIBBO_STATE_EXPLODING);
  // Both bursts are in the group, in reading order: row 0 before row 1.
  ASSERT_EQ(board().explodingZibboGroup.size(), 2u);
  EXPECT_EQ(board().explodingZibboGroup[0].get(), gone);
  EXPECT_EQ(board().explodingZibboGroup[1].get(), below);
  // The third piece was the only Tobb, so changing it must also remove the type from the record.
  EXPECT_FALSE(board().getIsTypePresent(T::ZIBBO_TYPE_TOBB));
  EXPECT_TRUE(board().getIsTypePresent(T::ZIBBO_TYPE_WUMO));

  // Once the burst is over the cells are empty.
  board().explosionTimer = GameConstants::EXPLOSION_TIME;
  board().draw();
  EXPECT_EQ(board().getZibbo(1, 0), nullptr);
  EXPECT_EQ(board().getZibbo(0, 1), nullptr);
  EXPECT_EQ(states(), (std::vector<std::string>{"h.h......"}));

  // Read again, a burst already under way is not counted twice; the cell gets a new piece.
  load({".", "4"});
  Zibbo* bursting = board().getZibbo(0, 1);
  // The first reading starts the burst in row 1, as the string ends before it. The second puts a
  // '1' in the same cell while the burst is still going on.
  board().updateFromString("105", "", "", "");
  board().updateFromString(
      "105000000"
      "1",
      "", "", "");
  EXPECT_EQ(board().explodingZibboGroup.size(), 1u);
  ASSERT_NE(board().getZibbo(0, 1), nullptr);
  EXPECT_NE(board().getZibbo(0, 1), bursting);
  // The old piece goes on bursting outside the grid while the new one holds its cell.
  EXPECT_EQ(bursting->state, S::ZIBBO_STATE_EXPLODING);
  board().explosionTimer = GameConstants::EXPLOSION_TIME;
  board().draw();
  // Ending the burst must not empty a cell that meanwhile holds another piece.
  EXPECT_EQ(stateAt(0, 1), S::ZIBBO_STATE_IN_BOARD);
}

// Strings to read, with the expected number of ceiling rows and of pieces left, and whether a
// warning is logged.
struct BrokenCase {
  const char* what;
  std::string types, moods, sets, starters;
  std::int32_t ceilingRows;
  std::size_t pieces;
  bool warns;
};

class BrokenStrings : public SavedBoard, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenStrings, AreReadAsFarAsTheyGoWithoutACrash) {
  const BrokenCase& c = GetParam();
  // Eleven pieces are already there, so the strings must also clear what they do not mention.
  load({"123456712", "2.......2"});
  log::Capture log;
  ASSERT_NO_THROW(board().updateFromString(c.types, c.moods, c.sets, c.starters)) << c.what;
  EXPECT_EQ(ceilingRowsDown(), c.ceilingRows) << c.what;
  EXPECT_EQ(board().yViseOffset, board().destYViseOffset) << c.what;
  std::size_t pieces = 0;
  // Bursting pieces are still in their cells right after the reading, so they are left out; what
  // remains are the pieces the strings gave.
  for (const auto& cell : board().zibboArray)
    if (const Zibbo* z = cell.get(); z && z->state != S::ZIBBO_STATE_EXPLODING) ++pieces;
  EXPECT_EQ(pieces, c.pieces) << c.what;
  EXPECT_EQ(log.contains("ZibboBoard:updateFromString"), c.warns) << c.what;

  // Whatever was read, the board must still be able to write strings of full length.
  Encoded e;
  ASSERT_NO_THROW(e = encode()) << c.what;
  EXPECT_EQ(e.types.size(), kLength) << c.what;
  EXPECT_EQ(e.moods.size(), kLength) << c.what;
}

// The length 9 is given because the text starts with a zero byte, where a C string would end.
// "\x01" and "1" are separate literals, since a hex escape would take in the digit after it. The
// result has 11 characters, of which ';', ':', '9' and '1' are pieces: the four that the case
// expects.
const std::string kBinary = std::string("\0\xff;:<\x80\n9\0", 9) +
                            "\x01"
                            "1";

// 500 zeros make 55 whole rows, but the ceiling stops at the board's 13. In the case with part of
// a row, 18 zeros are two ceiling rows and "12" fills the first two cells below them. Eight zeros
// and a '1' are a normal row with a piece in column 8. Of 200 characters the first 117 are used.
// Codes that are missing or garbage do not cost a piece: 11 types with one mood still give 11
// pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStrings,
    ::testing::Values(BrokenCase{"all four empty", "", "", "", "", 0, 0, true},
                      BrokenCase{"one type and no codes", "7", "", "", "", 0, 1, true},
                      BrokenCase{"codes shorter than the types",
                                 "123456789"
                                 "12",
                                 "5", "1", "", 0, 11, true},
                      BrokenCase{"a whole board of ceiling rows", std::string(117, '0'), std::string(117, '0'),
                                 std::string(117, '0'), std::string(117, '0'), 13, 0, true},
                      BrokenCase{"an empty board under no ceiling", std::string(117, '0'), std::string(117, '5'),
                                 std::string(117, '0'), std::string(117, '0'), 0, 0, false},
                      BrokenCase{"more ceiling rows than a board has", std::string(500, '0'), "", "", "", 13, 0, true},
                      BrokenCase{"ceiling rows, then part of a row", std::string(18, '0') + "12",
                                 std::string(18, '0') + "55", std::string(20, '0'), std::string(20, '0'), 2, 2, true},
                      BrokenCase{"eight zeros are no ceiling row",
                                 "00000000"
                                 "1",
                                 "000000003", "000000001", "000000001", 0, 1, false},
                      BrokenCase{"longer than a board", std::string(200, '1'), std::string(200, '3'),
                                 std::string(200, '1'), std::string(200, '0'), 0, 117, false},
                      BrokenCase{"bytes of every kind", kBinary, kBinary, kBinary, kBinary, 0, 4, false},
                      BrokenCase{"garbage codes", "111111111",
                                 "\xfe\xfd"
                                 "abc",
                                 "x", std::string(1, '\0'), 0, 9, true}));

// The first piece has a mood and a set code and uses them; for the second these strings have
// already ended, and the starter string is empty from the beginning.
TEST_F(SavedBoard, MissingCodesReadAsAnAngryClassicNonStarter) {
  log::Capture shortStrings;
  board().updateFromString("123", "3", "1", "");
  const Zibbo* first = board().getZibbo(0, 0);
  const Zibbo* second = board().getZibbo(1, 0);
  // Stops before the pointers are used if a piece was not made.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->mood, M::ZIBBO_MOOD_HAPPY);
  EXPECT_EQ(first->zibboSet, ZibboSet::New);
  EXPECT_EQ(second->mood, M::ZIBBO_MOOD_ANGRY);
  EXPECT_EQ(second->zibboSet, ZibboSet::Classic);
  EXPECT_FALSE(second->starterZibbo);
}

TEST_F(SavedBoard, ACeilingBeyondTheBoardIsSavedAsAFullBoardOfCeilingRows) {
  load({"123"});
  log::Capture log;
  // 13 rows of 9 fill the 117 characters exactly; 14 and 40 must give the same strings and not
  // write past them. The three pieces on the board find no room.
  for (const float rowsDown : {13.0f, 14.0f, 40.0f}) {
    board().destYViseOffset = ZibboBoard::STARTING_VISE_OFFSET - rowsDown * GameConstants::ZIBBO_HEIGHT;
    Encoded e;
    ASSERT_NO_THROW(e = encode()) << rowsDown;
    EXPECT_EQ(e.types, std::string(117, '0')) << rowsDown;
    EXPECT_EQ(e.moods, std::string(117, '0')) << rowsDown;
  }
  EXPECT_TRUE(log.contains("ZibboBoard:fillPackedBuffer"));
  // A ceiling above its start writes no ceiling rows.
  board().destYViseOffset = ZibboBoard::STARTING_VISE_OFFSET + GameConstants::ZIBBO_HEIGHT;
  // One row above the start would be -1 ceiling rows; it counts as none, so the pieces begin at
  // the first character.
  EXPECT_EQ(encode().types.substr(0, 3), "123");
}

// The launcher -------------------------------------------------------------------------------

struct LauncherState {
  T next, onDeck;
  ZibboSet nextSet, onDeckSet;
  std::uint32_t zibboRand;
  std::vector<T> laterOnDeck;
  // The defaulted comparison takes in every field, so a field added later is compared as well.
  bool operator==(const LauncherState&) const = default;
};

class DeckToGun : public SavedBoard {
 protected:
  // The seeds and the board are set the same way on both playfields before gun().init() makes its
  // pieces. A difference between two launchers then comes from the deck move.
  void startRound() {
    for (SeededRand* r : {&playfield->boardRand, &playfield->zibboRand, &playfield->lobRand, &playfield->moodRand})
      r->setSeed(11u);
    board().boardActive = true;
    load({"123456712", "234567123"});
    gun().init();
  }
  // The launcher's pieces, then the next on-deck pieces it would make.
  LauncherState launcher() {
    // The seed is read here, before the loop below draws from the generator.
    LauncherState s{gun().zibboNextToFire->type, gun().zibboOnDeck->type,     gun().zibboNextToFire->zibboSet,
                    gun().zibboOnDeck->zibboSet, playfield->zibboRand.seed(), {}};
    // Replaces the on-deck piece five times to see what would follow. This uses up random numbers
    // and destroys the real on-deck piece, so call launcher() last.
    for (int k = 0; k < 5; ++k) {
      gun().zibboOnDeck->Destroy();
      gun().createNewOnDeckZibbo();
      s.laterOnDeck.push_back(gun().zibboOnDeck->type);
    }
    return s;
  }
};

class DeckToGunMove : public DeckToGun, public ::testing::WithParamInterface<int> {};

// Runs the same shot twice, once with the move left to run and once cut short after some frames,
// and compares the two launchers.
TEST_P(DeckToGunMove, FinishingTheMoveAtOnceGivesTheSamePiecesAsLettingItRun) {
  const int framesFirst = GetParam();
  startRound();
  gun().fireZibbo();
  ASSERT_EQ(gun().deckToGunFrameCounter, Gun::DECK_TO_GUN_FRAMES);
  // Each update takes one off the counter, so this many bring it from DECK_TO_GUN_FRAMES to 0.
  for (int k = 0; k < Gun::DECK_TO_GUN_FRAMES; ++k) gun().UpdateGun(0.1f);
  ASSERT_EQ(gun().deckToGunFrameCounter, 0);
  const LauncherState byItself = launcher();

  newPlayfield();
  startRound();
  gun().fireZibbo();
  for (int k = 0; k < framesFirst; ++k) gun().UpdateGun(0.1f);
  // Remembered before the move is finished, to check that this very piece ends up in the gun and
  // is not replaced by a copy.
  Zibbo* deck = gun().zibboOnDeck.get();
  // From the shot until the move ends there is no piece to fire; a save at this moment is why the
  // move has to be finished first.
  ASSERT_FALSE(gun().zibboNextToFire);
  gun().completeDeckToGun();
  EXPECT_EQ(gun().deckToGunFrameCounter, 0);
  EXPECT_EQ(gun().deckToGunFrameTimer, 0.0f);
  ASSERT_TRUE(gun().zibboNextToFire);
  ASSERT_TRUE(gun().zibboOnDeck);
  EXPECT_EQ(gun().zibboNextToFire.get(), deck);
  EXPECT_EQ(deck->state, S::ZIBBO_STATE_IN_GUN);
  EXPECT_EQ(deck->xPos, Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION);
  EXPECT_EQ(deck->yPos, Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION);
  EXPECT_EQ(deck->rotAngle, 0.0f);
  // Finishing the move also makes the next on-deck piece, which costs random draws; the comparison
  // at the end shows that they are the same draws.
  EXPECT_EQ(gun().zibboOnDeck->state, S::ZIBBO_STATE_ON_DECK);
  // Later frames have nothing left to move.
  gun().UpdateGun(0.1f);
  EXPECT_EQ(gun().zibboNextToFire.get(), deck);
  // The last check, since launcher() destroys on-deck pieces.
  EXPECT_EQ(launcher(), byItself);
}

// Straight after the shot, one frame in, and one frame before the move would end by itself.
INSTANTIATE_TEST_SUITE_P(FramesIntoTheMove, DeckToGunMove, ::testing::Values(0, 1, Gun::DECK_TO_GUN_FRAMES - 1));

TEST_F(DeckToGun, WithNoMovePendingNothingHappens) {
  startRound();
  Zibbo* next = gun().zibboNextToFire.get();
  Zibbo* deck = gun().zibboOnDeck.get();
  // An unchanged seed shows that no piece was drawn, so an extra call before a save does not alter
  // the pieces to come.
  const std::uint32_t draws = playfield->zibboRand.seed();
  gun().completeDeckToGun();
  EXPECT_EQ(gun().zibboNextToFire.get(), next);
  EXPECT_EQ(gun().zibboOnDeck.get(), deck);
  EXPECT_EQ(playfield->zibboRand.seed(), draws);
  EXPECT_EQ(deck->state, S::ZIBBO_STATE_ON_DECK);
}

}  // namespace
}  // namespace zibbo::testing
