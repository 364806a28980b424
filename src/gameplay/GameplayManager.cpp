#include "gameplay/GameplayManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

#include "core/TextFormat.h"
#include "gameplay/GameManagerInterface.h"
#include "gameplay/GameSetup.h"
#include "gameplay/GameStats.h"
#include "gameplay/Gun.h"
#include "gameplay/HUD.h"
#include "gameplay/Options.h"
#include "gameplay/Story.h"
#include "gameplay/StoryQuest.h"
#include "gameplay/StyleBonus.h"
#include "gameplay/Tutorial.h"
#include "gameplay/Vise.h"
#include "gameplay/Zibbo.h"
#include "gameplay/ZibboBoard.h"
#include "online/AnalyticsComponent.h"
#include "puzzles/Puzzle.h"

namespace zibbo {

namespace {

constexpr int kWidth = GameConstants::BOARD_WIDTH;
constexpr int kHeight = GameConstants::BOARD_HEIGHT;
constexpr int kCells = GameConstants::BOARD_CELL_MAX;
constexpr int kBuckets = toInt(ZibboTypeEnum::ZIBBO_TYPE_MAX);

// A set of groups, by index (there are fewer groups than cells).
struct CellSet {
  std::uint64_t lo = 0, hi = 0;
  void add(int cell) { (cell < 64 ? lo : hi) |= std::uint64_t{1} << (cell % 64); }
  void merge(const CellSet& o) {
    lo |= o.lo;
    hi |= o.hi;
  }
  void remove(int cell) { (cell < 64 ? lo : hi) &= ~(std::uint64_t{1} << (cell % 64)); }
  // The smallest member not below `from`, or -1.
  int firstFrom(int from) const {
    if (from < 64) {
      const std::uint64_t l = lo & (~std::uint64_t{0} << from);
      if (l) return std::countr_zero(l);
      from = 64;
    }
    if (from >= 128) return -1;
    const std::uint64_t h = hi & (~std::uint64_t{0} << (from - 64));
    return h ? 64 + std::countr_zero(h) : -1;
  }
};

// The cells next to each cell, by the six-neighbour rule of the offset rows; kCells stands for
// a neighbour outside the board.
struct NeighbourTable {
  std::array<std::array<std::int16_t, 6>, kCells> cells{};
  NeighbourTable() {
    for (int row = 0; row < kHeight; ++row)
      for (int col = 0; col < kWidth; ++col) {
        const int shifted = col + (row % 2 != 0 ? 1 : 0);
        const int rows[6] = {row - 1, row - 1, row, row, row + 1, row + 1};
        const int cols[6] = {shifted - 1, shifted, col - 1, col + 1, shifted - 1, shifted};
        const int cell = col + row * kWidth;
        for (int k = 0; k < 6; ++k) {
          const bool inside = rows[k] >= 0 && rows[k] < kHeight && cols[k] >= 0 && cols[k] < kWidth;
          cells[static_cast<std::size_t>(cell)][static_cast<std::size_t>(k)] =
              static_cast<std::int16_t>(inside ? cols[k] + rows[k] * kWidth : kCells);
        }
      }
  }
};

const NeighbourTable& neighbours() {
  static const NeighbourTable table;
  return table;
}

}  // namespace

// Members of a group are kept as a list through their cells, so that a merge is a splice.
struct GameplayManager::GroupScratch {
  struct Group {
    int head, tail;
    CellSet touching;  // groups of its kind that it touches
  };
  std::array<Zibbo*, kCells> piece{};
  // Type and set of a groupable piece, -1 otherwise; the group a cell's piece joined, -1 none.
  // One more entry each for the outside of the board.
  std::array<int, kCells + 1> kind{};
  std::array<int, kCells + 1> groupOfCell{};
  std::array<int, kCells> bucket{};  // type - 1 of a groupable piece
  std::array<int, kCells> next{};
  std::array<int, kCells> byType{};  // groupable cells, type by type, each in board order
  std::array<Group, kCells> groups{};
};

GameplayManager::GameplayManager(GameManagerInterface* gameManagerIn, std::int32_t playfieldIndexIn, Rect /*playfield*/,
                                 StyleBonus* styleBonusIn)
    : playfieldIndex(playfieldIndexIn),
      styleBonus(styleBonusIn),
      gameManager(gameManagerIn),
      scratch_(std::make_unique<GroupScratch>()) {
  zibboBoard = std::make_unique<ZibboBoard>(gameManager, this);
  vise = std::make_unique<Vise>(gameManager, this);
  gun = std::make_unique<Gun>(gameManager, this);
  hud = std::make_unique<HUD>(gameManager, this);
  zibboBoard->boardActive = false;
}

// Pieces that outlive the round (until the play screen removes them) no longer reach it.
GameplayManager::~GameplayManager() {
  auto detach = [this](Zibbo* z) {
    if (z && z->gameplayManager == this) {
      z->gameplayManager = nullptr;
      z->zibboBoard = nullptr;
    }
  };
  for (const auto& cell : zibboBoard->zibboArray) detach(cell.get());
  for (const auto& slot : zibboBoard->spreadingZibbos) detach(slot.get());
  for (const auto& exploding : zibboBoard->explodingZibboGroup) detach(exploding.get());
  detach(zibboBoard->zibboBeingFired.get());
  detach(gun->zibboNextToFire.get());
  detach(gun->zibboOnDeck.get());
}

void GameplayManager::init(std::uint32_t seed, bool setSeed) {
  wasMouseClicked = wasFireClicked = isTouchInProgress = false;
  prevdx = 0;
  touchStartTime = DateTime::minValue();
  gameOver = false;
  gunEnabled = true;
  if (setSeed) {
    boardRand.setSeed(seed);
    zibboRand.setSeed(seed);
    lobRand.setSeed(seed);
    moodRand.setSeed(seed);
  }
  zibboBoard->boardActive = true;

  const GameModeEnum mode = gameManager->options().mode;
  Puzzle* puzzle = gameManager->puzzle();
  if (mode == GameModeEnum::Puzzle && puzzle) puzzle->loadPuzzle(puzzle->puzzleNumber);
  if (gameManager->continuingFromSavedGame()) {
    zibboBoard->updateFromString(savedBoard, savedBoardZibboMood, savedBoardZibboSet, savedBoardStarterZibbo);
  } else {
    switch (mode) {
      case GameModeEnum::Classic:
      case GameModeEnum::TimeAttack:
        initializeRandomGameBoard(false, nullptr);
        break;
      case GameModeEnum::Puzzle:
        if (puzzle) initializeGameBoardWithPuzzle(*puzzle);
        break;
      case GameModeEnum::Story:
        initUnsavedStoryBoard();
        break;
      case GameModeEnum::Tutorial:
        initUnsavedTutorialBoard();
        break;
      case GameModeEnum::StoryQuest:
        initUnsavedStoryQuestBoard();
        break;
      default:
        break;
    }
  }
  AnalyticsComponent::TrackScreen(getAnalyticsScreenName());
  gun->init();
  vise->draw();
}

std::string GameplayManager::getAnalyticsScreenName() const {
  if (GameSetup::isGameOfTheday) {
    const std::int64_t round = static_cast<std::int64_t>(gameManager->gameStats().gamesWonInARow) + 1;
    return TextFormat::formatOr("game/gotd_logged{0}/{1}",
                                {gameManager->IsSocialLoggedIn() ? "in" : "out", TextFormat::integer(round)}, "");
  }
  const Options& options = gameManager->options();
  const std::string mode(enumName(options.mode));
  auto playing = [&](std::string last) {
    return TextFormat::formatOr("game/playing/{0}/{1}/set_{2}/{3}",
                                {mode, std::string(enumName(options.inGameDifficulty)),
                                 std::string(enumName(options.zibboSet)), std::move(last)},
                                "");
  };
  auto phaseStep = [&](const Story* script) {
    const std::int32_t phase = script ? script->phase : 0, step = script ? script->step : 0;
    return TextFormat::formatOr("game/playing/{0}/phase_{1}/step_{2}",
                                {mode, TextFormat::integer(phase), TextFormat::integer(step)}, "");
  };
  switch (options.mode) {
    case GameModeEnum::Classic:
    case GameModeEnum::TimeAttack:
      return playing("");
    case GameModeEnum::Puzzle: {
      const Puzzle* puzzle = gameManager->puzzle();
      return playing(TextFormat::integer(puzzle ? puzzle->puzzleNumber : 0));
    }
    case GameModeEnum::Story:
      return phaseStep(gameManager->story());
    case GameModeEnum::Tutorial:
      return phaseStep(gameManager->tutorial());
    case GameModeEnum::StoryQuest:
      return TextFormat::formatOr("game/playing/{0}/level_{1}",
                                  {mode, TextFormat::integer(StoryQuest::Instance().level())}, "");
    default:
      return {};
  }
}

void GameplayManager::draw() {
  vise->draw();
  zibboBoard->draw();
  gun->draw();
  if (styleBonus) styleBonus->draw();
}

void GameplayManager::buildBoardZibboGroupLists() {
  GroupScratch& s = *scratch_;
  const NeighbourTable& table = neighbours();

  // Buckets by type, each in board order (a counting sort of the groupable cells).
  std::array<int, kBuckets + 1> start{};
  for (int cell = 0; cell < kCells; ++cell) {
    Zibbo* z = zibboBoard->zibboArray[static_cast<std::size_t>(cell)].get();
    s.piece[static_cast<std::size_t>(cell)] = z;
    s.kind[static_cast<std::size_t>(cell)] = -1;
    s.groupOfCell[static_cast<std::size_t>(cell)] = -1;
    if (!z) continue;
    z->group = -1;
    const int bucket = toInt(z->type) - 1;
    if (z->getSleeping() || bucket < 0 || bucket >= kBuckets) continue;
    // A piece of an unknown set groups with nothing.
    const int set = toInt(z->zibboSet);
    s.kind[static_cast<std::size_t>(cell)] = set == 0 || set == 1 ? bucket * 2 + set : kBuckets * 2 + cell;
    s.bucket[static_cast<std::size_t>(cell)] = bucket;
    ++start[static_cast<std::size_t>(bucket + 1)];
  }
  for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  std::array<int, kBuckets> fill{};
  for (int cell = 0; cell < kCells; ++cell)
    if (s.kind[static_cast<std::size_t>(cell)] >= 0) {
      const auto bucket = static_cast<std::size_t>(s.bucket[static_cast<std::size_t>(cell)]);
      s.byType[static_cast<std::size_t>(start[bucket] + fill[bucket]++)] = cell;
    }
  const int groupable = start[kBuckets];
  s.kind[kCells] = -2;
  s.groupOfCell[kCells] = -1;

  // Each piece joins the earliest group holding a neighbour of its type and set. Groups are only
  // appended here, so the earliest is the lowest index. Pieces sit in the cells their row and
  // column name, so touching cells are touching pieces. Every other group of its kind that the
  // piece touches is noted for the merge pass.
  int groupCount = 0;
  for (int i = 0; i < groupable; ++i) {
    const int cell = s.byType[static_cast<std::size_t>(i)];
    const int k = s.kind[static_cast<std::size_t>(cell)];
    const auto& around = table.cells[static_cast<std::size_t>(cell)];
    // Without branches: "no group" is the largest unsigned value.
    unsigned earliest = UINT_MAX;
    for (const std::int16_t n : around) {
      const auto g = static_cast<unsigned>(s.groupOfCell[static_cast<std::size_t>(n)]);
      earliest = std::min(earliest, s.kind[static_cast<std::size_t>(n)] == k ? g : UINT_MAX);
    }
    s.next[static_cast<std::size_t>(cell)] = -1;
    int joined;
    if (earliest == UINT_MAX) {
      joined = groupCount++;
      s.groups[static_cast<std::size_t>(joined)] = {cell, cell, {}};
    } else {
      joined = static_cast<int>(earliest);
      GroupScratch::Group& g = s.groups[static_cast<std::size_t>(joined)];
      s.next[static_cast<std::size_t>(g.tail)] = cell;
      g.tail = cell;
      for (const std::int16_t n : around) {
        const int other = s.groupOfCell[static_cast<std::size_t>(n)];
        if (other < 0 || other == joined || s.kind[static_cast<std::size_t>(n)] != k) continue;
        g.touching.add(other);
        s.groups[static_cast<std::size_t>(other)].touching.add(joined);
      }
    }
    s.groupOfCell[static_cast<std::size_t>(cell)] = joined;
  }

  // Merge pass: taking groups in list order as the base, each takes in every later group of
  // its kind that it touches by then; the scan goes on from where the taken group stood and
  // never back to groups before it. Groups not yet taken keep their creation index, so "later
  // in the list" is "higher index".
  CellSet alive;
  for (int g = 0; g < groupCount; ++g) alive.add(g);
  for (int base = 0; base < groupCount; ++base) {
    GroupScratch::Group& b = s.groups[static_cast<std::size_t>(base)];
    if (!((base < 64 ? alive.lo >> base : alive.hi >> (base - 64)) & 1)) continue;
    int from = base + 1;
    for (;;) {
      CellSet candidates = b.touching;
      candidates.lo &= alive.lo;
      candidates.hi &= alive.hi;
      const int taken = candidates.firstFrom(from);
      if (taken < 0) break;
      GroupScratch::Group& other = s.groups[static_cast<std::size_t>(taken)];
      s.next[static_cast<std::size_t>(b.tail)] = other.head;
      b.tail = other.tail;
      b.touching.merge(other.touching);
      alive.remove(taken);
      from = taken + 1;
    }
  }

  std::size_t count = 0;
  for (int g = alive.firstFrom(0); g >= 0; g = alive.firstFrom(g + 1)) ++count;
  zibboGroupManager.resize(count);
  std::size_t k = 0;
  for (int g = alive.firstFrom(0); g >= 0; g = alive.firstFrom(g + 1), ++k) {
    ZibboGroup& out = zibboGroupManager[k];
    out.clear();
    for (int cell = s.groups[static_cast<std::size_t>(g)].head; cell >= 0;
         cell = s.next[static_cast<std::size_t>(cell)]) {
      Zibbo* z = s.piece[static_cast<std::size_t>(cell)];
      out.emplace_back(z);
      z->group = static_cast<std::int32_t>(k);
    }
  }
}

bool GameplayManager::isNeighboringGroup(const ZibboGroup& group1, const ZibboGroup& group2, bool withWildCards) const {
  if (&group1 == &group2 || group1.empty() || group2.empty()) return false;
  const Zibbo* first1 = group1.front().get();
  const Zibbo* first2 = group2.front().get();
  if (!first1 || !first2) return false;
  if (first1->type != first2->type || first1->zibboSet != first2->zibboSet) {
    const bool wild =
        first1->type == ZibboTypeEnum::ZIBBO_TYPE_WILDCARD || first2->type == ZibboTypeEnum::ZIBBO_TYPE_WILDCARD;
    if (!(withWildCards && wild)) return false;
  }
  for (const Ref<Zibbo>& a : group1) {
    const Zibbo* za = a.get();
    if (!za) continue;
    for (const Ref<Zibbo>& b : group2)
      if (const Zibbo* zb = b.get(); zb && za->isNeighbor(*zb)) return true;
  }
  return false;
}

std::int32_t GameplayManager::recalculateBoardLists() {
  buildBoardZibboGroupLists();
  return zibboBoard->updateConnections();
}

// The starting boards are built with their own rules, which fill these in.
void GameplayManager::initializeRandomGameBoard(bool /*mixed*/, const std::vector<ZibboTypeEnum>* /*validTypes*/) {}
void GameplayManager::initializeGameBoardWithPuzzle(Puzzle& /*puzzle*/) {}
void GameplayManager::initUnsavedStoryBoard() {}
void GameplayManager::initUnsavedTutorialBoard() {}
void GameplayManager::initUnsavedStoryQuestBoard() {}

}  // namespace zibbo
