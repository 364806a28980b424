/*
 * Copies one numbered board out of three shared lists into a flat cell array, then answers
 * questions about it from the mode, puzzleNumber and the cells. Copying a board clears its energy
 * and tutorial flag, so a loader that has values of its own sets them after the copy. Magic,
 * sleeping and replacement rules depend on the number alone, which is why the same number follows
 * different rules in the story quest. The booster check reads the cells instead: it marks what
 * hangs from the top row, then picks places greedily in two passes. Asking for a magic replacement
 * can advance a counter kept in the object, so the order of those calls matters.
 */
#include "puzzles/Puzzle.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/modes/Options.h"
#include "gameplay/modes/StoryQuest.h"

namespace zibbo {

namespace {

using T = ZibboTypeEnum;

// Both ends count, so the FIRST and LAST chapter constants can be passed unchanged.
bool inRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

// Takes the column first, while getPuzzleEntry takes the row first; swapping them would reject
// valid cells such as column 3, row 12.
bool insideBoard(std::int32_t col, std::int32_t row) {
  return inRange(col, 0, Puzzle::NUM_COLS - 1) && inRange(row, 0, Puzzle::NUM_ROWS - 1);
}

// The type replaced by sleeping pieces on story-quest boards 149..167, in board order.
constexpr std::array<T, 19> kGuardedChamberSleepers = {
    T::ZIBBO_TYPE_PRIKK, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_WUMO,    T::ZIBBO_TYPE_PRIKK,   T::ZIBBO_TYPE_SOLVI,
    T::ZIBBO_TYPE_PRIKK, T::ZIBBO_TYPE_SOLVI,   T::ZIBBO_TYPE_PRIKK,   T::ZIBBO_TYPE_KREL,    T::ZIBBO_TYPE_SOLVI,
    T::ZIBBO_TYPE_KREL,  T::ZIBBO_TYPE_SOLVI,   T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_KREL,
    T::ZIBBO_TYPE_WUMO,  T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_KREL};

// The two types that the random draws reject on Story boards 117..119 and story-quest boards
// 79..95. The draw and canAppear methods share this test so that they agree.
bool isPrikkOrKrel(T type) { return type == T::ZIBBO_TYPE_PRIKK || type == T::ZIBBO_TYPE_KREL; }

}  // namespace

// puzzleEntry has no initializer in the class, so without the fill its cells would be
// indeterminate. LoadPuzzle stops at row 11, so it leaves the last row with this value.
Puzzle::Puzzle() { puzzleEntry.fill(T::ZIBBO_TYPE_INVALID); }

// Delegating first means the cells are filled before the difficulty is looked up, which can throw.
Puzzle::Puzzle(GameManagerInterface& gameManagerIn) : Puzzle() {
  puzzleNumber = getStartingPuzzleNumber(gameManagerIn);
}

std::int32_t Puzzle::GetStartingPuzzleNumber(DifficultyEnum diff) {
  const std::int32_t d = toInt(diff);
  if (!inRange(d, toInt(DifficultyEnum::Child), toInt(DifficultyEnum::Evil)))
    throw std::logic_error("Puzzle:getStartingPuzzleNumber");
  // A difficulty value of 0 gives board 1, and a value of 1 gives 18 * 1 + 1 = 19.
  return NUM_PUZZLES_PER_DIFFICULTY_IN_PUZZLE_MODE * d + 1;
}

// The end is exclusive: a difficulty starting at 1 returns 19, which is also where the next one
// starts. The range check of GetStartingPuzzleNumber applies here too.
std::int32_t Puzzle::GetLastPuzzleNumber(DifficultyEnum diff) {
  return GetStartingPuzzleNumber(diff) + NUM_PUZZLES_PER_DIFFICULTY_IN_PUZZLE_MODE;
}

// The difficulty is read from the options on every call, so changing it during a run moves the
// limits that puzzleNumber is compared with.
std::int32_t Puzzle::getStartingPuzzleNumber(GameManagerInterface& gameManager) const {
  return GetStartingPuzzleNumber(gameManager.options().getInGameDifficulty());
}

void Puzzle::resetPuzzleNumber(GameManagerInterface& gameManager) {
  puzzleNumber = getStartingPuzzleNumber(gameManager);
}

// Looks ahead without moving. In a difficulty that starts at 1, board 17 gives true (18 < 19) and
// board 18 gives false.
bool Puzzle::hasNextPuzzle(GameManagerInterface& gameManager) const {
  return puzzleNumber + 1 < getStartingPuzzleNumber(gameManager) + NUM_PUZZLES_PER_DIFFICULTY_IN_PUZZLE_MODE;
}

// Advances even when the run is over: from board 18 in a block starting at 1 it moves to 19 and
// returns false, the value puzzleIsGameOver looks for. It loads no cells, so the board must be
// loaded separately.
bool Puzzle::nextPuzzle(GameManagerInterface& gameManager) {
  puzzleNumber += 1;
  return puzzleNumber < getStartingPuzzleNumber(gameManager) + NUM_PUZZLES_PER_DIFFICULTY_IN_PUZZLE_MODE;
}

// An exact match with the end of the block, so it holds just after the step past the last board
// and no longer after another step.
bool Puzzle::puzzleIsGameOver(GameManagerInterface& gameManager) const {
  return puzzleNumber == getStartingPuzzleNumber(gameManager) + NUM_PUZZLES_PER_DIFFICULTY_IN_PUZZLE_MODE;
}

void Puzzle::loadPuzzle(std::int32_t puzzleNumberIn) {
  const auto& list = puzzles();
  // Testing for values below 1 first keeps a negative number from turning into a huge unsigned
  // index.
  if (puzzleNumberIn < 1 || static_cast<std::size_t>(puzzleNumberIn) > list.size()) {
    log::warning("Puzzle:loadPuzzle: no puzzle board " + std::to_string(puzzleNumberIn) + "; the board stays");
    return;
  }
  puzzleNumber = puzzleNumberIn;
  LoadPuzzle(list[static_cast<std::size_t>(puzzleNumberIn - 1)]);
}

void Puzzle::LoadTutorialPuzzle(std::int32_t puzzleNumberIn) {
  const auto& list = tutorialPuzzles();
  const std::int32_t index = puzzleNumberIn - 1;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    log::warning("Puzzle:LoadTutorialPuzzle: no tutorial board " + std::to_string(puzzleNumberIn) +
                 "; the board stays");
    return;
  }
  LoadPuzzle(list[static_cast<std::size_t>(index)]);
  // Must follow LoadPuzzle, which clears the flag. The energy below also has to come after it, as
  // LoadPuzzle sets that to 0.
  isTutorialPuzzle = true;
  loadTutorialEnergy(index);
}

