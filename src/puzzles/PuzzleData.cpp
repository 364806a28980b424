/*
 * Parses a line-based text with bracketed sections into the catalogue of boards, labels, names and
 * starting energies. parse splits the text and hands each line to a Parser, which remembers the
 * current section and the board being filled, and finish closes the last board and reports gaps.
 * Bad input is logged and parsing goes on, so the lists keep their full size with zero rows in the
 * holes. builtIn does this once and shares the result.
 */
#include "puzzles/PuzzleData.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "core/Log.h"
#include "core/data/Data.h"

namespace zibbo {

namespace {

// None applies before the first header, where text is an error. Unknown follows a bad header,
// whose lines are skipped silently because the header was already reported.
enum class Section { None, Names, Tutorial, Puzzles, StoryQuest, TutorialEnergy, StoryQuestEnergy, Unknown };

// Matches exactly, so a header with other capitals or doubled spaces inside becomes Unknown.
Section sectionNamed(std::string_view name) {
  if (name == "names") return Section::Names;
  if (name == "tutorial") return Section::Tutorial;
  if (name == "puzzles") return Section::Puzzles;
  if (name == "storyquest") return Section::StoryQuest;
  if (name == "tutorial energy") return Section::TutorialEnergy;
  if (name == "storyquest energy") return Section::StoryQuestEnergy;
  return Section::Unknown;
}

// Also drops a carriage return at the end, which remains on each line of a CRLF text after
// splitting at the newline. The result points into the caller's text.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// A leading decimal number and the text after it, or false.
bool splitNumber(std::string_view s, std::int32_t& number, std::string_view& rest) {
  const auto* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, number);
  // from_chars skips no blanks and takes no plus sign, and a number too large for 32 bits fails
  // here as well.
  if (ec != std::errc{} || ptr == s.data()) return false;
  rest = trimmed(std::string_view(ptr, static_cast<std::size_t>(end - ptr)));
  // "12 Title" gives 12 and "Title", while "12abc" is refused although number and rest are already
  // set, so use them only on success. Testing for the end first avoids reading past the view.
  return ptr == end || *ptr == ' ' || *ptr == '\t';
}

// Only the first nine characters matter, the same ones LoadPuzzle reads, so a row may carry extra
// text behind them.
bool isDigitRow(std::string_view row) {
  if (row.size() < 9) return false;
  for (std::size_t i = 0; i < 9; ++i)
    if (row[i] < '0' || row[i] > '9') return false;
  return true;
}

PuzzleBoard emptyBoard() { return PuzzleBoard(PuzzleData::ROWS_PER_BOARD, "000000000"); }

class Parser {
 public:
  // Every list gets its final size up front, so boards can arrive in any order and the pointer to
  // the current board isn't invalidated by growth. The boardSeen_ slots 0, 1 and 2 must match
  // listIndex and the names in finish.
  explicit Parser(PuzzleData& out) : out_(out) {
    out_.tutorialPuzzles.assign(PuzzleData::NUM_TUTORIAL_PUZZLES, emptyBoard());
    out_.puzzles.assign(PuzzleData::NUM_PUZZLES, emptyBoard());
    out_.storyQuestPuzzles.assign(PuzzleData::NUM_STORY_QUEST_PUZZLES, emptyBoard());
    out_.tutorialLabels.assign(PuzzleData::NUM_TUTORIAL_PUZZLES, {});
    out_.puzzleLabels.assign(PuzzleData::NUM_PUZZLES, {});
    out_.storyQuestLabels.assign(PuzzleData::NUM_STORY_QUEST_PUZZLES, {});
    out_.puzzleNames.assign(PuzzleData::NUM_PUZZLE_NAMES, {});
    boardSeen_[0].assign(PuzzleData::NUM_TUTORIAL_PUZZLES, false);
    boardSeen_[1].assign(PuzzleData::NUM_PUZZLES, false);
    boardSeen_[2].assign(PuzzleData::NUM_STORY_QUEST_PUZZLES, false);
    nameSeen_.assign(PuzzleData::NUM_PUZZLE_NAMES, false);
  }

