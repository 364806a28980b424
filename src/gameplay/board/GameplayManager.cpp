/*
 * Runs one playfield: it fills the starting board, turns pointer input into aiming and firing,
 * steps the rules each frame and sorts the board's pieces into groups. The constructor makes the
 * board, ceiling, launcher and display, and init() then seeds the random streams and fills the
 * board from saved strings, a puzzle or random draws. After that UpdateGameplay handles input and
 * passes on to stepRules, which settle() also drives without input. Whenever pieces change,
 * recalculateBoardLists must run, because the groups and connections are derived from the cells
 * and not kept up to date by themselves.
 */
#include "gameplay/board/GameplayManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/HUD.h"
#include "gameplay/board/StyleBonus.h"
#include "gameplay/board/Vise.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/modes/Options.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/modes/Tutorial.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"
#include "puzzles/Puzzle.h"

namespace zibbo {

namespace {

constexpr int kWidth = GameConstants::BOARD_WIDTH;
constexpr int kHeight = GameConstants::BOARD_HEIGHT;
constexpr int kCells = GameConstants::BOARD_CELL_MAX;
constexpr int kBuckets = toInt(ZibboTypeEnum::ZIBBO_TYPE_MAX);

// A set of groups, by index (there are fewer groups than cells).
struct CellSet {
  // Two words hold indices 0 to 127, enough for the 9 x 13 = 117 cells. Index 70, for example, is
  // bit 6 of hi.
  std::uint64_t lo = 0, hi = 0;
  void add(int cell) { (cell < 64 ? lo : hi) |= std::uint64_t{1} << (cell % 64); }
  void merge(const CellSet& o) {
    lo |= o.lo;
    hi |= o.hi;
  }
  void remove(int cell) { (cell < 64 ? lo : hi) &= ~(std::uint64_t{1} << (cell % 64)); }
  // The smallest member not below `from`, or -1.
  int firstFrom(int from) const {
    // The words are searched separately because shifting a 64-bit value by 64 or more is
    // undefined. When nothing is left in lo, the search goes on from index 64, which makes the
    // second shift zero.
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
        // Odd rows sit half a piece to the right, so their neighbours above and below are one
        // column further on. Column 4 of an even row touches columns 3 and 4 there; column 4 of an
        // odd row touches 4 and 5.
        const int shifted = col + (row % 2 != 0 ? 1 : 0);
        const int rows[6] = {row - 1, row - 1, row, row, row + 1, row + 1};
        const int cols[6] = {shifted - 1, shifted, col - 1, col + 1, shifted - 1, shifted};
        const int cell = col + row * kWidth;
        for (int k = 0; k < 6; ++k) {
          const bool inside = rows[k] >= 0 && rows[k] < kHeight && cols[k] >= 0 && cols[k] < kWidth;
          // The outside index is a real entry in the kind and groupOfCell arrays, which are one
          // longer than the board, so the grouping loops can look up all six neighbours without a
          // bounds test.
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
  // Both are cell indices. The list runs from head through next until -1, and tail lets a piece or
  // a whole group be appended without walking it.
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
  // The board has to come first, since the ceiling and the launcher copy its raw pointer in their
  // constructors.
  zibboBoard = std::make_unique<ZibboBoard>(gameManager, this);
  vise = std::make_unique<Vise>(gameManager, this);
  gun = std::make_unique<Gun>(gameManager, this);
  hud = std::make_unique<HUD>(gameManager, this);
  // The board stays inactive until init() has set up the round.
  zibboBoard->boardActive = false;
}

// Pieces that outlive the round (until the play screen removes them) no longer reach it.
GameplayManager::~GameplayManager() {
  // A piece is let go only if it still points at this playfield, so one that has been handed to
  // another playfield keeps its links. Empty cells and slots arrive as null and are skipped.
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
  // The four streams start from the same seed but advance separately, so an extra draw for a mood
  // does not shift the types or the board chances. Without setSeed they carry on from where they
  // stood.
  if (setSeed) {
    boardRand.setSeed(seed);
    zibboRand.setSeed(seed);
    lobRand.setSeed(seed);
    moodRand.setSeed(seed);
  }
  zibboBoard->boardActive = true;

  const GameModeEnum mode = gameManager->options().mode;
  Puzzle* puzzle = gameManager->puzzle();
  // Done before the saved-game branch, so a continued puzzle game has its puzzle loaded too,
  // although its pieces come from the saved strings.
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
    // Widened before the addition, so the count cannot overflow at its largest value.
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
    // A missing script is reported as phase 0, step 0.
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

// Frame step ----------------------------------------------------------------------------------

namespace {

// The press's start is measured on the wall clock; without one, on the world's real time.
DateTime wallClockNow(const World& world) {
  if (const Clock* clock = Services::find<Clock>()) return clock->utcNow();
  return DateTime::minValue() + TimeSpan::fromSeconds(world.time().realtime);
}

// The camera that draws the playfield's pieces: the last one named "Camera Game Elements",
// else the main camera.
Camera* gameElementsCamera(const World& world) {
  Camera* found = nullptr;
  for (Camera* camera : Camera::allCameras(world))
    if (camera->gameObject().name() == "Camera Game Elements") found = camera;
  return found ? found : Camera::main(world);
}

std::optional<Vec3> pointerInWorld(const World& world, const Camera* camera) {
  if (!camera) return std::nullopt;
  const Vec2 p = world.input().pointerPosition;
  return camera->ScreenToWorldPoint({p.x, p.y, 0});
}

}  // namespace

// Reads the pointer for playfield 0 and then steps the rules; other playfields, or a call without
// a world, go straight to the rules. With tap and drag, a drag turns the launcher and a short tap
// fires. With the other scheme the launcher points at the pointer while it is held and fires on
// release. The result is true once the game is over.
bool GameplayManager::UpdateGameplay() {
  World* world = World::current();
  const float dt = world ? world->time().deltaTime : 0.0f;

  if (playfieldIndex == 0 && world) {
    const bool aimLine = PlayerData::IsAimerOn(gameManager->LaserAimEnabled());
    if (gameManager->controls() == Controls::TAP_AND_DRAG) {
      if (aimLine) gun->DrawSpotlight();
      if (gunEnabled) {
        if (gameManager->mouseClick()) {
          if (const auto point = pointerInWorld(*world, gameElementsCamera(*world))) {
            // The first frame of a press takes its own point as the previous one, so dx is 0 and
            // the launcher does not jump to where the finger came down.
            if (!isTouchInProgress) {
              isTouchInProgress = true;
              touchStartTime = wallClockNow(*world);
              prevWorldClickPos = {point->x, point->y};
            }
            float dx = point->x - prevWorldClickPos.x;
            // prevdx stays 0 until the pointer first moves, and that first movement counts for a
            // quarter to soften the start of a drag. A first dx of 0.4 turns the launcher as 0.1
            // would; later ones count in full for as long as the press lasts.
            if (prevdx == 0) {
              prevdx = dx;
              dx *= 0.25f;
            }
            prevWorldClickPos = {point->x, point->y};
            wasMouseClicked = wasFireClicked = true;
            // The drag changes the angle relative to where it was, so the finger may rest anywhere
            // on the screen. The clamp keeps each frame's result within the launcher's limits.
            gun->gunAngleRad = std::clamp(gun->gunAngleRad - dx * GUN_ANGLE_STEP, gunAngleMin, gunAngleMax);
          }
        } else if (wasMouseClicked) {
          // The press ends here whether or not it fires, so the next one starts with a fresh
          // point, time and softened first movement.
          isTouchInProgress = wasMouseClicked = false;
          prevWorldClickPos.x = 0;
          prevdx = 0;
          // A press that lasts as long as the threshold only aims. A shorter one fires if the
          // gesture recorder also calls it a tap, and wasFireClicked is cleared so that the same
          // press cannot fire twice.
          if ((wallClockNow(*world) - touchStartTime).totalSeconds() < TAP_THRESHOLD) {
            if (gameManager->isTapIdentifiedByTouchGestureRecorder() && wasFireClicked) {
              gun->fireZibbo();
              wasFireClicked = false;
              if (GameObject* hint = gameManager->tapToFire()) hint->SetActive(false);
              PlayerData::setFirstTimeTapToFireShown(true);
            } else if (!gameManager->isTapIdentifiedByTouchGestureRecorder()) {
              wasFireClicked = false;
            }
          }
        }
      }
    } else if (gunEnabled) {
      if (gameManager->mouseClick()) {
        if (aimLine) gun->DrawSpotlight();
        if (const auto point = pointerInWorld(*world, Camera::main(*world))) {
          const float x0 = Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION, y0 = Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION;
          // A pointer below the launcher is treated as level with it. Left and below would
          // otherwise give a negative angle and clamp to the minimum; raised to y0 it gives pi and
          // clamps to the maximum, so the launcher stays on the pointer's side.
          gun->gunAngleRad =
              std::clamp(std::atan2(std::max(point->y, y0) - y0, point->x - x0), gunAngleMin, gunAngleMax);
        }
        wasMouseClicked = true;
      } else if (wasMouseClicked) {
        // This scheme fires on any release, however long the press was. The aim line is drawn just
        // while the pointer is held, so it is taken away here.
        gun->fireZibbo();
        wasMouseClicked = false;
        if (aimLine) gun->resetSpotLightLine();
      }
    }
  }

  return stepRules(dt);
}

// Advances the rules by one step without input, shared by normal play and settle(). Once gameOver
// is set the board is no longer updated and the flag stays set, but the launcher, ceiling, style
// bonus and display go on, so their movement can finish.
bool GameplayManager::stepRules(float deltaTime) {
  if (!gameOver) gameOver = zibboBoard->UpdateBoard(deltaTime);
  vise->UpdateVise();
  gun->UpdateGun(deltaTime);
  // Tested after UpdateBoard, which may itself have changed which pieces are on their way.
  if (zibboBoard->zibboBeingSent) zibboBoard->updateZibboBeingSent(deltaTime);
  if (zibboBoard->zibboBeingLobbed) zibboBoard->updateZibboBeingLobbed(deltaTime);
  if (styleBonus) styleBonus->UpdateStyle(deltaTime);
  hud->UpdateHUD(deltaTime);
  return gameOver;
}

bool GameplayManager::settle(float deltaTime) {
  // Written as a negated comparison so that NaN is replaced too, along with zero and negative
  // steps. The frame limit divides by this value; at 1/60 it comes to 60 frames for each second of
  // MAX_SETTLE_SECONDS.
  if (!(deltaTime > 0.0f)) deltaTime = 1.0f / 60.0f;
  const auto limit = static_cast<std::int32_t>(std::ceil(MAX_SETTLE_SECONDS / deltaTime));
  // The frames of play, less the input: drawing takes finished bursts off the board.
  auto done = [this] {
    // A finished game, a dying board or an open revive offer also counts as done, because in those
    // states waiting for the board to come to rest is not required.
    return gameOver || zibboBoard->dying || zibboBoard->ReviveOfferShowing || zibboBoard->atRest();
  };
  for (std::int32_t frame = 0; frame < limit && !done(); ++frame) {
    stepRules(deltaTime);
    draw();
  }
  // Asked again because the last permitted frame may be the one that brought the board to rest.
  // False means the limit ran out, and the caller gets the board as it is.
  if (done()) return true;
  log::warning("GameplayManager:settle: the board is still moving after " +
               TextFormat::integer(static_cast<std::int64_t>(MAX_SETTLE_SECONDS)) + " s; saved as it stands");
  return false;
}

// Forgets the press without firing. Both release branches need wasMouseClicked, so letting go
// afterwards does nothing; if the pointer is still down next frame, that counts as a new press.
void GameplayManager::cancelPress() {
  wasMouseClicked = wasFireClicked = isTouchInProgress = false;
  prevWorldClickPos = {};
  prevdx = 0;
}

void GameplayManager::loadGunWithBomb() { gun->useGoodie(GoodieTypes::BOMB, "bomb", ZibboTypeEnum::ZIBBO_TYPE_ROCK); }

void GameplayManager::loadGunWithWildcard() {
  gun->useGoodie(GoodieTypes::WILDCARD, "wildcard", ZibboTypeEnum::ZIBBO_TYPE_WILDCARD);
}

void GameplayManager::loadGunWithJoker() {
  gun->useGoodie(GoodieTypes::JOKER, "joker", ZibboTypeEnum::ZIBBO_TYPE_JOKER);
}

// Rebuilds zibboGroupManager from the cells: awake pieces of one type and set that touch form a
// group. It sorts the cells by type, lets each piece join a group through its neighbours, then
// merges groups that turned out to touch. The order of groups and of their members follows from
// these passes, so reordering the loops changes the lists that callers see.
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
    // Reset before the checks below, so sleeping pieces and those of other types are left with -1
    // and not with a group index from an earlier build.
    z->group = -1;
    const int bucket = toInt(z->type) - 1;
    if (z->getSleeping() || bucket < 0 || bucket >= kBuckets) continue;
    // A piece of an unknown set groups with nothing.
    const int set = toInt(z->zibboSet);
    // Type and set are packed into one number so that a single comparison tests both: bucket 3
    // with set 1 gives 7. Known sets stay below kBuckets * 2, and adding the cell above that gives
    // an unknown set a value that no other cell shares.
    s.kind[static_cast<std::size_t>(cell)] = set == 0 || set == 1 ? bucket * 2 + set : kBuckets * 2 + cell;
    s.bucket[static_cast<std::size_t>(cell)] = bucket;
    // Counted one place further on, so that the running sum below turns counts into start
    // positions. Buckets holding 2, 0 and 3 cells become starts 0, 2 and 2, with 5 as the total at
    // the end.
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
  // Groupable cells have a kind of 0 or more and the rest have -1, so -2 for the outside entry
  // matches nothing.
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
      // A neighbour that has not joined yet holds -1, which becomes UINT_MAX when unsigned and so
      // loses to any real group. Its kind may match all the same, because it comes later in
      // byType.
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
        // Noted on both sides, since either group may become the base in the merge pass.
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
    // A group that an earlier base has taken in is no longer in the list and cannot be a base
    // itself.
    if (!((base < 64 ? alive.lo >> base : alive.hi >> (base - 64)) & 1)) continue;
    int from = base + 1;
    for (;;) {
      // touching may still name groups that are already taken, so it is masked with alive on each
      // round. Suppose group 0 touches 3, and 3 touches 1 and 5. Base 0 takes 3 and continues from
      // 4, so it takes 5 as well, while 1 stays a group of its own.
      CellSet candidates = b.touching;
      candidates.lo &= alive.lo;
      candidates.hi &= alive.hi;
      const int taken = candidates.firstFrom(from);
      if (taken < 0) break;
      GroupScratch::Group& other = s.groups[static_cast<std::size_t>(taken)];
      // The taken group's cells are linked on behind the base's tail, so members keep their order
      // within each part and nothing is copied.
      s.next[static_cast<std::size_t>(b.tail)] = other.head;
      b.tail = other.tail;
      // What the taken group touches now counts for the base too, which is how one base can
      // collect a chain of groups.
      b.touching.merge(other.touching);
      alive.remove(taken);
      from = taken + 1;
    }
  }

  std::size_t count = 0;
  for (int g = alive.firstFrom(0); g >= 0; g = alive.firstFrom(g + 1)) ++count;
  // Sized to the surviving groups, then each entry is cleared and refilled, because entries kept
  // by the resize still hold the members of the last build.
  zibboGroupManager.resize(count);
  std::size_t k = 0;
  for (int g = alive.firstFrom(0); g >= 0; g = alive.firstFrom(g + 1), ++k) {
    ZibboGroup& out = zibboGroupManager[k];
    out.clear();
    for (int cell = s.groups[static_cast<std::size_t>(g)].head; cell >= 0;
         cell = s.next[static_cast<std::size_t>(cell)]) {
      Zibbo* z = s.piece[static_cast<std::size_t>(cell)];
      out.emplace_back(z);
      // This is the position in the final list, not the index used while building, so
      // zibboGroupManager[z->group] is the piece's own group.
      z->group = static_cast<std::int32_t>(k);
    }
  }
}

// Tells whether any piece of one group touches a piece of the other. The first member stands for
// its whole group, as members share type and set. If those differ, the groups can still count as
// neighbours when withWildCards is set and one of them is made of wildcards. A group is not its
// own neighbour, and empty groups have none.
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
  // Groups first, then connections, so updateConnections runs with group indices that match the
  // present board.
  buildBoardZibboGroupLists();
  return zibboBoard->updateConnections();
}

// Packs the board before returning it. The three getters below return their buffers as they stand,
// without packing anything themselves.
std::string GameplayManager::GetBoardAsString() {
  zibboBoard->fillPackedBuffer();
  return zibboBoard->packedZibboBuffer;
}

std::string GameplayManager::GetBoardZibboSetAsString() const { return zibboBoard->packedZibboSetBuffer; }

std::string GameplayManager::GetBoardZibboMoodAsString() const { return zibboBoard->packedZibboMoodBuffer; }

std::string GameplayManager::GetBoardStarterZibboAsString() const { return zibboBoard->packedStarterZibboBuffer; }

// Starting boards --------------------------------------------------------------------------------

namespace {

using BT = ZibboTypeEnum;

// The mode scripts never give it; a dispatcher would restore the kept board strings.
constexpr std::int32_t kSavedBoardType = 2;

// Rows filled by Classic and Time Attack, and the chances of a cell, by effective difficulty.
struct BoardChances {
  std::int32_t rows;
  float dullbone, magic, sleeping;
};
constexpr std::array<BoardChances, 5> kBoardChances = {{
    {5, 0.0f, 0.02f, 0.0f},    // Child
    {6, 0.0f, 0.01f, 0.0f},    // Easy
    {7, 0.0f, 0.005f, 0.04f},  // Medium
    {8, 0.06f, 0.0f, 0.08f},   // Hard
    {9, 0.08f, 0.0f, 0.15f},   // Evil
}};

const BoardChances* boardChances(DifficultyEnum difficulty) {
  const std::int32_t d = toInt(difficulty);
  // The two kinds of caller treat an unknown difficulty differently: getBoardLastRow turns the
  // null into -1, while the chance getters go through boardChancesOrThrow and throw.
  return d >= 0 && d < static_cast<std::int32_t>(kBoardChances.size()) ? &kBoardChances[static_cast<std::size_t>(d)]
                                                                       : nullptr;
}

const BoardChances& boardChancesOrThrow(DifficultyEnum difficulty, const char* what) {
  const BoardChances* chances = boardChances(difficulty);
  if (!chances) throw std::logic_error(what);
  return *chances;
}

bool isDullboneOrMagic(const Zibbo* z) { return z && (z->type == BT::ZIBBO_TYPE_DULLBONE || z->isMagic()); }

// Row 1 with the solvability check: a Dullbone only where one of the cells to its left that its
// column looks at holds a piece that is not a Dullbone, so row 1 is never sealed from the wall.
bool rowOneDullboneLeavesAWayIn(const ZibboBoard& board, std::int32_t col) {
  // Columns 0, 2 and 3 get no cells to look at, so the answer there is false and a Dullbone is
  // refused. Column 4 looks at 3, 2 and 1. Looking left works because the board is filled from
  // left to right, so those cells already hold this round's pieces.
  std::array<std::int32_t, 3> looks{};
  std::size_t count = 0;
  if (col == 1) {
    looks = {0};
    count = 1;
  } else if (col == 8) {
    looks = {7, 6};
    count = 2;
  } else if (col >= 4 && col <= 7) {
    looks = {col - 1, col - 2, col - 3};
    count = 3;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Zibbo* z = board.getZibbo(looks[i], 1);
    if (z && z->type != BT::ZIBBO_TYPE_DULLBONE) return true;
  }
  return false;
}

// A new starting piece in its cell; whatever the cell held before goes.
Zibbo* placeStarterZibbo(GameManagerInterface* gameManager, GameplayManager* playfield, ZibboTypeEnum type,
                         ZibboMoodEnum mood, ZibboSet set, std::int32_t row, std::int32_t col) {
  ZibboBoard& board = *playfield->zibboBoard;
  // The old piece is destroyed while the cell still leads to it; setZibbo below puts the new one
  // in its place.
  if (Zibbo* old = board.getZibbo(col, row)) old->Destroy();
  Zibbo* z = gameManager->InstanciateZibbo();
  z->InitZibbo(type, mood, set, ZibboStateEnum::ZIBBO_STATE_IN_BOARD, row, col, gameManager, playfield);
  z->xPos = board.getXPosition(col, row);
  z->yPos = board.getYPosition(col, row);
  z->draw();
  z->starterZibbo = true;
  board.setZibbo(z, col, row);
  return z;
}

void emptyCell(ZibboBoard& board, std::int32_t col, std::int32_t row) {
  if (Zibbo* old = board.getZibbo(col, row)) old->Destroy();
  board.setZibbo(nullptr, col, row);
}

}  // namespace

// The result is a count of rows, used as row < lastRow, so 5 fills rows 0 to 4 and -1 leaves the
// board empty.
std::int32_t GameplayManager::getBoardLastRow() const {
  switch (gameManager->options().mode) {
    case GameModeEnum::StoryQuest:
      return StoryQuest::Instance().GetLastRow();
    case GameModeEnum::Tutorial:
      return 5;
    case GameModeEnum::Story: {
      const Story* story = gameManager->story();
      if (!story || !story->getMixMode()) return 5;
      // In the mixed phase the board gets shorter with each step: 4, 3 and then 2 rows.
      return story->step >= 0 && story->step <= 2 ? 4 - story->step : -1;
    }
    default: {
      const BoardChances* chances = boardChances(gameManager->options().getInGameDifficulty());
      return chances ? chances->rows : -1;
    }
  }
}

float GameplayManager::getDullboneChance() const {
  return boardChancesOrThrow(gameManager->options().getInGameDifficulty(), "GameplayManager:getDullboneChance")
      .dullbone;
}

float GameplayManager::getMagicZibboChance() const {
  // Looked up before the mode is considered, so an unknown difficulty throws even in a mode that
  // would answer 0.
  const float chance =
      boardChancesOrThrow(gameManager->options().getInGameDifficulty(), "GameplayManager:getMagicZibboChance").magic;
  switch (gameManager->options().mode) {
    case GameModeEnum::Story: {
      const Story* story = gameManager->story();
      return story && story->getMagicZibbosAvailable() ? 0.0f : chance;
    }
    case GameModeEnum::Tutorial: {
      const Tutorial* tutorial = gameManager->tutorial();
      return tutorial && tutorial->getMagicZibbosAvailable() ? 0.0f : chance;
    }
    default:
      return chance;
  }
}

float GameplayManager::getSleepingZibboChance() const {
  const float chance =
      boardChancesOrThrow(gameManager->options().getInGameDifficulty(), "GameplayManager:getSleepingZibboChance")
          .sleeping;
  const GameModeEnum mode = gameManager->options().mode;
  // These two modes get no sleeping pieces from the chance, whatever the table holds for the
  // difficulty.
  return mode == GameModeEnum::Classic || mode == GameModeEnum::TimeAttack ? 0.0f : chance;
}

// Fills the board cell by cell from the seeded streams, then adds boosters, groups the pieces and,
// if the remote setting asks for it, breaks up Dullbone groups that could seal the board. With
// mixed set, pieces are drawn from both art sets and no magic pieces are placed by chance. A null
// validZibboTypes allows the ordinary types; a list limits the draw and must not be empty.
void GameplayManager::initializeRandomGameBoard(bool mixed, const std::vector<ZibboTypeEnum>* validZibboTypes) {
  const Options& options = gameManager->options();
  const GameModeEnum mode = options.mode;
  const float dullboneChance = getDullboneChance();
  const float magicChance = getMagicZibboChance();
  const float sleepingChance = getSleepingZibboChance();
  const std::int32_t lastRow = getBoardLastRow();
  const bool keepSolvable = RemoteConfigSettings::CheckIfBoardIsSolvableWithoutBomb();
  const Story* story = mode == GameModeEnum::Story ? gameManager->story() : nullptr;
  const bool storyOpening = story && story->phase == 0 && story->step == 0;

  std::deque<ZibboTypeEnum> displacedTypes;
  // Not reset per row or cell: once classic, the rest of the board stays classic unless a
  // mixing draw says otherwise.
  bool classic = false;
  for (std::int32_t row = 0; row < GameConstants::BOARD_HEIGHT; ++row)
    for (std::int32_t col = 0; col < GameConstants::BOARD_WIDTH; ++col) {
      // Type and mood are drawn for cells below the last row as well, although those end up empty.
      // For a given seed the board depends on the order and number of draws, so adding, skipping
      // or moving one changes the boards that follow.
      ZibboTypeEnum type = GameManagerInterface::getRandomZibboType(zibboRand, validZibboTypes);
      auto mood = static_cast<ZibboMoodEnum>(moodRand.nextIntRange(0.0f, 5.0f));
      // At most one special outcome per cell, and each further test costs another draw. A Dullbone
      // refused by the row 1 check leaves the ordinary type in place and does not go on to the
      // magic or sleeping test.
      if (boardRand.nextFloat() < dullboneChance) {
        if (!keepSolvable || row != 1 || rowOneDullboneLeavesAWayIn(*zibboBoard, col)) {
          // The type that would have stood here is kept, so breakUnsolvableDullboneGroups can
          // later put ordinary types back in the same order.
          displacedTypes.push_back(type);
          type = BT::ZIBBO_TYPE_DULLBONE;
        }
      } else if (row != 0 && !mixed && boardRand.nextFloat() < magicChance) {
        type = GameManagerInterface::getRandomMagicZibboType(zibboRand);
      } else if (boardRand.nextFloat() < sleepingChance) {
        mood = ZibboMoodEnum::ZIBBO_MOOD_ASLEEP;
      }

      if (mode == GameModeEnum::StoryQuest) {
        // A mixed board draws afresh for each cell, so here the flag does not carry over from the
        // cell before.
        if (mixed) classic = boardRand.nextFloat() < 0.5f;
      } else if (mode == GameModeEnum::Story) {
        if (storyOpening) classic = true;
      } else if (mixed) {
        classic = boardRand.nextFloat() < 0.5f;
      } else if (options.zibboSet == ZibboSet::Classic) {
        classic = true;
      }

      if (row < lastRow)
        placeStarterZibbo(gameManager, this, type, mood, classic ? ZibboSet::Classic : ZibboSet::New, row, col);
      else
        emptyCell(*zibboBoard, col, row);
    }

  // The order matters: boosters change types, so they go in before grouping; the break-up reads
  // the finished groups; and the presence of types is taken last, when no more pieces will change.
  addSelectedGoodies();
  recalculateBoardLists();
  if (keepSolvable) breakUnsolvableDullboneGroups(displacedTypes);
  zibboBoard->updateZibboPresence();
}

// Looks for Dullbone groups that reach from wall to wall, from a wall to the ceiling or too deep
// below the ceiling, and turns some of their pieces into ordinary ones. It needs current groups
// and takes types from the front of displacedTypes until none are left.
void GameplayManager::breakUnsolvableDullboneGroups(std::deque<ZibboTypeEnum>& displacedTypes) {
  constexpr std::int32_t lastCol = GameConstants::BOARD_WIDTH - 1;
  bool anyBroken = false;
  for (const ZibboGroup& group : zibboGroupManager) {
    const Zibbo* first = group.empty() ? nullptr : group.front().get();
    if (!first || first->type != BT::ZIBBO_TYPE_DULLBONE) continue;

    std::int32_t deepestRow = -1, leftWall = 0, rightWall = 0, leftTopCorner = 0, rightTopCorner = 0, innerCeiling = 0,
                 depthLimit = 4;
    for (const Ref<Zibbo>& member : group) {
      const Zibbo* z = member.get();
      if (!z) continue;
      deepestRow = std::max(deepestRow, z->row);
      // Below row 0 an end column counts as a wall. In row 0 the end columns count as corners and
      // the columns between them as ceiling.
      if (z->row > 0) {
        if (z->col == 0) ++leftWall;
        if (z->col == lastCol) ++rightWall;
        continue;
      }
      if (z->col == 0)
        ++leftTopCorner;
      else if (z->col == lastCol)
        ++rightTopCorner;
      else
        ++innerCeiling;
      // The nearer to a side wall a group hangs, the less deep it may go: 4 from the middle
      // columns, 3 if it holds column 2 or 6 of row 0, and 2 if it holds column 1 or 7.
      if (z->col == 2 || z->col == 6) depthLimit = std::min(depthLimit, 3);
      if (z->col == 1 || z->col == 7) depthLimit = std::min(depthLimit, 2);
    }
    const bool left = leftWall > 0, right = rightWall > 0, leftTop = leftTopCorner > 0, rightTop = rightTopCorner > 0,
               inner = innerCeiling > 0;
    // A group at the left wall that also holds column 4 of row 0 must break. One touching no wall
    // or corner and hanging from column 4 breaks when it reaches row 5, but from column 2 it
    // already breaks at row 4.
    const bool mustBreak = (left && (right || inner || rightTop)) || (!left && right && (inner || leftTop)) ||
                           (!left && !right && leftTop && rightTop) ||
                           (!left && !right && !leftTop && inner && deepestRow > depthLimit);
    if (!mustBreak) continue;
    anyBroken = true;

    for (const Ref<Zibbo>& member : group) {
      if (displacedTypes.empty()) break;
      // Each member is replaced with a chance of four in ten, so the gaps fall in different places
      // from board to board.
      if (boardRand.nextFloat() < 0.6f) continue;
      Zibbo* z = member.get();
      if (!z) continue;
      const ZibboTypeEnum type = displacedTypes.front();
      displacedTypes.pop_front();
      // Copied first because InitZibbo sets the piece up again. The object itself stays the same,
      // so the group being walked keeps valid members although their type no longer fits it.
      const std::int32_t row = z->row, col = z->col;
      z->InitZibbo(type, z->mood, z->zibboSet, ZibboStateEnum::ZIBBO_STATE_IN_BOARD, row, col, gameManager, this);
      z->xPos = zibboBoard->getXPosition(col, row);
      z->yPos = zibboBoard->getYPosition(col, row);
      z->draw();
      z->starterZibbo = true;
      zibboBoard->setZibbo(z, col, row);
      log::info(
          TextFormat::formatOr("initializeRandomGameBoard: replaced skull with '{0}' at row '{1}' col '{2}' to "
                               "avoid potential unsolvable puzzle without bomb",
                               {std::string(enumName(type)), TextFormat::integer(row), TextFormat::integer(col)},
                               "initializeRandomGameBoard: replaced skull"));
    }
  }
  if (!anyBroken) return;
  log::info(
      "initializeRandomGameBoard: recalculateBoardLists after fixing potential unsolvable random board without using "
      "a bomb");
  // Left until the loop is over, because rebuilding rewrites zibboGroupManager, the very list the
  // loop walks through.
  recalculateBoardLists();
}

// Fills the board from a puzzle that the caller has already loaded, swapping in replacement types
// where the mode asks for them and choosing each piece's art set. It ends with the same steps as a
// random board: boosters, then groups, then the presence of types.
void GameplayManager::initializeGameBoardWithPuzzle(Puzzle& puzzle) {
  const Options& options = gameManager->options();
  const GameModeEnum mode = options.mode;
  const bool magicBoard = puzzle.isMagicZibboPuzzle(*gameManager);
  const StoryQuest* quest = mode == GameModeEnum::StoryQuest ? &StoryQuest::Instance() : nullptr;
  const bool questClassic = quest && puzzle.IsStoryQuestClassicZibboSet();
  const bool questMixed = quest && !questClassic && quest->getMixMode();

  for (std::int32_t row = 0; row < GameConstants::BOARD_HEIGHT; ++row)
    for (std::int32_t col = 0; col < GameConstants::BOARD_WIDTH; ++col) {
      ZibboTypeEnum type = puzzle.getPuzzleEntry(row, col);
      // Drawn before the empty-cell test, so the mood stream advances by the same amount whatever
      // the puzzle's shape.
      auto mood = static_cast<ZibboMoodEnum>(moodRand.nextIntRange(0.0f, 5.0f));
      // Row 12 is never part of a built-in board.
      if (row >= GameConstants::BOARD_HEIGHT - 1 || type == BT::ZIBBO_TYPE_INVALID) {
        emptyCell(*zibboBoard, col, row);
        continue;
      }
      // A magic board goes first and shuts out the other swaps, even in the Story or StoryQuest
      // mode. The swaps in the other two branches also put the new piece to sleep, overriding the
      // mood just drawn.
      if (magicBoard) {
        if (type == BT::ZIBBO_TYPE_WUMO) type = puzzle.getReplacementMagicZibbo(*gameManager);
      } else if (quest) {
        if (puzzle.isReplaceSpecificZibboWithRandSleepingZibboStoryQuestPuzzle() &&
            type == puzzle.getStoryQuestZibboToReplace()) {
          type = puzzle.getReplacementStoryQuestZibbo(zibboRand);
          mood = ZibboMoodEnum::ZIBBO_MOOD_ASLEEP;
        }
      } else if (mode == GameModeEnum::Story) {
        if (puzzle.isSpecialStoryPuzzle() && type == puzzle.getStoryZibboToReplace()) {
          type = puzzle.getReplacementStoryZibbo(zibboRand);
          mood = ZibboMoodEnum::ZIBBO_MOOD_ASLEEP;
        }
      }

      ZibboSet set = options.zibboSet;
      if (mode == GameModeEnum::Story) {
        set = ZibboSet::New;
      } else if (quest) {
        if (questClassic)
          set = ZibboSet::Classic;
        else if (questMixed && !Zibbo::IsMagic(type))
          set = zibboRand.nextFloat() < 0.5f ? ZibboSet::Classic : ZibboSet::New;
        else
          set = ZibboSet::New;
      }
      placeStarterZibbo(gameManager, this, type, mood, set, row, col);
    }

  addSelectedGoodies();
  recalculateBoardLists();
  zibboBoard->updateZibboPresence();
  if (mode == GameModeEnum::Tutorial || (quest && puzzle.isTutorialPuzzle))
    gun->energyAmount = gun->energyTarget = puzzle.GetEnergy();
}

// Puts the boosters chosen for this round on the board and gives back those that find no place.
void GameplayManager::addSelectedGoodies() {
  Options& options = gameManager->options();
  struct Kind {
    // A reference, so that setting count to 0 below clears the option itself and the next board
    // does not add the same boosters again.
    std::int32_t& count;
    ZibboTypeEnum type;
    GoodieTypes balance;
  };
  const std::array<Kind, 3> kinds = {
      {{options.numOfBombsToAdd, BT::ZIBBO_TYPE_ROCK, GoodieTypes::BOMB_BOOSTER},
       {options.numOfWildCardsToAdd, BT::ZIBBO_TYPE_WILDCARD, GoodieTypes::WILDCARD_BOOSTER},
       {options.numOfRowbuildersToAdd, BT::ZIBBO_TYPE_JOKER, GoodieTypes::JOKER_BOOSTER}}};
  for (const Kind& kind : kinds) {
    for (std::int32_t placed = 0; placed < kind.count; ++placed)
      if (!replaceNonMagicZibbo(kind.type)) {
        // One failure ends this kind. With 3 chosen and 1 placed, placed is 1 when the second
        // attempt fails, so 2 go back to the inventory.
        GameInventory::give(kind.balance, kind.count - placed);
        break;
      }
    kind.count = 0;
  }
}

// Turns one ordinary piece into a booster of the given type and returns whether a place was found.
// Row 0, Dullbones and magic pieces are passed over, as are places where the booster could help to
// close off a path.
bool GameplayManager::replaceNonMagicZibbo(ZibboTypeEnum type) {
  const Options& options = gameManager->options();
  const bool quest = options.mode == GameModeEnum::StoryQuest;
  const std::int32_t level = quest ? StoryQuest::Instance().level() : 0;
  // Worked out afresh on each call, since a booster placed just before may have extended what
  // hangs from the ceiling.
  const CeilingGrid ceiling = GetSkullsAndMagicConnectedToCeiling();
  constexpr std::int32_t cells = GameConstants::BOARD_CELL_MAX;
  // The first pass accepts no Dullbone or magic neighbour at all; if it finds no place, the second
  // accepts one.
  for (std::int32_t allowance = 0; allowance <= 1; ++allowance) {
    // Scanning from a random cell and wrapping round tries each cell once per pass. From 115, step
    // 5 gives 120 % 117 = 3, which is column 3 of row 0. This draw is unseeded, so booster places
    // do not follow from the round's seed.
    const std::int32_t start = gameManager->randomInt(0, cells - 1);
    for (std::int32_t k = 0; k < cells; ++k) {
      const std::int32_t index = (start + k) % cells;
      const std::int32_t col = index % GameConstants::BOARD_WIDTH, row = index / GameConstants::BOARD_WIDTH;
      Zibbo* z = zibboBoard->getZibbo(col, row);
      if (!z || isDullboneOrMagic(z) || row == 0 || hasTwoOrMoreSkullMagicOrWallNeighbors(*z, ceiling, allowance))
        continue;
      z->type = type;
      if (quest && StoryQuest::Instance().getMixMode() && z->zibboSet != ZibboSet::New) {
        // Boosters exist in the new set only.
        Zibbo* replacement = gameManager->InstanciateZibbo();
        replacement->InitZibbo(type, z->mood, ZibboSet::New, z->state, row, col, gameManager, this);
        replacement->xPos = z->xPos;
        replacement->yPos = z->yPos;
        replacement->starterZibbo = z->starterZibbo;
        // Destroyed once its mood, state, position and starter flag have been copied. From here z
        // is the new piece, so the draw and the report below concern the one on the board.
        z->Destroy();
        zibboBoard->setZibbo(replacement, col, row);
        z = replacement;
      }
      z->draw();
      AnalyticsComponent::PlacedBoosterOnBoard(z, options.mode, options.difficulty, level);
      return true;
    }
  }
  AnalyticsComponent::FailedToPlaceBoosterOnBoard(options.mode, options.difficulty, level);
  return false;
}

// Marks the Dullbones and magic pieces that hang from row 0 through others of their sort. The grid
// is indexed by column first, then row.
GameplayManager::CeilingGrid GameplayManager::GetSkullsAndMagicConnectedToCeiling() const {
  CeilingGrid grid{};
  for (std::int32_t col = 0; col < GameConstants::BOARD_WIDTH; ++col)
    if (isDullboneOrMagic(zibboBoard->getZibbo(col, 0))) {
      grid[static_cast<std::size_t>(col)][0] = true;
      markChildrenAndSiblingSkullsAndMagic(col, 0, grid);
    }
  return grid;
}

void GameplayManager::markChildrenAndSiblingSkullsAndMagic(std::int32_t col, std::int32_t row,
                                                           CeilingGrid& grid) const {
  auto visit = [&](std::int32_t c, std::int32_t r) {
    if (c < 0 || c >= GameConstants::BOARD_WIDTH) return;
    bool& marked = grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    if (marked || !isDullboneOrMagic(zibboBoard->getZibbo(c, r))) return;
    // Marked before going deeper, so neighbours that lead back here stop at once and the recursion
    // ends.
    marked = true;
    markChildrenAndSiblingSkullsAndMagic(c, r, grid);
  };
  visit(col - 1, row);
  visit(col + 1, row);
  // visit checks the columns but not the row, so this test keeps it from going below the board.
  // The search goes sideways and down but not up.
  if (row + 1 >= GameConstants::BOARD_HEIGHT) return;
  visit(col - 1, row + 1);
  visit(col, row + 1);
  visit(col + 1, row + 1);
}

// Tells whether a booster here would link up too much. Away from the walls with an allowance of 1,
// the first free-hanging Dullbone or magic neighbour is accepted and the second gives true. At a
// side wall the wall already counts as one link, so a single such neighbour is enough, and a
// neighbour marked in the grid gives true straight away.
bool GameplayManager::hasTwoOrMoreSkullMagicOrWallNeighbors(const Zibbo& zibbo, const CeilingGrid& grid,
                                                            std::int32_t numOfMagicOrSkullNeighborsAllowed) const {
  const bool atWall = zibbo.col == 0 || zibbo.col == GameConstants::BOARD_WIDTH - 1;
  if (zibbo.row == 0 && atWall) return true;
  std::int32_t walls = atWall ? 1 : 0;
  std::int32_t allowance = numOfMagicOrSkullNeighborsAllowed;
  for (const Zibbo* neighbour : getNeighbors(zibbo)) {
    if (!isDullboneOrMagic(neighbour)) continue;
    if (grid[static_cast<std::size_t>(neighbour->col)][static_cast<std::size_t>(neighbour->row)]) return true;
    if (allowance <= 0) return true;
    --allowance;
    if (walls != 0) return true;
    walls = 1;
  }
  return false;
}

// Collects the pieces in the square of eight cells around this one, which is wider than the six
// cells that touch it in the offset rows. At the edges it also asks for cells outside the board,
// such as column -1, so getZibbo has to answer null there.
std::vector<Zibbo*> GameplayManager::getNeighbors(const Zibbo& zibbo) const {
  std::vector<Zibbo*> list;
  const std::int32_t row = zibbo.row, col = zibbo.col;
  for (std::int32_t c = col - 1; c <= col + 1; ++c)
    for (std::int32_t r = row - 1; r <= row + 1; ++r)
      if (c != col || r != row) addZibboToListIfNotNull(list, r, c);
  return list;
}

Zibbo* GameplayManager::addZibboToListIfNotNull(std::vector<Zibbo*>& list, std::int32_t row, std::int32_t col) const {
  Zibbo* z = zibboBoard->getZibbo(col, row);
  if (z) list.push_back(z);
  return z;
}

namespace {

// What a mode loads for the board types its script names. The saved board, and a mixed random
// board for any type the mode does not name, are the same in every mode.
struct ModeBoards {
  std::function<void(Puzzle&)> builtIn;        // type 0: a built-in board by number
  std::function<void()> random;                // type 1
  std::function<void(Puzzle&)> tutorial = {};  // type 3: a tutorial board by number
  bool randomTutorialLevels = false;           // type 4: a random board as type 1 makes it
};

// Picks the board for the type the script names. Puzzle types load the puzzle first and then build
// from it, as the build reads whatever the puzzle holds at that moment.
void initUnsavedBoard(GameplayManager& playfield, std::int32_t boardType, Puzzle& puzzle, const ModeBoards& boards) {
  switch (boardType) {
    case StoryQuest::PUZZLE_BOARD_TYPE:
      boards.builtIn(puzzle);
      playfield.initializeGameBoardWithPuzzle(puzzle);
      return;
    case StoryQuest::NORMAL_BOARD_TYPE:
      boards.random();
      return;
    case kSavedBoardType:
      playfield.zibboBoard->updateFromString(playfield.savedBoard, playfield.savedBoardZibboMood,
                                             playfield.savedBoardZibboSet, playfield.savedBoardStarterZibbo);
      return;
    case StoryQuest::TUTORIAL_PUZZLE_BOARD_TYPE:
      // A mode that leaves this loader empty, as Story and Tutorial do, falls through to the mixed
      // random board at the end.
      if (!boards.tutorial) break;
      boards.tutorial(puzzle);
      playfield.initializeGameBoardWithPuzzle(puzzle);
      return;
    case StoryQuest::TUTORIAL_RANDOM_PUZZLE_BOARD_TYPE:
      if (!boards.randomTutorialLevels) break;
      boards.random();
      return;
    default:
      break;
  }
  playfield.initializeRandomGameBoard(true, nullptr);
}

}  // namespace

void GameplayManager::initUnsavedStoryBoard() {
  Story* story = gameManager->story();
  Puzzle* puzzle = gameManager->puzzle();
  // Checked before anything is built, so a missing script or puzzle throws with the board
  // untouched.
  if (!story || !puzzle) throw std::logic_error("GameplayManager:initUnsavedStoryBoard");
  initUnsavedBoard(*this, story->getBoardType(), *puzzle,
                   {.builtIn = [&](Puzzle& p) { p.loadPuzzle(story->getPuzzleNumber()); },
                    .random = [&] { initializeRandomGameBoard(story->getMixMode(), nullptr); }});
}

void GameplayManager::initUnsavedTutorialBoard() {
  Tutorial* tutorial = gameManager->tutorial();
  Puzzle* puzzle = gameManager->puzzle();
  if (!tutorial || !puzzle) throw std::logic_error("GameplayManager:initUnsavedTutorialBoard");
  initUnsavedBoard(*this, tutorial->getBoardType(), *puzzle,
                   {.builtIn = [&](Puzzle& p) { p.LoadTutorialPuzzle(tutorial->getPuzzleNumber()); },
                    .random = [&] { initializeRandomGameBoard(tutorial->getMixMode(), nullptr); }});
}

void GameplayManager::initUnsavedStoryQuestBoard() {
  StoryQuest& quest = StoryQuest::Instance();
  Puzzle* puzzle = gameManager->puzzle();
  if (!puzzle) throw std::logic_error("GameplayManager:initUnsavedStoryQuestBoard");
  initUnsavedBoard(*this, quest.getBoardType(), *puzzle,
                   {.builtIn = [&](Puzzle& p) { p.LoadStoryQuestPuzzle(quest.getStoryQuestPuzzleNumber()); },
                    .random =
                        [&] {
                          // Held in a local because the board builder gets its address and reads
                          // it for each cell. An empty list would make the first type draw throw.
                          const std::vector<ZibboTypeEnum> validTypes = quest.getValidZibboTypes();
                          initializeRandomGameBoard(quest.getMixMode(), &validTypes);
                        },
                    .tutorial = [&](Puzzle& p) { p.LoadTutorialPuzzle(quest.getStoryQuestPuzzleNumber()); },
                    .randomTutorialLevels = true});
}

}  // namespace zibbo