void Puzzle::LoadStoryQuestPuzzle(std::int32_t puzzleNumberIn) {
  const auto& list = storyQuestPuzzles();
  const std::int32_t index = puzzleNumberIn - 1;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    log::warning("Puzzle:LoadStoryQuestPuzzle: no story-quest board " + std::to_string(puzzleNumberIn) +
                 "; the board stays");
    return;
  }
  puzzleNumber = puzzleNumberIn;
  LoadPuzzle(list[static_cast<std::size_t>(index)]);
  // Runs after the copy, which zeroes the energy. Boards past the end of the table therefore start
  // with 0.
  loadStoryQuestEnergy(index);
}

void Puzzle::LoadPuzzle(const PuzzleBoard& puzzle) {
  isTutorialPuzzle = false;
  // Rows and columns are both capped by what the board really holds, so a short board or row
  // leaves the remaining cells with their earlier contents.
  const std::size_t rows = std::min<std::size_t>(puzzle.size(), PuzzleData::ROWS_PER_BOARD);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::string& text = puzzle[r];
    const std::size_t cols = std::min<std::size_t>(text.size(), NUM_COLS);
    for (std::size_t c = 0; c < cols; ++c) {
      const char ch = text[c];
      // The digit's value is the type's enum value, so reordering the enum would change every
      // board. Row 2, column 3 lands at 3 + 2 * 9 = 21.
      if (ch >= '0' && ch <= '9') puzzleEntry[c + r * NUM_COLS] = static_cast<T>(ch - '0');
    }
  }
  puzzleEnergy = 0.0f;
}