  void line(std::string_view raw) {
    // Counted before blank and comment lines are skipped, so reported numbers match the text.
    ++lineNumber_;
    const std::string_view text = trimmed(raw);
    if (text.empty() || text.front() == '#') return;
    if (text.front() == '[') {
      // Closes the board before the section changes, so its missing rows are filled in and later
      // rows can't land in it.
      endBoard();
      // A lone "[" is caught here too, so the text has at least two characters when size() - 2 is
      // taken below.
      if (text.back() != ']') {
        problem("a section header must end with ']'");
        section_ = Section::Unknown;
        return;
      }
      section_ = sectionNamed(trimmed(text.substr(1, text.size() - 2)));
      // A repeated energy section starts over at the first value and overwrites the earlier ones.
      energyCount_ = 0;
      if (section_ == Section::Unknown) problem("unknown section " + std::string(text));
      return;
    }
    switch (section_) {
      case Section::Names:
        name(text);
        break;
      case Section::Tutorial:
      case Section::Puzzles:
      case Section::StoryQuest:
        boardLine(text);
        break;
      case Section::TutorialEnergy:
        energy(text, out_.tutorialPuzzleEnergy);
        break;
      case Section::StoryQuestEnergy:
        energy(text, out_.stroyQuestEnergy);
        break;
      case Section::None:
        problem("text before the first section");
        break;
      case Section::Unknown:
        break;
    }
  }

  void finish() {
    // No header follows the last board, so without this call a short one would stay short.
    endBoard();
    const char* listNames[] = {"tutorial", "puzzles", "storyquest"};
    for (std::size_t list = 0; list < 3; ++list) {
      std::size_t missing = 0;
      for (bool seen : boardSeen_[list]) missing += seen ? 0 : 1;
      if (missing)
        log::error("PuzzleData: " + std::to_string(missing) + " boards of " + listNames[list] +
                   " are missing and stay empty");
    }
    std::size_t missingNames = 0;
    for (bool seen : nameSeen_) missingNames += seen ? 0 : 1;
    if (missingNames) log::error("PuzzleData: " + std::to_string(missingNames) + " puzzle names are missing");
  }

 private:
  // Anything but the first two sections maps to 2, so this, boards and labels are meant for the
  // three board sections only.
  std::size_t listIndex() const { return section_ == Section::Tutorial ? 0 : section_ == Section::Puzzles ? 1 : 2; }
  std::vector<PuzzleBoard>& boards() {
    return section_ == Section::Tutorial  ? out_.tutorialPuzzles
           : section_ == Section::Puzzles ? out_.puzzles
                                          : out_.storyQuestPuzzles;
  }
  std::vector<std::string>& labels() {
    return section_ == Section::Tutorial  ? out_.tutorialLabels
           : section_ == Section::Puzzles ? out_.puzzleLabels
                                          : out_.storyQuestLabels;
  }

  void boardLine(std::string_view text) {
    if (text.substr(0, 6) == "board ") {
      // Closing the old board before parsing the number means that a bad header leaves no current
      // board, and its rows are reported instead of being added to the previous one.
      endBoard();
      std::int32_t number = 0;
      std::string_view rest;
      if (!splitNumber(trimmed(text.substr(6)), number, rest)) {
        problem("a board header needs a number");
        return;
      }
      auto& list = boards();
      if (number < 1 || static_cast<std::size_t>(number) > list.size()) {
        problem("board number " + std::to_string(number) + " is outside the list");
        return;
      }
      const auto index = static_cast<std::size_t>(number - 1);
      if (boardSeen_[listIndex()][index])
        problem("board " + std::to_string(number) + " appears twice; the later one counts");
      boardSeen_[listIndex()][index] = true;
      current_ = &list[index];
      // Removes the twelve zero rows put there in advance, or those of an earlier board with the
      // same number, so that rows can be appended.
      current_->clear();
      labels()[index] = std::string(rest);
      currentNumber_ = number;
      return;
    }
    if (!current_) {
      problem("a row outside a board");
      return;
    }
    if (current_->size() == PuzzleData::ROWS_PER_BOARD) {
      problem("board " + std::to_string(currentNumber_) + " has more than 12 rows");
      return;
    }
    // A bad row is reported but still stored, which keeps the rows after it in place; LoadPuzzle
    // skips its characters that aren't digits.
    if (!isDigitRow(text)) problem("a row must start with nine digits");
    current_->emplace_back(text);
  }

