/*
 * Feeds text to PuzzleData::parse and checks both the lists it returns and the lines it logs. The
 * built-in resource must pass silently, while texts joined by rows() show how comments, long rows
 * and errors are treated. Each log::Capture is created before the parse it watches, since
 * complaints go to the log and not into the result. Even for broken input the lists keep their
 * sizes of 6, 128, 303 and 90.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/data/Data.h"
#include "puzzles/Puzzle.h"
#include "puzzles/PuzzleData.h"

namespace zibbo::testing {
namespace {

const PuzzleBoard kEmpty(12, "000000000");

// The last line gets its newline too, and an empty list gives an empty text, which the
// missing_everything case feeds to the parser.
std::string rows(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(PuzzleData, TheBuiltInFileReadsWithoutAComplaint) {
  const std::string_view text = data::get(PuzzleData::FILE_NAME);
  ASSERT_FALSE(text.empty());
  log::Capture capture;
  const PuzzleData parsed = PuzzleData::parse(text);
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
  EXPECT_EQ(parsed.tutorialPuzzles.size(), 6u);
  EXPECT_EQ(parsed.puzzles.size(), 128u);
  EXPECT_EQ(parsed.storyQuestPuzzles.size(), 303u);
  EXPECT_EQ(parsed.puzzleNames.size(), 90u);
  EXPECT_EQ(parsed.tutorialPuzzleEnergy, (std::array<float, 3>{0.0f, 0.8f, 0.0f}));
  EXPECT_EQ(parsed.stroyQuestEnergy, (std::array<float, 3>{0.0f, 0.8f, 0.0f}));
}

TEST(PuzzleData, ResourceNamesWithBackslashesFindTheSameFile) {
  // Comparing the data() pointers proves that both spellings reach the same storage, which equal
  // text alone would not.
  EXPECT_EQ(data::get("puzzles\\boards.txt").data(), data::get("puzzles/boards.txt").data());
  EXPECT_TRUE(data::has("puzzles\\boards.txt"));
  EXPECT_FALSE(data::has("puzzles\\nothing.txt"));
}

TEST(PuzzleData, RowsKeepTheirTextAndTheLoaderReadsTheFirstNine) {
  log::Capture capture;
  const PuzzleData parsed = PuzzleData::parse(rows({
      "[tutorial]",
      "board 2 test  # the label is free text",
      "111111111",
      "# comments may sit between rows",
      "2222222223",
      "",
      "333333333   ",
      "000000000",
      "000000000",
      "000000000",
      "000000000",
      "000000000",
      "000000000",
      "000000000",
      "000000000",
      "000000000",
  }));
  const PuzzleBoard& b = parsed.tutorialPuzzles[1];
  ASSERT_EQ(b.size(), 12u);
  EXPECT_EQ(b[1], "2222222223");
  EXPECT_EQ(b[2], "333333333");
  EXPECT_EQ(parsed.tutorialLabels[1], "test  # the label is free text");
  // Twelve rows remain once the comment and the blank line are dropped. The text omits other
  // boards, so lines about missing entries are expected; a line of another kind would mean a
  // complaint about these rows.
  for (const std::string& line : capture.lines()) EXPECT_NE(line.find("missing"), std::string::npos) << line;

  Puzzle p;
  // Row 1 is stored with ten digits, 2222222223, but columns 0 to 8 take just the 2s and the
  // closing 3 gets no cell.
  p.LoadPuzzle(b);
  for (std::int32_t col = 0; col < 9; ++col) EXPECT_EQ(p.getPuzzleEntry(1, col), ZibboTypeEnum::ZIBBO_TYPE_ORWENNA);
}

struct Malformed {
  // Also the suffix of the generated test name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* what;
  std::vector<std::string> lines;
  const char* logged;
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.what; }

class MalformedBoards : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedBoards, AreLoggedAndTheListsKeepTheirSizes) {
  log::Capture capture;
  const PuzzleData parsed = PuzzleData::parse(rows(GetParam().lines));
  EXPECT_TRUE(capture.contains(GetParam().logged)) << ::testing::PrintToString(capture.lines());
  EXPECT_EQ(parsed.tutorialPuzzles.size(), 6u);
  EXPECT_EQ(parsed.puzzles.size(), 128u);
  EXPECT_EQ(parsed.storyQuestPuzzles.size(), 303u);
  EXPECT_EQ(parsed.puzzleNames.size(), 90u);
  for (const auto* list : {&parsed.tutorialPuzzles, &parsed.puzzles, &parsed.storyQuestPuzzles})
    for (const PuzzleBoard& b : *list) EXPECT_EQ(b.size(), 12u);
}

// In thirteen_rows each row is a single digit, which short_row shows to be too short; the limit of
// 12 is still reported, so refused rows count towards it.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedBoards,
    ::testing::Values(
        Malformed{"short_board", {"[puzzles]", "board 1 x", "111111111"}, "board 1 has only 1 rows"},
        Malformed{"letters", {"[puzzles]", "board 1 x", "11111a111"}, "a row must start with nine digits"},
        Malformed{"short_row", {"[puzzles]", "board 1 x", "1111"}, "a row must start with nine digits"},
        Malformed{"number_outside", {"[tutorial]", "board 7 x", "111111111"}, "board number 7 is outside the list"},
        Malformed{"no_number", {"[puzzles]", "board x"}, "a board header needs a number"},
        Malformed{"twice", {"[names]", "[tutorial]", "board 1 a", "board 1 b"}, "board 1 appears twice"},
        Malformed{"row_outside", {"[storyquest]", "111111111"}, "a row outside a board"},
        Malformed{"thirteen_rows",
                  {"[puzzles]", "board 3 x", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
                  "board 3 has more than 12 rows"},
        Malformed{"unknown_section", {"[levels]"}, "unknown section [levels]"},
        Malformed{"before_sections", {"board 1 x"}, "text before the first section"},
        Malformed{"bad_name", {"[names]", "91 Too Far"}, "a name line needs a number from 1 to 90"},
        Malformed{"bad_energy", {"[tutorial energy]", "lots"}, "an energy must be a number"},
        Malformed{"four_energies", {"[storyquest energy]", "0", "0", "0", "0"}, "an energy table holds three values"},
        Malformed{"missing_everything", {}, "boards of storyquest are missing"},
        Malformed{"missing_names", {}, "90 puzzle names are missing"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PuzzleData, AMissingBoardIsEmpty) {
  log::Capture capture;
  const PuzzleData parsed = PuzzleData::parse(rows({"[puzzles]", "board 1 x", "111111111"}));
  // Index 1 is board 2, which the text leaves out; board 1 sits at index 0 and has its eleven
  // absent rows filled with zeros.
  EXPECT_EQ(parsed.puzzles[1], kEmpty);
  EXPECT_EQ(parsed.puzzles[0][0], "111111111");
  EXPECT_EQ(parsed.puzzles[0][11], "000000000");
  EXPECT_EQ(parsed.puzzleNames[0], "");
}

}  // namespace
}  // namespace zibbo::testing