// Takes the 0-based index, not the board number. Outside the table the energy is left alone, so
// the loader's 0 remains.
void Puzzle::loadTutorialEnergy(std::int32_t puzzleIndex) {
  const auto& table = tutorialPuzzleEnergy();
  if (puzzleIndex >= 0 && static_cast<std::size_t>(puzzleIndex) < table.size())
    puzzleEnergy = table[static_cast<std::size_t>(puzzleIndex)];
}

void Puzzle::loadStoryQuestEnergy(std::int32_t puzzleIndex) {
  const auto& table = stroyQuestEnergy();
  if (puzzleIndex >= 0 && static_cast<std::size_t>(puzzleIndex) < table.size())
    puzzleEnergy = table[static_cast<std::size_t>(puzzleIndex)];
}

// Reads by row and column, the reverse of the [column][row] order of Grid; the check comes before
// the index is formed, since a column of 9 would otherwise read the next row.
ZibboTypeEnum Puzzle::getPuzzleEntry(std::int32_t row, std::int32_t col) const {
  if (!insideBoard(col, row)) throw std::logic_error("Puzzle:getPuzzleEntry");
  return puzzleEntry[static_cast<std::size_t>(col + row * NUM_COLS)];
}

float Puzzle::GetEnergy() const { return puzzleEnergy < 0.0f || puzzleEnergy >= 1.0f ? 0.0f : puzzleEnergy; }

// Depends on the StoryQuest singleton and not on the loaded board.
bool Puzzle::IsStoryQuestClassicZibboSet() const { return StoryQuest::Instance().IsClassicZibbos(); }

std::string Puzzle::getPuzzleName(std::int32_t index) const {
  // The upper test comes before the list is consulted, so board 91, asked as index 90, is "Story"
  // whatever the list holds.
  if (index >= static_cast<std::int32_t>(PuzzleData::NUM_PUZZLE_NAMES)) return "Story";
  const auto& names = puzzleNames();
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
  return names[static_cast<std::size_t>(index)];
}

bool Puzzle::isMagicZibboPuzzle(GameManagerInterface& gameManager) const {
  if (gameManager.options().mode == GameModeEnum::StoryQuest) return isMagicZibboStoryQuestPuzzle();
  // Every number listed here needs a case in getReplacementMagicZibbo, which throws for the rest.
  switch (puzzleNumber) {
    case 8:
    case 16:
    case 24:
    case 32:
    case 40:
    case 48:
    case 56:
    case 64:
    case 72:
    case 80:
    case 90:
    case 123:
    case 124:
    case 125:
      return true;
    default:
      return false;
  }
}

bool Puzzle::isMagicZibboStoryQuestPuzzle() const {
  return inRange(puzzleNumber, MAGIC_ZIBBOS_FIRST_PUZZLE, MAGIC_ZIBBOS_LAST_PUZZLE);
}

ZibboTypeEnum Puzzle::alternatingMagicZibbo() {
  // The old count is used, so a fresh object answers rock, joker, rock, joker.
  const std::int32_t c = totalHackCounter++;
  return c % 2 != 0 ? T::ZIBBO_TYPE_JOKER : T::ZIBBO_TYPE_ROCK;
}

// From a count of 0 the answers run wildcard, rock, rock, joker, then rock from there on. The
// place of a cell in the asking order therefore decides its type.
ZibboTypeEnum Puzzle::countedMagicZibbo() {
  const std::int32_t c = totalHackCounter++;
  if (c == 0) return T::ZIBBO_TYPE_WILDCARD;
  if (c == 3) return T::ZIBBO_TYPE_JOKER;
  return T::ZIBBO_TYPE_ROCK;
}

// Not a plain lookup: boards 80 and 123 advance totalHackCounter, so ask exactly once per replaced
// cell and keep the answer.
ZibboTypeEnum Puzzle::getReplacementMagicZibbo(GameManagerInterface& gameManager) {
  if (gameManager.options().mode == GameModeEnum::StoryQuest) return getStoryQuestReplacementMagicZibbo();
  switch (puzzleNumber) {
    case 8:
      return T::ZIBBO_TYPE_WILDCARD;
    case 16:
    case 40:
    case 48:
    case 56:
    case 72:
    case 90:
    case 124:
      return T::ZIBBO_TYPE_ROCK;
    case 24:
    case 32:
    case 64:
    case 125:
      return T::ZIBBO_TYPE_JOKER;
    case 80:
      return alternatingMagicZibbo();
    case 123:
      return countedMagicZibbo();
    default:
      throw std::logic_error("Puzzle:getReplacementMagicZibbo");
  }
}

