#pragma once
// The built-in board catalogue and the holder of one loaded board: numbers the boards of every
// mode that plays them, copies one into 117 cells and answers the starting-board builder's
// questions about it (magic cells, sleeping cells, starting energy, room for boosters).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/SeededRand.h"
#include "puzzles/PuzzleData.h"
#include "puzzles/ZibboData.h"

namespace zibbo {

class GameManagerInterface;

class Puzzle {
 public:
  static constexpr std::int32_t NUM_COLS = 9;
  static constexpr std::int32_t NUM_ROWS = 13;
  static constexpr std::int32_t NUM_CELLS = NUM_COLS * NUM_ROWS;
  static constexpr std::int32_t NUM_PUZZLES_PER_DIFFICULTY_IN_PUZZLE_MODE = 18;

  // Story-quest chapters, as story-quest board numbers.
  static constexpr std::int32_t TUTORIAL_FIRST_PUZZLE = 1;
  static constexpr std::int32_t TUTORIAL_LAST_PUZZLE = 3;
  static constexpr std::int32_t TOBB_WANTS_YOU_FIRST_PUZZLE = 4;
  static constexpr std::int32_t TOBB_WANTS_YOU_LAST_PUZZLE = 7;
  static constexpr std::int32_t MEET_SOLVI_AND_ORWENNA_FIRST_PUZZLE = 8;
  static constexpr std::int32_t MEET_SOLVI_AND_ORWENNA_LAST_PUZZLE = 13;
  static constexpr std::int32_t MEET_PRIKK_AND_KREL_FIRST_PUZZLE = 14;
  static constexpr std::int32_t MEET_PRIKK_AND_KREL_LAST_PUZZLE = 22;
  static constexpr std::int32_t INTRODUCE_BOOSTERS_FIRST_PUZZLE = 23;
  static constexpr std::int32_t INTRODUCE_BOOSTERS_LAST_PUZZLE = 25;
  static constexpr std::int32_t MEET_VERDALIE_AND_WUMO_FIRST_PUZZLE = 26;
  static constexpr std::int32_t MEET_VERDALIE_AND_WUMO_LAST_PUZZLE = 36;
  static constexpr std::int32_t INTRODUCE_EMPTY_DANGER_AND_PUSH_VICE_FIRST_PUZZLE = 37;
  static constexpr std::int32_t INTRODUCE_EMPTY_DANGER_AND_PUSH_VICE_LAST_PUZZLE = 38;
  static constexpr std::int32_t MEET_ALL_THE_ZIBBOS_FIRST_PUZZLE = 39;
  static constexpr std::int32_t MEET_ALL_THE_ZIBBOS_LAST_PUZZLE = 55;
  static constexpr std::int32_t TOBB_HEARTS_WUMO_FIRST_PUZZLE = 56;
  static constexpr std::int32_t TOBB_HEARTS_WUMO_LAST_PUZZLE = 59;
  static constexpr std::int32_t CLASSIC_MAGIC_ZIBBOS_FIRST_PUZZLE = 60;
  static constexpr std::int32_t CLASSIC_MAGIC_ZIBBOS_LAST_PUZZLE = 62;
  static constexpr std::int32_t WUMO_GETS_KIDNAPPED_FIRST_PUZZLE = 63;
  static constexpr std::int32_t WUMO_GETS_KIDNAPPED_LAST_PUZZLE = 78;
  static constexpr std::int32_t DULLBONES_SLEEPING_CHAMBER_FIRST_PUZZLE = 79;
  static constexpr std::int32_t DULLBONES_SLEEPING_CHAMBER_LAST_PUZZLE = 95;
  static constexpr std::int32_t DULLBONES_GUARDED_SLEEPING_CHAMBER_FIRST_PUZZLE = 96;
  static constexpr std::int32_t DULLBONES_GUARDED_SLEEPING_CHAMBER_LAST_PUZZLE = 167;
  static constexpr std::int32_t MAGIC_ZIBBOS_FIRST_PUZZLE = 168;
  static constexpr std::int32_t MAGIC_ZIBBOS_LAST_PUZZLE = 180;
  static constexpr std::int32_t MIX_ZIBBOS_RANDOM_FIRST_PUZZLE = 181;
  static constexpr std::int32_t MIX_ZIBBOS_RANDOM_LAST_PUZZLE = 184;
  static constexpr std::int32_t MIX_ZIBBOS_NOT_RANDOM_FIRST_PUZZLE = 185;
  static constexpr std::int32_t MIX_ZIBBOS_NOT_RANDOM_LAST_PUZZLE = 303;
  static constexpr std::int32_t NUM_OF_NON_SLEEPING_PUZZLES_IN_DULLBONES_GUARDED_SLEEPING_CHAMBER = 53;