  // Fills a short board with zero rows: ten rows get two more. The line number in the report is
  // that of the line that ended the board, not of its last row. Does nothing when no board is
  // open.
  void endBoard() {
    if (!current_) return;
    if (current_->size() < PuzzleData::ROWS_PER_BOARD) {
      problem("board " + std::to_string(currentNumber_) + " has only " + std::to_string(current_->size()) +
              " rows; the rest stay empty");
      current_->resize(PuzzleData::ROWS_PER_BOARD, "000000000");
    }
    current_ = nullptr;
  }

  void name(std::string_view text) {
    std::int32_t number = 0;
    std::string_view rest;
    // The number is examined only after splitNumber succeeds, and checked for being positive
    // before the unsigned cast. A repeated number replaces the earlier name without a report.
    if (!splitNumber(text, number, rest) || number < 1 || static_cast<std::size_t>(number) > out_.puzzleNames.size()) {
      problem("a name line needs a number from 1 to 90");
      return;
    }
    out_.puzzleNames[static_cast<std::size_t>(number - 1)] = std::string(rest);
    nameSeen_[static_cast<std::size_t>(number - 1)] = true;
  }

  void energy(std::string_view text, std::array<float, PuzzleData::NUM_ENERGIES>& table) {
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole line must be one number, so "0.5 x" is refused. A refused line takes no slot, and
    // the next value moves up into it.
    if (ec != std::errc{} || ptr != text.data() + text.size()) {
      problem("an energy must be a number");
      return;
    }
    if (energyCount_ >= table.size()) {
      problem("an energy table holds three values");
      return;
    }
    table[energyCount_++] = value;
  }

  void problem(const std::string& what) {
    log::error("PuzzleData: line " + std::to_string(lineNumber_) + " of " + std::string(PuzzleData::FILE_NAME) + ": " +
               what);
  }

  // Refers to the caller's catalogue, which must outlive the parser.
  PuzzleData& out_;
  Section section_ = Section::None;
  PuzzleBoard* current_ = nullptr;
  std::int32_t currentNumber_ = 0;
  std::size_t energyCount_ = 0;
  std::size_t lineNumber_ = 0;
  std::vector<bool> boardSeen_[3];
  std::vector<bool> nameSeen_;
};

}  // namespace

PuzzleData PuzzleData::parse(std::string_view text) {
  // The lists hold copies of the text, so the view passed in may go away after the call.
  PuzzleData result;
  Parser parser(result);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    parser.line(text.substr(0, end));
    // The last line may lack a newline. Without the break, npos + 1 would wrap to 0 and the same
    // line would be parsed forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  parser.finish();
  return result;
}

const PuzzleData& PuzzleData::builtIn() {
  // A local static is initialized once, even if several threads ask at the same time, and later
  // calls return the same object. Empty text is parsed too, so callers still get lists of full
  // size filled with zero boards.
  static const PuzzleData catalogue = [] {
    const std::string_view text = data::get(FILE_NAME);
    if (text.empty()) log::error("PuzzleData: the built-in boards are missing");
    return parse(text);
  }();
  return catalogue;
}

}  // namespace zibbo