// Covers each number from 168 to 180, matching isMagicZibboStoryQuestPuzzle; widening that range
// without a case here ends in the throw. Boards 168 and 180 advance the shared counter.
ZibboTypeEnum Puzzle::getStoryQuestReplacementMagicZibbo() {
  switch (puzzleNumber) {
    case 168:
      return countedMagicZibbo();
    case 169:
    case 172:
    case 175:
    case 176:
    case 177:
    case 179:
      return T::ZIBBO_TYPE_ROCK;
    case 170:
    case 173:
    case 174:
    case 178:
      return T::ZIBBO_TYPE_JOKER;
    case 171:
      return T::ZIBBO_TYPE_WILDCARD;
    case 180:
      return alternatingMagicZibbo();
    default:
      throw std::logic_error("Puzzle:getReplacementMagicZibbo");
  }
}

bool Puzzle::isSpecialStoryPuzzle() const { return inRange(puzzleNumber, 117, 122); }

// Board 122 is served by the default, and so is any number outside 117..122, so
// isSpecialStoryPuzzle has to be asked first.
ZibboTypeEnum Puzzle::getStoryZibboToReplace() const {
  switch (puzzleNumber) {
    case 117:
    case 118:
    case 119:
      return T::ZIBBO_TYPE_KREL;
    case 120:
      return T::ZIBBO_TYPE_PRIKK;
    case 121:
      return T::ZIBBO_TYPE_ORWENNA;
    default:
      return T::ZIBBO_TYPE_WUMO;
  }
}

ZibboTypeEnum Puzzle::getReplacementStoryZibbo(SeededRand& seededRand) const {
  T type = GameManagerInterface::getRandomZibboType(seededRand, nullptr);
  // Rejected types are drawn again instead of mapped to another, so the number of draws from
  // seededRand varies on boards 117..119. The loop ends only because other types can come up.
  while (inRange(puzzleNumber, 117, 119) && isPrikkOrKrel(type))
    type = GameManagerInterface::getRandomZibboType(seededRand, nullptr);
  return type;
}

// Mirrors the redraw condition of getReplacementStoryZibbo; change both together, or a type could
// be drawn that this method rules out.
bool Puzzle::canAppearInPuzzle(ZibboTypeEnum type) const {
  return !(inRange(puzzleNumber, 117, 119) && isPrikkOrKrel(type));
}

// The guarded chamber starts at 96 but its first 53 boards have no sleepers, so its sleeping part
// begins at 96 + 53 = 149.
bool Puzzle::isReplaceSpecificZibboWithRandSleepingZibboStoryQuestPuzzle() const {
  return inRange(puzzleNumber, DULLBONES_SLEEPING_CHAMBER_FIRST_PUZZLE, DULLBONES_SLEEPING_CHAMBER_LAST_PUZZLE) ||
         inRange(puzzleNumber,
                 DULLBONES_GUARDED_SLEEPING_CHAMBER_FIRST_PUZZLE +
                     NUM_OF_NON_SLEEPING_PUZZLES_IN_DULLBONES_GUARDED_SLEEPING_CHAMBER,
                 DULLBONES_GUARDED_SLEEPING_CHAMBER_LAST_PUZZLE);
}

ZibboTypeEnum Puzzle::getStoryQuestZibboToReplace() const {
  if (inRange(puzzleNumber, DULLBONES_SLEEPING_CHAMBER_FIRST_PUZZLE, DULLBONES_SLEEPING_CHAMBER_LAST_PUZZLE))
    return T::ZIBBO_TYPE_KREL;
  const std::int32_t firstSleeping = DULLBONES_GUARDED_SLEEPING_CHAMBER_FIRST_PUZZLE +
                                     NUM_OF_NON_SLEEPING_PUZZLES_IN_DULLBONES_GUARDED_SLEEPING_CHAMBER;
  // The table has one entry per board of this range: 149 reads entry 0 and 167 reads entry 18.
  // Moving either end of the range requires resizing the table.
  if (inRange(puzzleNumber, firstSleeping, DULLBONES_GUARDED_SLEEPING_CHAMBER_LAST_PUZZLE))
    return kGuardedChamberSleepers[static_cast<std::size_t>(puzzleNumber - firstSleeping)];
  // Also the answer for boards without sleepers, so it doesn't tell whether a replacement is due.
  return T::ZIBBO_TYPE_WUMO;
}