  // Marks over the board, indexed [column][row].
  using Grid = std::array<std::array<bool, NUM_ROWS>, NUM_COLS>;

  // Every cell empty, number 0: the story quest's own object.
  Puzzle();
  // As above, numbered at the first board of the play screen's difficulty.
  explicit Puzzle(GameManagerInterface& gameManagerIn);

  // Puzzle-mode numbering: 18 boards per difficulty, Child first. A difficulty outside
  // Child..Evil throws std::logic_error("Puzzle:getStartingPuzzleNumber").
  static std::int32_t GetStartingPuzzleNumber(DifficultyEnum diff);
  // One past the last board of the difficulty.
  static std::int32_t GetLastPuzzleNumber(DifficultyEnum diff);
  std::int32_t getStartingPuzzleNumber(GameManagerInterface& gameManager) const;
  void resetPuzzleNumber(GameManagerInterface& gameManager);
  bool hasNextPuzzle(GameManagerInterface& gameManager) const;
  bool nextPuzzle(GameManagerInterface& gameManager);
  bool puzzleIsGameOver(GameManagerInterface& gameManager) const;

  // Loads by list. A number outside the list changes nothing (board, energy, number and
  // tutorial flag stay) and is logged.
  void loadPuzzle(std::int32_t puzzleNumberIn);
  // Leaves puzzleNumber as it was.
  void LoadTutorialPuzzle(std::int32_t puzzleNumberIn);
  void LoadStoryQuestPuzzle(std::int32_t puzzleNumberIn);
  // Copies rows 0..11; a character other than a digit leaves its cell as it was.
  void LoadPuzzle(const PuzzleBoard& puzzle);
  void loadTutorialEnergy(std::int32_t puzzleIndex);
  void loadStoryQuestEnergy(std::int32_t puzzleIndex);

  // Throws std::logic_error("Puzzle:getPuzzleEntry") outside the 9 x 13 cells.
  ZibboTypeEnum getPuzzleEntry(std::int32_t row, std::int32_t col) const;
  // The stored energy, or 0 when it is negative or a full bar or more.
  float GetEnergy() const;
  bool IsStoryQuestTutorialPuzzle() const { return isTutorialPuzzle; }
  bool IsStoryQuestClassicZibboSet() const;
  // "Story" from 90 on, the empty text below 0.
  std::string getPuzzleName(std::int32_t index) const;
  std::string getCurrentPuzzleName() const { return getPuzzleName(puzzleNumber - 1); }

  // Magic cells: every type-5 cell of a magic board becomes the next answer of
  // getReplacementMagicZibbo, asked in row-major order. Asking on a board without a rule throws
  // std::logic_error("Puzzle:getReplacementMagicZibbo").
  bool isMagicZibboPuzzle(GameManagerInterface& gameManager) const;
  bool isMagicZibboStoryQuestPuzzle() const;
  ZibboTypeEnum getReplacementMagicZibbo(GameManagerInterface& gameManager);
  ZibboTypeEnum getStoryQuestReplacementMagicZibbo();

