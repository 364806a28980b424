#pragma once
// The built-in boards, the two starting-energy tables and the puzzle names, read once from the
// embedded puzzles/boards.txt. Immutable after it is built; every Puzzle shares it.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo {

// Twelve row texts, row 0 (the ceiling) first; only the first nine characters of a row count.
using PuzzleBoard = std::vector<std::string>;

class PuzzleData {
 public:
  static constexpr std::size_t NUM_TUTORIAL_PUZZLES = 6;
  static constexpr std::size_t NUM_PUZZLES = 128;
  static constexpr std::size_t NUM_STORY_QUEST_PUZZLES = 303;
  static constexpr std::size_t NUM_PUZZLE_NAMES = 90;
  static constexpr std::size_t NUM_ENERGIES = 3;
  static constexpr std::size_t ROWS_PER_BOARD = 12;
  static constexpr std::string_view FILE_NAME = "puzzles/boards.txt";

  // Built from the embedded file on first use.
  static const PuzzleData& builtIn();

  // Reads the boards file. Problems are logged with their line; a list keeps its size whatever
  // the text holds (missing boards are empty, missing names are empty texts).
  static PuzzleData parse(std::string_view text);

  std::vector<PuzzleBoard> tutorialPuzzles;
  std::vector<PuzzleBoard> puzzles;
  std::vector<PuzzleBoard> storyQuestPuzzles;
  std::vector<std::string> puzzleNames;
  std::array<float, NUM_ENERGIES> tutorialPuzzleEnergy{};
  std::array<float, NUM_ENERGIES> stroyQuestEnergy{};

  // The words after each board's number in its header (its shape, and where a board is a copy,
  // its source): level-design notes that only the content checks read.
  std::vector<std::string> tutorialLabels;
  std::vector<std::string> puzzleLabels;
  std::vector<std::string> storyQuestLabels;
};

}  // namespace zibbo