ZibboTypeEnum Puzzle::getReplacementStoryQuestZibbo(SeededRand& seededRand) const {
  T type = GameManagerInterface::getRandomZibboType(seededRand, nullptr);
  // The same redraw as on the Story boards, but tied to 79..95; the guarded chamber accepts
  // whatever type is drawn first.
  while (inRange(puzzleNumber, DULLBONES_SLEEPING_CHAMBER_FIRST_PUZZLE, DULLBONES_SLEEPING_CHAMBER_LAST_PUZZLE) &&
         isPrikkOrKrel(type))
    type = GameManagerInterface::getRandomZibboType(seededRand, nullptr);
  return type;
}

bool Puzzle::canAppearInStoryQuestPuzzle(ZibboTypeEnum type) const {
  return !(inRange(puzzleNumber, DULLBONES_SLEEPING_CHAMBER_FIRST_PUZZLE, DULLBONES_SLEEPING_CHAMBER_LAST_PUZZLE) &&
           isPrikkOrKrel(type));
}

// Decides what counts as an obstacle for boosters. Wumo cells count only on story-quest magic
// boards, where they stand for the magic cells still to be replaced.
bool Puzzle::isBlocking(ZibboTypeEnum type, bool magicZibboStoryQuestPuzzle) {
  switch (type) {
    case T::ZIBBO_TYPE_DULLBONE:
    case T::ZIBBO_TYPE_ROCK:
    case T::ZIBBO_TYPE_WILDCARD:
    case T::ZIBBO_TYPE_JOKER:
      return true;
    case T::ZIBBO_TYPE_WUMO:
      return magicZibboStoryQuestPuzzle;
    default:
      return false;
  }
}

// A greedy count, not a search for the best arrangement: cells are tried in row order and a chosen
// one stays chosen. The board itself is left unchanged.
std::int32_t Puzzle::CheckStoryQuestNumOfBoostersAllowed() const {
  const bool magic = isMagicZibboStoryQuestPuzzle();
  // Computing this once is enough, because chosen cells are never obstacles and so can't extend a
  // hanging chain.
  const Grid ceiling = GetSkullsAndMagicConnectedToCeiling(magic);
  Grid chosen{};
  std::int32_t count = 0;
  // The first pass takes cells with no obstacle or chosen cell around them. The second accepts one
  // such neighbor, and runs only when fewer than three places were found.
  for (std::int32_t tolerance = 0; tolerance <= 1; ++tolerance) {
    // The top and bottom rows are left out as places for boosters, though their cells still count
    // as neighbors.
    for (std::int32_t row = 1; row < NUM_ROWS - 1; ++row) {
      for (std::int32_t col = 0; col < NUM_COLS; ++col) {
        const T type = getPuzzleEntry(row, col);
        if (type == T::ZIBBO_TYPE_INVALID || isBlocking(type, magic) || chosen[col][row]) continue;
        if (hasTwoOrMoreSkullMagicOrWallNeighbors(col, row, chosen, magic, ceiling, tolerance)) continue;
        chosen[col][row] = true;
        if (++count == 3) return count;
      }
    }
  }
  return count;
}

// Starts one search from each unmarked obstacle in row 0. An obstacle elsewhere that no chain
// reaches stays unmarked and may be tolerated as a neighbor.
Puzzle::Grid Puzzle::GetSkullsAndMagicConnectedToCeiling(bool magicZibboStoryQuestPuzzle) const {
  Grid marks{};
  for (std::int32_t col = 0; col < NUM_COLS; ++col) {
    if (marks[col][0] || !isBlocking(getPuzzleEntry(0, col), magicZibboStoryQuestPuzzle)) continue;
    marks[col][0] = true;
    markChildrenAndSiblingSkullsAndMagic(col, 0, marks, magicZibboStoryQuestPuzzle);
  }
  return marks;
}