  // Sleeping cells: on the Story boards 117..122 and the story-quest boards 79..95 and
  // 149..167, one type is replaced by sleeping pieces of a random type.
  bool isSpecialStoryPuzzle() const;
  ZibboTypeEnum getStoryZibboToReplace() const;
  ZibboTypeEnum getReplacementStoryZibbo(SeededRand& seededRand) const;
  bool canAppearInPuzzle(ZibboTypeEnum type) const;
  bool isReplaceSpecificZibboWithRandSleepingZibboStoryQuestPuzzle() const;
  ZibboTypeEnum getStoryQuestZibboToReplace() const;
  ZibboTypeEnum getReplacementStoryQuestZibbo(SeededRand& seededRand) const;
  bool canAppearInStoryQuestPuzzle(ZibboTypeEnum type) const;

  // Room for pre-game boosters on the loaded board, 0 to 3.
  std::int32_t CheckStoryQuestNumOfBoostersAllowed() const;
  // The skulls (and, on story-quest magic boards, the magic cells) hanging from row 0 through
  // a chain of such cells going sideways and down.
  Grid GetSkullsAndMagicConnectedToCeiling(bool magicZibboStoryQuestPuzzle) const;
  void markChildrenAndSiblingSkullsAndMagic(std::int32_t col, std::int32_t row, Grid& skullsAndMagicConnectedToCeiling,
                                            bool magicZibboStoryQuestPuzzle) const;
  // True when the cell must not take a booster.
  bool hasTwoOrMoreSkullMagicOrWallNeighbors(std::int32_t zibboCol, std::int32_t zibboRow, const Grid& placedMagicZibbo,
                                             bool magicZibboStoryQuestPuzzle,
                                             const Grid& skullsAndMagicConnectedToCeiling,
                                             std::int32_t numOfSkullOrMagicNeighborsAllowed) const;
  // The occupied cells of the square ring of eight around a cell, column by column.
  std::vector<ZibboData> getNeighbors(std::int32_t zibboCol, std::int32_t zibboRow) const;
  ZibboTypeEnum addZibboToListIfNotInvalid(std::vector<ZibboData>& list, std::int32_t row, std::int32_t col) const;

  // The static data, shared by every object.
  static const std::vector<std::string>& puzzleNames() { return PuzzleData::builtIn().puzzleNames; }
  static const std::vector<PuzzleBoard>& tutorialPuzzles() { return PuzzleData::builtIn().tutorialPuzzles; }
  static const std::vector<PuzzleBoard>& puzzles() { return PuzzleData::builtIn().puzzles; }
  static const std::vector<PuzzleBoard>& storyQuestPuzzles() { return PuzzleData::builtIn().storyQuestPuzzles; }
  static const std::array<float, PuzzleData::NUM_ENERGIES>& tutorialPuzzleEnergy() {
    return PuzzleData::builtIn().tutorialPuzzleEnergy;
  }
  static const std::array<float, PuzzleData::NUM_ENERGIES>& stroyQuestEnergy() {
    return PuzzleData::builtIn().stroyQuestEnergy;
  }

  // The loaded board, index column + row x 9; row 12 is never written.
  std::array<ZibboTypeEnum, NUM_CELLS> puzzleEntry;
  float puzzleEnergy = 0.0f;
  // 1-based within the list the board came from; the saved game reads and writes it directly.
  std::int32_t puzzleNumber = 0;
  // Type-5 cells replaced so far on the boards whose magic depends on a count (80, 123 and the
  // story-quest boards 168 and 180 share it); never reset while the object lives.
  std::int32_t totalHackCounter = 0;
  bool isTutorialPuzzle = false;

 private:
  static bool isBlocking(ZibboTypeEnum type, bool magicZibboStoryQuestPuzzle);
  ZibboTypeEnum alternatingMagicZibbo();
  ZibboTypeEnum countedMagicZibbo();
};

}  // namespace zibbo