// Expects the caller to have marked the given cell. It goes sideways and to the three cells below,
// never up, so an obstacle reachable only by climbing isn't marked.
void Puzzle::markChildrenAndSiblingSkullsAndMagic(std::int32_t col, std::int32_t row,
                                                  Grid& skullsAndMagicConnectedToCeiling,
                                                  bool magicZibboStoryQuestPuzzle) const {
  const auto visit = [&](std::int32_t c, std::int32_t r) {
    if (!insideBoard(c, r) || skullsAndMagicConnectedToCeiling[c][r]) return;
    if (!isBlocking(getPuzzleEntry(r, c), magicZibboStoryQuestPuzzle)) return;
    // Marked before recursing; otherwise two obstacles side by side would visit each other
    // forever. It also limits the recursion to one visit per cell.
    skullsAndMagicConnectedToCeiling[c][r] = true;
    markChildrenAndSiblingSkullsAndMagic(c, r, skullsAndMagicConnectedToCeiling, magicZibboStoryQuestPuzzle);
  };
  visit(col - 1, row);
  visit(col + 1, row);
  if (row + 1 <= NUM_ROWS - 1) {
    visit(col - 1, row + 1);
    visit(col, row + 1);
    visit(col + 1, row + 1);
  }
}

bool Puzzle::hasTwoOrMoreSkullMagicOrWallNeighbors(std::int32_t zibboCol, std::int32_t zibboRow,
                                                   const Grid& placedMagicZibbo, bool magicZibboStoryQuestPuzzle,
                                                   const Grid& skullsAndMagicConnectedToCeiling,
                                                   std::int32_t numOfSkullOrMagicNeighborsAllowed) const {
  // A side column or the top row counts as one wall, and a top corner as two. The bottom row isn't
  // a wall.
  std::int32_t walls = (zibboRow == 0 ? 1 : 0) + (zibboCol == 0 || zibboCol == NUM_COLS - 1 ? 1 : 0);
  if (walls >= 2) return true;
  std::int32_t tolerated = 0;
  for (const ZibboData& n : getNeighbors(zibboCol, zibboRow)) {
    const bool counted = placedMagicZibbo[n.col][n.row] || isBlocking(n.type, magicZibboStoryQuestPuzzle);
    if (!counted) continue;
    // An obstacle tied to the ceiling rules the cell out at once, whatever the tolerance.
    if (skullsAndMagicConnectedToCeiling[n.col][n.row]) return true;
    if (tolerated >= numOfSkullOrMagicNeighborsAllowed) return true;
    ++tolerated;
    // One loose obstacle is accepted only away from walls: with tolerance 1, a cell in column 4
    // passes but one in column 0 fails. The accepted obstacle then counts as a wall, so a second
    // one always fails and a tolerance above 1 allows no more than 1 does.
    if (walls != 0) return true;
    walls = 1;
  }
  return false;
}

// Cells beyond the edge are skipped before getPuzzleEntry could throw, so a corner yields at most
// three entries.
std::vector<ZibboData> Puzzle::getNeighbors(std::int32_t zibboCol, std::int32_t zibboRow) const {
  std::vector<ZibboData> list;
  for (std::int32_t dc = -1; dc <= 1; ++dc)
    for (std::int32_t dr = -1; dr <= 1; ++dr) {
      if (dc == 0 && dr == 0) continue;
      const std::int32_t col = zibboCol + dc;
      const std::int32_t row = zibboRow + dr;
      if (insideBoard(col, row)) addZibboToListIfNotInvalid(list, row, col);
    }
  return list;
}

// Returns the type even when nothing is added, so an invalid result tells the caller that the cell
// was empty.
ZibboTypeEnum Puzzle::addZibboToListIfNotInvalid(std::vector<ZibboData>& list, std::int32_t row,
                                                 std::int32_t col) const {
  const T type = getPuzzleEntry(row, col);
  if (type != T::ZIBBO_TYPE_INVALID) {
    ZibboData data;
    data.row = row;
    data.col = col;
    data.type = type;
    list.push_back(data);
  }
  return type;
}

}  // namespace zibbo
