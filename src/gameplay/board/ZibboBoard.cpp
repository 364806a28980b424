/*
 * Runs one playfield's grid: where pieces sit, what a landing sets off, how the ceiling moves and
 * when the round is won or lost. UpdateBoard moves the ceiling, steps the pieces and the shot in
 * flight, then tests for the end. A landing goes through attachZibboToBoard, which rebuilds
 * groups, applies the rule for the piece's type, drops what has lost its hold and scores it. Burst
 * pieces stay in their cells until draw finds the explosion time used up, so steps and draws must
 * both keep running. The rest covers the continue offer and the four parallel strings of a saved
 * board.
 */
#include "gameplay/board/ZibboBoard.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "frontend/panels/RateUsMessage.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/StyleBonus.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/modes/Options.h"
#include "gameplay/modes/StoryQuest.h"
#include "online/AnalyticsComponent.h"
#include "online/ads/AdmobManager.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/GameInventory.h"
#include "profile/InAppPurchaseButton.h"
#include "profile/PlayerData.h"

namespace zibbo {

float ZibboBoard::TOP_EDGE_OF_GUN = 0.0f;
float ZibboBoard::STARTING_VISE_OFFSET = 4.8f;

namespace {

using S = ZibboStateEnum;
using T = ZibboTypeEnum;
using M = ZibboMoodEnum;

constexpr int kWidth = GameConstants::BOARD_WIDTH;
constexpr int kHeight = GameConstants::BOARD_HEIGHT;

// Row by row, with no range check: column kWidth of one row would be column 0 of the next, so
// callers stay in range or test inBoard first.
constexpr std::size_t cellIndex(std::int32_t col, std::int32_t row) {
  return static_cast<std::size_t>(col + row * kWidth);
}

struct Cell {
  std::int32_t row, col;
};

// The six neighbours of a cell in board order: the two above, left, right, the two below.
std::array<Cell, 6> neighbourCells(std::int32_t row, std::int32_t col) {
  // For row 3, column 4 the rows above and below contribute columns 4 and 5; for row 2, column 4
  // they contribute 3 and 4. Cells may lie off the board, so callers look them up through
  // getZibbo, which answers null there.
  const std::int32_t shifted = col + (row % 2 != 0 ? 1 : 0);
  return {{{row - 1, shifted - 1},
           {row - 1, shifted},
           {row, col - 1},
           {row, col + 1},
           {row + 1, shifted - 1},
           {row + 1, shifted}}};
}

// Rows of cells as bit masks, bit c for column c.
using RowMasks = std::array<std::uint16_t, kHeight>;
constexpr std::uint16_t kRowBits = (1u << kWidth) - 1;

// The cells a set reaches by one neighbour step: an even row meets columns c - 1 and c of the
// rows beside it, an odd row columns c and c + 1.
RowMasks grow(const RowMasks& m) {
  RowMasks out{};
  for (int row = 0; row < kHeight; ++row) {
    auto next = static_cast<std::uint32_t>(m[static_cast<std::size_t>(row)]);
    // The right side uses the row as it was, so this is exactly one step: a piece at column 3
    // gives columns 2, 3 and 4.
    next |= next << 1 | next >> 1;
    std::uint32_t beside = 0;
    if (row > 0) beside |= m[static_cast<std::size_t>(row - 1)];
    if (row + 1 < kHeight) beside |= m[static_cast<std::size_t>(row + 1)];
    // A piece at column 3 of an odd row reaches columns 3 and 4 of the even rows beside it, hence
    // the shift towards higher columns here.
    next |= row % 2 == 0 ? (beside | beside << 1) : (beside | beside >> 1);
    // The left shift can push a bit past the last column; the mask drops it.
    out[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(next & kRowBits);
  }
  return out;
}

void play(AudioManager::ClipField clip) { AudioClipExtension::Play2D(AudioManager::clip(clip)); }

bool isOrdinary(T type) { return toInt(type) >= 1 && toInt(type) <= 7; }

}  // namespace

// Positions are worked out once and stored without the ceiling offset, which getYPosition adds on
// each call. That way a moving ceiling carries the whole grid without touching the table. The game
// manager must not be null.
ZibboBoard::ZibboBoard(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn)
    : gameManager(gameManagerIn), gameplayManager(gameplayManagerIn) {
  for (std::int32_t col = 0; col < kWidth; ++col)
    for (std::int32_t row = 0; row < kHeight; ++row) {
      setPosition(col, row, getPosX(col, row), getPosY(col, row));
      zibboArray[cellIndex(col, row)] = nullptr;
    }
  yViseOffset = destYViseOffset = STARTING_VISE_OFFSET;
  gameManager->updatePushRoofCount(PlayerData::PushRoofBalance(), true);
}

Zibbo* ZibboBoard::getZibbo(std::int32_t col, std::int32_t row) const {
  return inBoard(col, row) ? zibboArray[cellIndex(col, row)].get() : nullptr;
}

// Writes only the cell; the piece's own row and column are up to the caller. A cell off the board
// throws, whereas getZibbo merely answers null.
void ZibboBoard::setZibbo(Zibbo* zibbo, std::int32_t col, std::int32_t row) {
  if (!inBoard(col, row)) throw std::logic_error("ZibboBoard:setZibbo");
  zibboArray[cellIndex(col, row)] = zibbo;
  boardChanged = true;
}

float ZibboBoard::getXPosition(std::int32_t col, std::int32_t row) const {
  return inBoard(col, row) ? boardPosArrayX[cellIndex(col, row)] : -1.0f;
}

float ZibboBoard::getYPosition(std::int32_t col, std::int32_t row) const {
  return inBoard(col, row) ? boardPosArrayY[cellIndex(col, row)] + yViseOffset : -1.0f;
}

// The board is centred on x = 0, and odd rows start further right than even ones.
float ZibboBoard::getPosX(std::int32_t col, std::int32_t row) {
  const float first = row % 2 != 0 ? GameConstants::ZIBBO_WIDTH : GameConstants::ZIBBO_WIDTH2;
  const float left = first - GameConstants::BOARD_PIXEL_WIDTH * 0.5f + GameConstants::BORDER_PIXELS;
  return left + (GameConstants::ZIBBO_WIDTH + GameConstants::SPACE_BETWEEN_ZIBBOS) * static_cast<float>(col);
}

// Heights run downwards from the ceiling line as negative numbers, with row 0 centred half a piece
// below it.
float ZibboBoard::getPosY(std::int32_t /*col*/, std::int32_t row) {
  return -(GameConstants::ZIBBO_HEIGHT2 + GameConstants::ZIBBO_HEIGHT * static_cast<float>(row));
}

void ZibboBoard::setPosition(std::int32_t col, std::int32_t row, float x, float y) {
  if (!inBoard(col, row)) throw std::logic_error("ZibboBoard:setPosition");
  boardPosArrayX[cellIndex(col, row)] = x;
  boardPosArrayY[cellIndex(col, row)] = y;
}

// The answer holds the column in x and the row in y. A point 2.7 piece heights below the ceiling
// is in row 2, and one slightly above it still truncates to row 0. Only the upper ends are capped,
// at row 12 and column 8.
Vec2 ZibboBoard::getRowCol(float x, float y) const {
  float r = -(y - yViseOffset) / GameConstants::ZIBBO_HEIGHT;
  if (r > 12.0f) r = 12.0f;
  const float row = std::trunc(r);
  float b = x + GameConstants::BOARD_PIXEL_WIDTH * 0.5f;
  if (static_cast<std::int32_t>(row) % 2 != 0) b -= GameConstants::ZIBBO_WIDTH2;
  float c = b / GameConstants::ZIBBO_WIDTH;
  if (c > 8.0f) c = 8.0f;
  return {std::trunc(c), row};
}

void ZibboBoard::RemoveAllZibbos() {
  for (auto& cell : zibboArray) {
    if (Zibbo* z = cell.get()) z->Destroy();
    cell = nullptr;
  }
  if (Zibbo* flying = zibboBeingFired.get()) flying->Destroy();
}

// Finds the pieces that still hang on something and sets the others falling. Returns how many are
// falling afterwards, including those that already were, apart from the rocks skipped below. It
// only changes states and flags; cells stay filled until the pieces leave them.
std::int32_t ZibboBoard::updateConnections() {
  // One look-up per cell; nothing is destroyed during the walk.
  std::array<Zibbo*, GameConstants::BOARD_CELL_MAX> cells;
  // Everything reachable from row 0 and the starters through pieces that neither fall nor
  // explode, grown a step at a time.
  RowMasks conducting{}, held{};
  for (std::int32_t row = 0; row < kHeight; ++row)
    for (std::int32_t col = 0; col < kWidth; ++col) {
      Zibbo* z = cells[cellIndex(col, row)] = zibboArray[cellIndex(col, row)].get();
      if (!z) continue;
      z->connected = false;
      // A falling or bursting piece can't hold others, so it goes into neither mask and the spread
      // stops at it.
      if (z->state == S::ZIBBO_STATE_FALLING || z->state == S::ZIBBO_STATE_EXPLODING) continue;
      const auto bit = static_cast<std::uint16_t>(1u << col);
      conducting[static_cast<std::size_t>(row)] |= bit;
      if (row == 0 || z->starterZibbo) held[static_cast<std::size_t>(row)] |= bit;
    }
  // Each pass adds the neighbours of what is already held. Bits are only added and the grid is
  // finite, so a pass without change must come and ends the loop.
  for (;;) {
    RowMasks next = grow(held);
    bool changed = false;
    for (std::size_t row = 0; row < next.size(); ++row) {
      next[row] &= conducting[row];
      next[row] |= held[row];
      changed = changed || next[row] != held[row];
    }
    if (!changed) break;
    held = next;
  }
  std::int32_t released = 0;
  for (std::int32_t col = 0; col < kWidth; ++col)
    for (std::int32_t row = 0; row < kHeight; ++row) {
      Zibbo* z = cells[cellIndex(col, row)];
      if (!z) continue;
      if (held[static_cast<std::size_t>(row)] & (1u << col)) {
        z->connected = true;
        continue;
      }
      if (z->state == S::ZIBBO_STATE_EXPLODING) continue;
      // Already-falling pieces still sit in their cells and count again; a rock that has begun
      // to shake or crumble stays where it is.
      if (z->state != S::ZIBBO_STATE_IN_BOARD && z->type == T::ZIBBO_TYPE_ROCK) continue;
      z->setState(S::ZIBBO_STATE_FALLING);
      ++released;
    }
  return released;
}

// Clears the starter flag through every piece connected to this cell, whatever its type or state.
// The visited mark ends the recursion on loops and stays set afterwards, so a later walk stops at
// these pieces. The origin cell only saves a needless call back; -1, -1 means there is none.
void ZibboBoard::recursiveClearStarter(std::int32_t row, std::int32_t col, std::int32_t fromRow, std::int32_t fromCol) {
  Zibbo* z = getZibbo(col, row);
  if (!z || z->starterNodeVisited) return;
  z->starterZibbo = false;
  z->starterNodeVisited = true;
  for (const Cell& n : neighbourCells(row, col))
    if (n.row != fromRow || n.col != fromCol) recursiveClearStarter(n.row, n.col, row, col);
}

// Only settled pieces count, and a board without one answers false, so an empty board does not
// qualify.
bool ZibboBoard::checkOnlyDullbonesOrMagicZibbos() const {
  bool any = false;
  for (const auto& cell : zibboArray) {
    const Zibbo* z = cell.get();
    if (!z || z->state != S::ZIBBO_STATE_IN_BOARD) continue;
    if (z->type != T::ZIBBO_TYPE_DULLBONE && !z->isMagic()) return false;
    any = true;
  }
  return any;
}

void ZibboBoard::makeAllZibbosFall() {
  for (auto& cell : zibboArray)
    if (Zibbo* z = cell.get(); z && z->state == S::ZIBBO_STATE_IN_BOARD) z->setState(S::ZIBBO_STATE_FALLING);
}

// Counts every piece still in a cell, falling and bursting ones included.
void ZibboBoard::updateZibboPresence() {
  typesPresentOnBoard.fill(false);
  for (const auto& cell : zibboArray)
    if (const Zibbo* z = cell.get()) {
      const auto index = static_cast<std::size_t>(toInt(z->type));
      if (index < typesPresentOnBoard.size()) typesPresentOnBoard[index] = true;
    }
}

bool ZibboBoard::getIsTypePresent(ZibboTypeEnum type) const {
  const auto index = static_cast<std::size_t>(toInt(type));
  return index < typesPresentOnBoard.size() && typesPresentOnBoard[index];
}

bool ZibboBoard::getAnyTypePresent() const {
  for (bool present : typesPresentOnBoard)
    if (present) return true;
  return false;
}

void ZibboBoard::setFiringDestinationCell(std::int32_t col, std::int32_t row) {
  firingDestCellCol = col;
  firingDestCellRow = row;
}

bool ZibboBoard::addsToStats() const { return gameplayManager->playfieldIndex == 0; }

// The whole outcome of a landing. The order matters: place the piece, build groups so its group
// index is current, apply the rule for its type, release what no longer hangs, then score and
// sound. The ceiling push and the type list come last, once the states are settled.
void ZibboBoard::attachZibboToBoard(Zibbo* zibbo, std::int32_t col, std::int32_t row) {
  // Placement: written directly, without the effects of setState.
  if (zibbo->state != S::ZIBBO_STATE_IN_BOARD) {
    zibbo->state = S::ZIBBO_STATE_IN_BOARD;
    zibbo->xVel = zibbo->yVel = zibbo->xAcc = zibbo->yAcc = 0;
  }
  zibbo->row = row;
  zibbo->col = col;
  zibbo->xPos = getXPosition(col, row);
  zibbo->yPos = getYPosition(col, row);
  // Kept aside because jokerRule destroys the piece, while the style bonus further down still
  // needs the place.
  const float landedX = zibbo->xPos, landedY = zibbo->yPos;
  // A joker never takes a cell, as three spread pieces take its place.
  if (zibbo->type != T::ZIBBO_TYPE_JOKER) setZibbo(zibbo, col, row);

  gameplayManager->buildBoardZibboGroupLists();
  auto& groups = gameplayManager->zibboGroupManager;
  const std::int32_t g = zibbo->group;
  // A group of three counts the landed piece itself, so two matching neighbours are enough.
  const bool inBigGroup = g >= 0 && groups[static_cast<std::size_t>(g)].size() >= 3;

  bool burst = false;
  // Groups depend on cells, types, sets and sleep, not on states. Only the rock's worried faces
  // can wake sleepers; after every other rule (bursts included) the groups in hand are exactly
  // those a rebuild would make, so none is done.
  bool groupsCurrent = true;
  if (inBigGroup && zibbo->type != T::ZIBBO_TYPE_ROCK && zibbo->type != T::ZIBBO_TYPE_JOKER) {
    createExplodingGroup(groups[static_cast<std::size_t>(g)]);
    burst = true;
  } else if (zibbo->type == T::ZIBBO_TYPE_ROCK) {
    rockRule(*zibbo);
    groupsCurrent = false;
  } else if (zibbo->type == T::ZIBBO_TYPE_WILDCARD) {
    wildcardRule(*zibbo);
    burst = true;
  } else if (zibbo->type == T::ZIBBO_TYPE_JOKER) {
    jokerRule(*zibbo);
  } else {
    landingRule(*zibbo);
  }

  // Must follow the bursts: bursting pieces no longer conduct, which is what lets the pieces below
  // them fall.
  const std::int32_t released = groupsCurrent ? updateConnections() : gameplayManager->recalculateBoardLists();
  // Once only dullbones and magic pieces are settled, they all drop. They are not in released, so
  // they add nothing to the style bonus or the energy relief.
  if (checkOnlyDullbonesOrMagicZibbos()) makeAllZibbosFall();

  if (addsToStats()) {
    GameStats& stats = gameManager->gameStats();
    for (const auto& group : gameplayManager->zibboGroupManager) {
      // The first member's state stands for the whole group.
      const Zibbo* first = group.empty() ? nullptr : group.front().get();
      if (!first || first->state != S::ZIBBO_STATE_FALLING) continue;
      const auto n = static_cast<std::int64_t>(group.size());
      // Falling groups score ten times their size squared: three pieces give 90, four give 160.
      // The sum is made in 64 bits and capped, so the score can't overflow.
      stats.score = static_cast<std::int32_t>(std::min<std::int64_t>(stats.score + 10 * n * n, INT32_MAX));
    }
  }

  Gun& gun = *gameplayManager->gun;
  if (released > 0) {
    applyReleaseStyleBonus(released, landedX, landedY);
    play(&AudioManager::transport);
    if (released <= 2) {
      play(&AudioManager::fanfareA);
      gun.decrementEnergyPercent(0.3f);
    } else {
      play(&AudioManager::fanfareFull);
      gun.decrementEnergyPercent(0.4f);
    }
  } else {
    // A landing that releases nothing ends the streak, even when it bursts a group.
    releaseStreak = 0;
    play(burst ? &AudioManager::transport : &AudioManager::zibboLand);
  }

  // A full bar costs one ceiling row and starts again from zero. Time attack never pushes the
  // ceiling from here.
  if (gun.energyTarget >= 1.0f && gameManager->options().mode != GameModeEnum::TimeAttack) {
    gun.energyTarget = 0;
    pushDown();
    play(&AudioManager::redPlasmaRetract);
  }
  updateZibboPresence();
}

// Only arms the rock: UpdateBoard counts the time and finds it again through the stored cell, then
// calls blowRock. The state is written directly.
void ZibboBoard::rockRule(Zibbo& rock) {
  rock.state = S::ZIBBO_STATE_SHAKING;
  rockZibboActive = true;
  rockZibboActiveTime = 0;
  rockZibboRow = rock.row;
  rockZibboCol = rock.col;
  play(rock.zibboSet == ZibboSet::Classic ? &AudioManager::stoneRumble : &AudioManager::bombRumble);
  for (const Cell& n : neighbourCells(rock.row, rock.col))
    if (Zibbo* z = getZibbo(n.col, n.row); z && rock.isNeighbor(*z)) {
      z->mood = M::ZIBBO_MOOD_WORRIED;
      // Without the lock the random mood changes would wipe the worried faces before the rock
      // blows.
      z->moodLocked = true;
    }
}

// Bursts neighbouring groups of a type when, together with the wildcard, they make at least three.
// Two single neighbours of one type reach 2 and both burst; a lone one stays.
void ZibboBoard::wildcardRule(Zibbo& wildcard) {
  auto& groups = gameplayManager->zibboGroupManager;
  const GameplayManager::ZibboGroup lone{Ref<Zibbo>(&wildcard)};
  std::array<std::int32_t, 8> counters{};
  auto ordinaryType = [](const GameplayManager::ZibboGroup& group) {
    const Zibbo* first = group.empty() ? nullptr : group.front().get();
    return first && isOrdinary(first->type) ? toInt(first->type) : 0;
  };
  // Sizes are summed over all groups before any bursts, because a type's pieces may be split over
  // several groups around the wildcard.
  for (const auto& group : groups)
    if (const std::int32_t t = ordinaryType(group); t && gameplayManager->isNeighboringGroup(lone, group, true))
      counters[static_cast<std::size_t>(t)] += static_cast<std::int32_t>(group.size());
  for (const auto& group : groups)
    if (const std::int32_t t = ordinaryType(group);
        t && counters[static_cast<std::size_t>(t)] >= 2 && gameplayManager->isNeighboringGroup(lone, group, true))
      createExplodingGroup(group);
  // The wildcard itself goes in every case, even with no match beside it.
  createExplodingGroup(wildcard.group >= 0 ? groups[static_cast<std::size_t>(wildcard.group)] : lone);
}

void ZibboBoard::jokerRule(Zibbo& joker) {
  play(&AudioManager::rowBuilder);
  jokerZibboActive = true;
  jokerZibboActiveTime = 0;
  jokerZibboCol = joker.col;
  jokerZibboRow = joker.row;
  // One type is drawn for all three pieces, so they can match each other.
  spreadType = gameplayManager->gun->getValidNewZibboType();

  ZibboSet set = joker.zibboSet;
  if (PlayerData::UsingStoryQuestMode()) {
    if (gameManager->options().mode != GameModeEnum::StoryQuest)
      set = gameManager->options().zibboSet;
    else if (StoryQuest::Instance().IsClassicZibbos())
      set = ZibboSet::Classic;
    else if (StoryQuest::Instance().getMixMode())
      set = gameManager->randomInt(0, 2) == 1 ? ZibboSet::New : ZibboSet::Classic;
    else
      set = ZibboSet::New;
  }

  for (std::int32_t k = -1; k <= 1; ++k) {
    const std::int32_t col = jokerZibboCol + k;
    // At a side wall the joker gives two pieces, and the slot of the missing one is not written.
    if (col < 0 || col >= kWidth) continue;
    Zibbo* piece = gameManager->InstanciateZibbo();
    piece->InitZibbo(spreadType, M::ZIBBO_MOOD_NEUTRAL, set, S::ZIBBO_STATE_SPREADING, jokerZibboRow, col, gameManager,
                     gameplayManager);
    // Set after InitZibbo, which leaves spreadingID alone. The new piece has also been drawn at
    // position 0, so it is placed and drawn once more.
    piece->spreadingID = k;
    piece->xPos = getXPosition(col, jokerZibboRow);
    piece->yPos = getYPosition(col, jokerZibboRow);
    piece->draw();
    spreadingZibbos[static_cast<std::size_t>(k + 1)] = piece;
  }
  joker.Destroy();
}

void ZibboBoard::landingRule(Zibbo& landed) {
  // A sleeping piece lands without stirring its neighbours.
  if (landed.getSleeping()) return;
  SeededRand& moodRand = gameplayManager->moodRand;
  for (const Cell& n : neighbourCells(landed.row, landed.col)) {
    Zibbo* z = getZibbo(n.col, n.row);
    if (!z || !landed.isNeighbor(*z)) continue;
    if (z->getSleeping())
      z->wakeUpNextFrame = true;
    else if (z->type == landed.type)
      z->mood = M::ZIBBO_MOOD_HAPPY;
    else
      z->mood = moodRand.nextFloat() < 0.5f ? M::ZIBBO_MOOD_WORRIED : M::ZIBBO_MOOD_ANGRY;
  }
}

// Starts a burst; the pieces stay in their cells, and draw removes them when the explosion time is
// up. The group passed in must not be explodingZibboGroup itself, since that list grows during the
// loop.
void ZibboBoard::createExplodingGroup(const std::vector<Ref<Zibbo>>& group) {
  for (const Ref<Zibbo>& member : group) {
    Zibbo* z = member.get();
    if (!z) continue;
    explodingZibboGroup.push_back(member);
    z->setState(S::ZIBBO_STATE_EXPLODING);
    // Pieces around the burst lose their starter hold, so at the next connection pass they need
    // another way to row 0 or to a remaining starter.
    recursiveClearStarter(z->row, z->col, -1, -1);
  }
  if (addsToStats()) {
    GameStats& stats = gameManager->gameStats();
    const auto n = static_cast<std::int64_t>(group.size());
    // A burst scores its size squared plus one: three pieces give 10, five give 26.
    stats.score = static_cast<std::int32_t>(std::min<std::int64_t>(stats.score + n * n + 1, INT32_MAX));
  }
}

// A bank shot pays for each released piece, other shots for each full pair from four pieces up,
// and a streak adds to either. Five pieces without a bank after two earlier releases give 5 * 2 +
// 15 * 2 = 40 before the multiplier; with a bank it would be 25 + 30 = 55.
void ZibboBoard::applyReleaseStyleBonus(std::int32_t released, float x, float y) {
  std::int32_t base = 0;
  if (gameplayManager->gun->numBanksLastFired >= 1)
    base = 5 * released;
  else if (released >= 4)
    base = 5 * (released / 2);
  const std::int32_t streak = releaseStreak;
  // Counted before the early return, so a release too small for a bonus still builds the streak.
  releaseStreak = streak + 1;
  const std::int32_t total = base + (streak >= 1 ? 15 * streak : 0);
  if (total == 0) return;
  const std::int32_t points = StyleBonus::STYLE_MULTIPLIER * total;
  if (StyleBonus* style = gameplayManager->styleBonus) style->playStyleBonusAnimation(points, x, y);
  if (addsToStats()) gameManager->gameStats().incrementStyleBonus(points);
}

// Moves only the target; UpdateBoard slides the ceiling there over the following steps.
void ZibboBoard::pushDown() {
  viseDirectionMovingDown = true;
  destYViseOffset -= GameConstants::ZIBBO_HEIGHT;
  setTopRowZibbosViseMood();
  gameManager->FlashViseGoodie();
}

void ZibboBoard::setTopRowZibbosViseMood() {
  for (std::int32_t col = 0; col < kWidth; ++col)
    if (Zibbo* z = getZibbo(col, 0)) z->mood = M::ZIBBO_MOOD_VISE_ALERT;
}

// Measured from the target, not from where the ceiling is sliding through. Rounding absorbs the
// error of repeated float steps, so 1.9999 rows count as two.
std::int32_t ZibboBoard::getNumberOfLevelsViseCanGoUp() const {
  return static_cast<std::int32_t>(
      std::nearbyint((MAXIMUM_VISE_HEIGHT - destYViseOffset) / GameConstants::ZIBBO_HEIGHT));
}

// Board step ----------------------------------------------------------------------------------

bool ZibboBoard::UpdateBoard(float deltaTime) {
  // Returns true on the step that ends the round, won or lost, and false otherwise. One timer
  // serves every burst in progress, so pieces that join late disappear together with the earlier
  // ones.
  if (allZibbosExploding || !explodingZibboGroup.empty()) explosionTimer += deltaTime;
  // The slide is a fixed jump per step, whatever deltaTime is. Clamping lands it exactly on the
  // target, which the comparison for a resting ceiling below depends on. A dying board keeps its
  // ceiling where it is.
  if (!dying) {
    if (viseDirectionMovingDown && yViseOffset > destYViseOffset)
      yViseOffset = std::max(destYViseOffset, yViseOffset - Y_OFFSET_JUMP);
    else if (!viseDirectionMovingDown && yViseOffset < destYViseOffset)
      yViseOffset = std::min(destYViseOffset, yViseOffset + Y_OFFSET_JUMP);
  }
  if (dying) return updateDying(deltaTime);

  zibboCurrentlyFalling = false;
  if (rockZibboActive) {
    rockZibboActiveTime += deltaTime;
    if (rockZibboActiveTime > ROCK_TIMEOUT)
      if (Zibbo* rock = getZibbo(rockZibboCol, rockZibboRow)) blowRock(*rock);
  }
  // Each spread piece empties its own slot when it settles, so empty slots mean the spread is
  // over.
  if (jokerZibboActive && std::none_of(spreadingZibbos.begin(), spreadingZibbos.end(),
                                       [](const Ref<Zibbo>& slot) { return static_cast<bool>(slot); }))
    jokerZibboActive = false;

  // Starts at row 0 and is lowered only by settled pieces, so a falling or bursting piece low on
  // the board can't lose the round.
  float yLow = getYPosition(0, 0);
  bool anySeen = false;
  for (std::int32_t row = kHeight - 1; row >= 0; --row)
    for (std::int32_t col = 0; col < kWidth; ++col) {
      Zibbo* z = getZibbo(col, row);
      if (!z) continue;
      anySeen = true;
      const float y = getYPosition(col, row);
      if (y < yLow && z->state == S::ZIBBO_STATE_IN_BOARD) yLow = y;
      if (z->state == S::ZIBBO_STATE_FALLING) {
        zibboCurrentlyFalling = true;
      } else {
        // Pieces that aren't falling are put back on their cell each step, which is how they
        // follow the ceiling. A falling piece moves by its own velocity.
        z->xPos = getXPosition(col, row);
        z->yPos = y;
      }
    }
  LastCalculatedLowestRowWithZibbo = static_cast<std::int32_t>(getRowCol(1.0f, yLow).y);
  LastCalculatedNumOfLevelsViseCanGoUp = getNumberOfLevelsViseCanGoUp();

  // A separate pass, because a step can destroy a piece or empty its cell; the lowest row and the
  // empty-board test use what stood there before.
  for (std::int32_t row = kHeight - 1; row >= 0; --row)
    for (std::int32_t col = 0; col < kWidth; ++col)
      if (Zibbo* z = getZibbo(col, row)) z->UpdateZibbo(deltaTime);
  if (jokerZibboActive)
    for (const auto& slot : spreadingZibbos)
      if (Zibbo* z = slot.get()) z->UpdateZibbo(deltaTime);

  if (Zibbo* flying = zibboBeingFired.get()) {
    flying->UpdateZibbo(deltaTime);
    // The step may have landed the piece and cleared the handle, so it is checked again before the
    // piece is moved. With the old aim the gun's trail sets the position, replacing the one
    // UpdateZibbo worked out.
    if (gameManager->OldAimEnabled() && zibboBeingFired == flying) {
      const Gun& gun = *gameplayManager->gun;
      const Vec2 at = gun.getXYTrail();
      flying->xPos = at.x;
      flying->yPos = at.y;
      if (gun.getShootingTimeExpired()) {
        attachZibboToBoard(flying, firingDestCellCol, firingDestCellRow);
        zibboBeingFired = nullptr;
      }
    }
  }

  updateZibboMoods(deltaTime);

  // Won once no cell holds a piece and no burst is left to draw. boardActive makes this happen
  // once only.
  if (!anySeen && boardActive && explodingZibboGroup.empty()) {
    gameplayManager->gunEnabled = false;
    // The gun is already off; the round waits here, step after step, until the bonus animation is
    // over.
    if (const StyleBonus* style = gameplayManager->styleBonus; style && style->styleAnimationPlaying) return false;
    boardActive = false;
    destYViseOffset = STARTING_VISE_OFFSET;
    if (addsToStats() && !gameManager->sentEndOfGameMessage()) gameManager->gameStats().setWinOrLose(true);
    showingResults = true;
    return true;
  }

  const bool lowered = yLow < TOP_EDGE_OF_GUN || gameplayManager->gun->couldntFire;
  // A loss is judged only with the ceiling at rest, so one that is being pushed up can still lift
  // the pieces back over the line.
  const bool viseStill = viseDirectionMovingDown ? destYViseOffset >= yViseOffset : destYViseOffset <= yViseOffset;
  if (lowered && !showingResults && viseStill) {
    if (shouldShowReviveOffer()) {
      showReviveOffer();
      return false;
    }
    if (addsToStats() && !gameManager->sentEndOfGameMessage()) gameManager->gameStats().setWinOrLose(false);
    // From the next step on updateDying takes over, and both of its clocks start from zero.
    postDeathTimer = 0;
    dyingUpdateTime = 0;
    dying = true;
    play(&AudioManager::weddied);
  }
  return false;
}

// A sleeper that is flagged to wake counts as unrest, since its next step will change its mood.
bool ZibboBoard::atRest() const {
  if (zibboBeingFired || !explodingZibboGroup.empty() || rockZibboActive || jokerZibboActive) return false;
  for (const auto& slot : spreadingZibbos)
    if (slot) return false;
  for (const auto& cell : zibboArray)
    if (const Zibbo* z = cell.get(); z && (z->state != S::ZIBBO_STATE_IN_BOARD || z->wakeUpNextFrame)) return false;
  return true;
}

// Sets the rock's neighbours falling and pays for the release. The rock itself keeps its cell
// while it crumbles, until its own step removes it.
void ZibboBoard::blowRock(Zibbo& rock) {
  if (rock.state != S::ZIBBO_STATE_DISINTEGRATING) {
    rock.state = S::ZIBBO_STATE_DISINTEGRATING;
    rock.disintegratingTime = 0;
  }
  rockZibboActive = false;
  const std::int32_t row = rockZibboRow, col = rockZibboCol;
  // The window is wider than the six neighbours and isNeighbor picks the real ones; max and min
  // keep it on the board.
  for (std::int32_t r = std::max(0, row - 2); r <= std::min(kHeight - 1, row + 1); ++r)
    for (std::int32_t c = std::max(0, col - 2); c <= std::min(kWidth - 1, col + 1); ++c)
      if (Zibbo* z = getZibbo(c, r); z && rock.isNeighbor(*z)) z->setState(S::ZIBBO_STATE_FALLING);

  const std::int32_t released = gameplayManager->recalculateBoardLists();
  play(rock.zibboSet == ZibboSet::New ? &AudioManager::bombExplode : &AudioManager::rockExplode);
  // With nothing released, sound apart, the blast has no further effect: starter flags stay and no
  // score is given.
  if (released < 1) return;
  gameplayManager->gun->decrementEnergyPercent(static_cast<float>(released) * 0.1f);
  if (addsToStats()) {
    GameStats& stats = gameManager->gameStats();
    // Linear here, ten points a piece: four released pieces give 40.
    stats.score =
        static_cast<std::int32_t>(std::min<std::int64_t>(stats.score + 10 * std::int64_t{released}, INT32_MAX));
  }
  play(released <= 2 ? &AudioManager::fanfareA : &AudioManager::fanfareFull);
  applyReleaseStyleBonus(released, rock.xPos, rock.yPos);
  recursiveClearStarter(row, col, -1, -1);
  // The starter holds have just been cleared, so this second pass drops what hung on them alone.
  // Its count is not used, so these pieces earn nothing.
  updateConnections();
  if (checkOnlyDullbonesOrMagicZibbos()) makeAllZibbosFall();
}

// Turns the rows to dullbones from the bottom up, blows up the whole board, then empties it.
// Returns true once that is finished. Pieces in rows not yet reached are not stepped and stand
// still.
bool ZibboBoard::updateDying(float deltaTime) {
  dyingUpdateTime += deltaTime;
  const auto firstSkullRow = std::max(
      0, static_cast<std::int32_t>(std::trunc(dyingUpdateTime / -DIE_SECONDS_PER_ROW + static_cast<float>(kHeight))));
  for (std::int32_t col = 0; col < kWidth; ++col)
    for (std::int32_t row = kHeight - 1; row >= firstSkullRow; --row)
      if (Zibbo* z = getZibbo(col, row)) {
        z->type = T::ZIBBO_TYPE_DULLBONE;
        z->mood = M::ZIBBO_MOOD_DYING;
        z->UpdateZibbo(deltaTime);
      }

  // postDeathTimer has run since dying began, not since the last row turned, so both conditions
  // are needed.
  if (firstSkullRow == 0 && postDeathTimer > DEATH_AFTER_ALL_DULLBONES_TIME && !allZibbosExploding) {
    explodeAllZibbos();
    allZibbosExploding = true;
    explosionTimer = 0;
  }
  // UpdateBoard adds to the timer and reaches this test in the same call, before draw can see the
  // full time and set it back to 0.
  if (!allZibbosExploding || explosionTimer < GameConstants::EXPLOSION_TIME) {
    postDeathTimer += deltaTime;
    return false;
  }

  // This blast was never entered in explodingZibboGroup, so draw won't remove these pieces and
  // they are cleared here.
  for (auto& cell : zibboArray) {
    if (Zibbo* z = cell.get()) z->Destroy();
    cell = nullptr;
  }
  boardChanged = true;
  gameplayManager->gunEnabled = false;
  dying = false;
  // Only the first playfield reports a result, and only while none has been sent.
  if (!addsToStats() || gameManager->sentEndOfGameMessage()) return true;
  gameManager->gameStats().setWinOrLose(false);
  const GameModeEnum mode = gameManager->options().mode;
  if (mode != GameModeEnum::Classic && mode != GameModeEnum::TimeAttack) {
    showingResults = true;
    gameManager->setContinuingFromSavedGame(false);
  }
  return true;
}

void ZibboBoard::explodeAllZibbos() {
  for (const auto& cell : zibboArray)
    if (Zibbo* z = cell.get()) z->setState(S::ZIBBO_STATE_EXPLODING);
  play(&AudioManager::dullBones);
}

// At most once per MOOD_UPDATE_DELTA_TIME, picks a few cells at random and gives their pieces a
// new face. The picks may repeat or hit empty cells, so fewer moods may change than were picked.
// Sleeping and dying pieces are passed over.
void ZibboBoard::updateZibboMoods(float deltaTime) {
  moodCurrentTime += deltaTime;
  if (moodCurrentTime - lastMoodUpdateTime <= MOOD_UPDATE_DELTA_TIME) return;
  SeededRand& moodRand = gameplayManager->moodRand;
  const std::int32_t n = GameManagerInterface::seededRandomInt(moodRand, 5, 11);
  lastMoodUpdateTime = moodCurrentTime;
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t col = GameManagerInterface::seededRandomInt(moodRand, 0, kWidth - 1);
    const std::int32_t row = GameManagerInterface::seededRandomInt(moodRand, 0, kHeight - 1);
    Zibbo* z = getZibbo(col, row);
    if (z && z->state == S::ZIBBO_STATE_IN_BOARD && z->mood != M::ZIBBO_MOOD_ASLEEP && z->mood != M::ZIBBO_MOOD_DYING)
      z->setRandomNewMood();
  }
}

// Only several playfields exchange pieces, and a round has one: nothing ever waits to be lobbed,
// so these steps have nothing to move.
void ZibboBoard::lobZibboIfOneAvailable() {
  if (!zibboToBeLobbed) return;
}

void ZibboBoard::updateZibboBeingSent(float /*deltaTime*/) {}

void ZibboBoard::updateZibboBeingLobbed(float /*deltaTime*/) {}

// Ceiling -------------------------------------------------------------------------------------

void ZibboBoard::pushUp() {
  AudioManager::PlayButtonClick();
  const std::int32_t available = gameManager->options().mode == GameModeEnum::StoryQuest
                                     ? StoryQuest::Instance().GetPushRoofCount()
                                     : GameInventory::productBalance("push_roof");
  // With none left the button opens the store, and the ceiling stays where it is.
  if (available == 0 || available == -1) {
    gameManager->showStorePanel(GoodieTypes::PUSHROOF);
    return;
  }
  const float before = destYViseOffset;
  destYViseOffset = std::min(destYViseOffset + GameConstants::ZIBBO_HEIGHT, MAXIMUM_VISE_HEIGHT);
  viseDirectionMovingDown = false;
  // A push is used up only if the target really moved: at maximum height the button costs nothing,
  // and an unlimited supply is never charged.
  if (available != Gun::UNLIMITED_GOODIES && destYViseOffset - before > 1e-11f) GameInventory::take("push_roof", 1);
}

// Returns whether the target moved. With room for two rows and three asked for, the exact form
// refuses and changes nothing, while the other moves two and returns true.
bool ZibboBoard::pushViseUp(std::int32_t numberOfLevelsToPushUp, bool OnlyMoveIfExact) {
  if (OnlyMoveIfExact && getNumberOfLevelsViseCanGoUp() < numberOfLevelsToPushUp) return false;
  const float before = destYViseOffset;
  destYViseOffset = std::min(destYViseOffset + GameConstants::ZIBBO_HEIGHT * static_cast<float>(numberOfLevelsToPushUp),
                             MAXIMUM_VISE_HEIGHT);
  viseDirectionMovingDown = false;
  return destYViseOffset - before > 1e-11f;
}

void ZibboBoard::removeBottomRow() {
  const std::int32_t row = LastCalculatedRowWithZibboOffsetByVise();
  if (row < 0 || row >= kHeight) {
    log::warning("ZibboBoard:removeBottomRow: row " + TextFormat::integer(row) + " is off the board; nothing removed");
    return;
  }
  for (std::int32_t col = 0; col < kWidth; ++col)
    if (Zibbo* z = getZibbo(col, row)) {
      // The cell is emptied before the piece goes, and setZibbo marks the board as changed.
      setZibbo(nullptr, col, row);
      z->Destroy();
    }
}

// Continue offer ------------------------------------------------------------------------------

namespace {

using Ribbon = InAppPurchaseButton::RibbonDisplay;

constexpr std::string_view kOfferTitle = "Game Over";
constexpr std::string_view kOfferText = "You didn't save all the Zibbos";
constexpr std::string_view kOfferProduct = "Play On";
constexpr std::string_view kOfferPicture = "pushup_icon_rsrc";

// Out-of-range settings stop at the 32-bit limits instead of wrapping to some other number.
std::int32_t toInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// One less of a stored count, kept off the bottom of its range.
std::int64_t oneLess(std::int64_t value) { return value > INT64_MIN ? value - 1 : value; }

}  // namespace

// Not a plain question: a call can use up one blocked loss or start a new block, so ask once per
// loss.
bool ZibboBoard::shouldShowReviveOffer() {
  if (!RemoteConfigSettings::ReviveOfferEnabled() || reviveOfferDismissed) return false;
  if (RemoteConfigSettings::ReviveNumberOfFreeB4Paid() == 0 && RemoteConfigSettings::ReviveNumberOfPaidAfterFree() == 0)
    return false;
  if (GameSetup::gameMode == GameModeEnum::Tutorial) return false;
  // Every loss that gets this far counts one off the block, whatever the later gates say.
  const std::int64_t blocked = PlayerData::ReviveOfferNumberOfGameLoseToBlockUntil();
  PlayerData::setReviveOfferNumberOfGameLoseToBlockUntil(blocked > 0 ? blocked - 1 : 0);
  // Judged by the count before this loss was taken off: a stored 2 blocks two losses, and the
  // third can get an offer.
  if (blocked > 0) return false;
  const std::int32_t levels = getNumberOfLevelsViseCanGoUp();
  if (RemoteConfigSettings::ReviveMinNumOfLvlsViceCanGoUp() > levels) return false;
  if (RevivesInARow >= RemoteConfigSettings::MaxNumberOfRevivesInARow()) return false;
  if (levels == 1 && LastCalculatedLowestRowWithZibbo + LastCalculatedNumOfLevelsViseCanGoUp == kHeight) return false;
  // Starts the next block only when an offer is really going to be shown.
  PlayerData::setReviveOfferNumberOfGameLoseToBlockUntil(RemoteConfigSettings::ReviveNumberOfGameLoseToBlockUntil());
  return true;
}

// Runs a cycle of free offers followed by paid ones and refills both counts from the settings when
// both are used up. With 2 free and 1 paid it gives free, free, paid, then starts over. A paid
// offer is counted off here, as soon as it is chosen; a free one only when the player continues
// with it.
bool ZibboBoard::shouldShowFreeReviveOffer() {
  std::int64_t free = PlayerData::ReviveNumberOfFreeB4Paid();
  std::int64_t paid = PlayerData::ReviveNumberOfPaidAfterFree();
  if (free <= 0 && paid <= 0) {
    free = RemoteConfigSettings::ReviveNumberOfFreeB4Paid();
    paid = RemoteConfigSettings::ReviveNumberOfPaidAfterFree();
    PlayerData::setReviveNumberOfFreeB4Paid(free);
    PlayerData::setReviveNumberOfPaidAfterFree(paid);
  }
  if (free > 0 || paid < 1) return true;
  PlayerData::setReviveNumberOfPaidAfterFree(paid - 1);
  return false;
}

RateUsMessage* ZibboBoard::getRateUsMessage() const {
  GameObject* panel = gameManager->messagePanelObject();
  return panel ? panel->GetComponent<RateUsMessage>() : nullptr;
}

// The panel may hold the answer longer than the round lasts. The weak pointer lets a late tap find
// the board gone and do nothing but log.
std::function<void()> ZibboBoard::offerAnswer(void (ZibboBoard::*answer)(), const char* what) {
  return [self = std::weak_ptr<ZibboBoard*>(self_), answer, what] {
    const auto board = self.lock();
    if (board && *board)
      ((*board)->*answer)();
    else
      log::info(std::string("continue offer: ") + what + " came after its round; nothing happens");
  };
}

// Each answer passes this first, so a second tap or an answer after closing can't continue or
// charge twice.
bool ZibboBoard::offerOpen(const char* answer) const {
  if (ReviveOfferShowing) return true;
  log::info(std::string("continue offer: ") + answer + " with no offer open; nothing happens");
  return false;
}

// Input is blocked here and must be unblocked on each way out: a missing panel, dismissReviveGame
// or reviveGame.
void ZibboBoard::showReviveOffer() {
  gameManager->BlockInput(false);
  RateUsMessage* message = getRateUsMessage();
  if (!message) {
    log::info("continue offer: the play screen has no message panel; the round is lost");
    gameManager->UnblockInput(true);
    // Marks the offer as refused, so the next step's loss test goes straight to dying instead of
    // trying the panel again.
    reviveOfferDismissed = true;
    return;
  }
  // Asked only after the panel is found, because the answer can use up a paid offer.
  const bool free = shouldShowFreeReviveOffer();
  std::string price;
  Ribbon ribbon = Ribbon::None;
  std::function<void()> action;
  if (!free) {
    price = TextFormat::integer(RemoteConfigSettings::RevivePrice());
    action = offerAnswer(&ZibboBoard::onBuyReviveGame, "Play On");
  } else if (AdmobManager::instance().IsRewardedVideoLoaded()) {
    ribbon = Ribbon::ShowRewardedVideoFreeRibbon;
    action = offerAnswer(&ZibboBoard::onFreeRewardedVideoReviveGameClick, "Play On");
  } else {
    ribbon = Ribbon::ShowFreeRibbon;
    action = offerAnswer(&ZibboBoard::onFreeReviveGame, "Play On");
  }
  const InAppPurchaseButton playOn(std::string(kOfferProduct), price, ribbon, std::move(action), false);
  AnalyticsComponent::ReviveOfferImpression(free);
  const auto picture = Resources::hasSprite(kOfferPicture) ? Resources::getSprite(kOfferPicture) : nullptr;
  message->ShowCustomMessageWithInappButton(kOfferTitle, kOfferText, &playOn, nullptr,
                                            offerAnswer(&ZibboBoard::dismissReviveGame, "the close button"), true,
                                            picture, "yellow", !free);
  ReviveOfferShowing = true;
  log::info(std::string("continue offer: ") + (free ? "free" : "for " + price + " coins"));
}

void ZibboBoard::onFreeReviveGame() {
  if (!offerOpen("Play On")) return;
  AnalyticsComponent::ReviveOfferClick(true);
  PlayerData::setReviveNumberOfFreeB4Paid(oneLess(PlayerData::ReviveNumberOfFreeB4Paid()));
  reviveGame();
}

// Neither counts down nor revives: the offer stays open until OnGrantRewardedVideoRevive does
// both, so an unfinished video costs nothing.
void ZibboBoard::onFreeRewardedVideoReviveGameClick() {
  if (!offerOpen("Play On")) return;
  AnalyticsComponent::ReviveOfferClick(true);
  // The video's grant continues the round; its "revive" value is not read.
  gameManager->ShowRewardedVideoAd(
      {{"showMessage", "0"}, {"revive", "20"}, {"BonusSource", "rewarded_video_offer_at_revive"}});
}

void ZibboBoard::onBuyReviveGame() {
  if (!offerOpen("Play On")) return;
  // A price below nothing would pay the player for continuing.
  const std::int32_t price = std::max(0, toInt32(RemoteConfigSettings::RevivePrice()));
  // Too few coins leave the offer and the input block as they are, so the player can still close
  // it or try again.
  if (PlayerData::CoinBalance() < price) {
    log::info("continue offer: " + TextFormat::integer(price) + " coins needed; the offer stays open");
    return;
  }
  AnalyticsComponent::ReviveOfferClick(false);
  GameInventory::giveCurrency(-price);
  reviveGame();
}

// Doesn't end the round itself: with the refusal noted, the next loss test finds no offer to make
// and starts the dying phase.
void ZibboBoard::dismissReviveGame() {
  if (!offerOpen("the close button")) return;
  reviveOfferDismissed = true;
  ReviveOfferShowing = false;
  gameManager->UnblockInput(true);
}

void ZibboBoard::OnGrantRewardedVideoRevive() {
  if (!offerOpen("a rewarded continue")) return;
  PlayerData::setReviveNumberOfFreeB4Paid(oneLess(PlayerData::ReviveNumberOfFreeB4Paid()));
  reviveGame();
}

// Gives the player room according to how far the ceiling could still rise. With two or more rows
// it only goes up; with one it goes up and a rock is added; with none the bottom row is removed
// and two rocks are given.
void ZibboBoard::reviveGame() {
  // Read before the ceiling moves, since the choice of rocks below depends on the room there was.
  const std::int32_t levels = getNumberOfLevelsViseCanGoUp();
  if (levels == 0)
    removeBottomRow();
  else if (levels >= 1)
    pushViseUp(toInt32(RemoteConfigSettings::ReviveMaxNumOfLvlsViceCanGoUp()), false);
  Gun& gun = *gameplayManager->gun;
  gun.EmptyDangerBar();
  Zibbo* deck = gun.zibboOnDeck.get();
  // The first rock goes to the gun, or to the deck piece while the gun has no shot waiting.
  if (levels <= 1) {
    if (!gun.zibboNextToFire) {
      if (deck) deck->type = T::ZIBBO_TYPE_ROCK;
    } else {
      gun.loadGunWithSpecialZibbo(T::ZIBBO_TYPE_ROCK);
    }
  }
  // The second rock goes one place further back: to the deck piece, or to the piece that comes on
  // deck next.
  if (levels == 0) {
    if (!gun.zibboNextToFire)
      gun.nextZibboOnDeckIsBomb = true;
    else if (deck)
      deck->type = T::ZIBBO_TYPE_ROCK;
  }
  // A loss for want of a cell would otherwise end the round again at the next step.
  gun.resetCouldntFire();
  RevivesInARow += 1;
  gameManager->UnblockInput(true);
  if (RateUsMessage* message = getRateUsMessage()) message->hiderateUsMessagePanel();
  ReviveOfferShowing = false;
}

// Also finishes bursts, so it is part of the game's progress: the win test and atRest both wait
// for the list it empties.
void ZibboBoard::draw() {
  for (const auto& cell : zibboArray) {
    Zibbo* z = cell.get();
    if (!z) continue;
    // Other bursting pieces are left to the explodingZibboGroup loop below. Bursting dullbones are
    // drawn here because the final blast doesn't put them in that list.
    const bool shown = z->state == S::ZIBBO_STATE_IN_BOARD || z->state == S::ZIBBO_STATE_FALLING ||
                       z->state == S::ZIBBO_STATE_SHAKING || z->state == S::ZIBBO_STATE_DISINTEGRATING ||
                       (z->state == S::ZIBBO_STATE_EXPLODING && z->type == T::ZIBBO_TYPE_DULLBONE);
    if (shown) z->draw();
  }
  if (Zibbo* flying = zibboBeingFired.get()) {
    if (flying->state != S::ZIBBO_STATE_BEING_FIRED) throw std::logic_error("ZibboBoard:Draw zibboBeingFired");
    flying->draw();
  }
  if (Gun* gun = gameplayManager->gun.get()) {
    // While the deck piece is sliding into the gun it stands for the next shot, so the waiting one
    // is not drawn as well.
    if (Zibbo* next = gun->zibboNextToFire.get(); next && gun->deckToGunFrameCounter == 0) next->draw();
    if (Zibbo* deck = gun->zibboOnDeck.get()) deck->draw();
  }
  const bool explosionsOver = explosionTimer >= GameConstants::EXPLOSION_TIME;
  for (const Ref<Zibbo>& member : explodingZibboGroup) {
    Zibbo* z = member.get();
    if (!z) continue;
    z->draw();
    if (explosionsOver) {
      // Only if the cell still holds this piece: updateFromString can have put a new one there
      // during the burst.
      if (getZibbo(z->col, z->row) == z) setZibbo(nullptr, z->col, z->row);
      z->Destroy();
    }
  }
  if (explosionsOver) {
    explodingZibboGroup.clear();
    explosionTimer = 0;
  }
  if (jokerZibboActive)
    for (const auto& slot : spreadingZibbos)
      if (Zibbo* z = slot.get()) z->draw();
}

// Saved board ---------------------------------------------------------------------------------

namespace {

// The mood codes, indexed by mood.
constexpr std::string_view kMoodCodes = "5309671824";
// One character per column; the reader strips ceiling rows by this length, so it must match the
// board's width.
constexpr std::string_view kCeilingRow = "000000000";

// Falls back to '0', which the reader takes for an empty cell.
char typeCode(T type) {
  const std::int32_t t = toInt(type);
  if (t >= 1 && t <= 9) return static_cast<char>('0' + t);
  if (type == T::ZIBBO_TYPE_WILDCARD) return ';';
  if (type == T::ZIBBO_TYPE_JOKER) return ':';
  return '0';
}

// Each digit occurs once in the table, so getZibboMoodFromString can search it backwards: mood 1
// is written as '3', and '3' is found at index 1.
char moodCode(std::int32_t mood) {
  return mood >= 0 && mood < static_cast<std::int32_t>(kMoodCodes.size()) ? kMoodCodes[static_cast<std::size_t>(mood)]
                                                                          : '0';
}

// The code at p, or none past the end.
std::string_view codeAt(std::string_view codes, std::size_t p) {
  // An empty code reads as a default in each parser: no piece, angry, the classic set and no
  // starter.
  return p < codes.size() ? codes.substr(p, 1) : std::string_view{};
}

std::string length(const std::string& text) { return TextFormat::integer(static_cast<std::int64_t>(text.size())); }

}  // namespace

std::string ZibboBoard::GetStringFromMood(std::int32_t mood) { return std::string(1, moodCode(mood)); }

ZibboTypeEnum ZibboBoard::getZibboTypeFromString(std::string_view code) {
  if (code.size() != 1) return T::ZIBBO_TYPE_INVALID;
  const char c = code.front();
  if (c >= '1' && c <= '9') return static_cast<T>(c - '0');
  if (c == ';') return T::ZIBBO_TYPE_WILDCARD;
  if (c == ':') return T::ZIBBO_TYPE_JOKER;
  return T::ZIBBO_TYPE_INVALID;
}

ZibboMoodEnum ZibboBoard::getZibboMoodFromString(std::string_view code) {
  const std::size_t mood = code.size() == 1 ? kMoodCodes.find(code.front()) : std::string_view::npos;
  return mood == std::string_view::npos ? M::ZIBBO_MOOD_ANGRY : static_cast<M>(mood);
}

ZibboSet ZibboBoard::getZibboSetFromString(std::string_view code) {
  return code == "1" ? ZibboSet::New : ZibboSet::Classic;
}

bool ZibboBoard::getStarterZibboFromString(std::string_view code) { return code == "1"; }

// Writes four strings of equal length, one character per cell, row by row: type, art set, mood and
// starter flag. The rows the ceiling has come down are put first as zeros, and as many grid rows
// are left off the bottom, so the length is always one board.
void ZibboBoard::fillPackedBuffer() {
  // The target, not where the ceiling is sliding through: a resumed ceiling starts in place.
  const float rows = std::nearbyint((STARTING_VISE_OFFSET - destYViseOffset) / GameConstants::ZIBBO_HEIGHT);
  std::int32_t ceilingRows = 0;
  if (rows > static_cast<float>(kHeight)) {
    // No board has room for that; the string still holds exactly one board.
    log::warning("ZibboBoard:fillPackedBuffer: the ceiling is more than " + TextFormat::integer(kHeight) +
                 " rows down; saved as " + TextFormat::integer(kHeight));
    ceilingRows = kHeight;
  } else if (rows > 0) {
    ceilingRows = static_cast<std::int32_t>(rows);
  }

  std::string* const buffers[] = {&packedZibboBuffer, &packedZibboSetBuffer, &packedZibboMoodBuffer,
                                  &packedStarterZibboBuffer};
  for (std::string* buffer : buffers) {
    buffer->clear();
    buffer->reserve(PACKED_ZIBBO_BUFFER_SIZE_IN_BYTES);
    for (std::int32_t k = 0; k < ceilingRows; ++k) buffer->append(kCeilingRow);
  }

  // Empty cells repeat the last piece's codes. Before any piece the mood is the neutral '5', not
  // '0', and that is what separates an empty top row from a ceiling row when reading.
  char mood = moodCode(toInt(M::ZIBBO_MOOD_NEUTRAL)), set = '0', starter = '0';
  for (std::int32_t row = 0; row <= kHeight - 1 - ceilingRows; ++row)
    for (std::int32_t col = 0; col < kWidth; ++col) {
      if (kWidth * (ceilingRows + row) + col >= PACKED_ZIBBO_BUFFER_SIZE_IN_BYTES)
        throw std::logic_error("ZibboBoard:fillPackedBuffer");
      const Zibbo* z = getZibbo(col, row);
      // A falling piece is already lost to the board, so its cell is saved as empty.
      const char type = z && z->state != S::ZIBBO_STATE_FALLING ? typeCode(z->type) : '0';
      if (type != '0') {
        mood = moodCode(toInt(z->mood));
        set = z->zibboSet == ZibboSet::New ? '1' : '0';
        starter = z->starterZibbo ? '1' : '0';
      }
      packedZibboBuffer += type;
      packedZibboMoodBuffer += mood;
      packedZibboSetBuffer += set;
      packedStarterZibboBuffer += starter;
    }
}

// Rebuilds the ceiling height first and then the cells, because piece positions depend on the
// offset. It works on a board that already has pieces: matching cells reuse them and cells without
// a saved piece burst. Groups and the type list are refreshed at the end.
void ZibboBoard::updateFromString(const std::string& board, const std::string& moods, const std::string& sets,
                                  const std::string& starters) {
  std::string_view types = board, moodCodes = moods, setCodes = sets, starterCodes = starters;
  const bool codesShort =
      moodCodes.size() < types.size() || setCodes.size() < types.size() || starterCodes.size() < types.size();

  // Leading rows the ceiling had come down are "000000000" in every string. An empty grid row
  // below them is too in the types, but its moods repeat the last piece's code, '5' before any
  // piece: the moods tell the two apart. A mood row too short to tell counts as ceiling, as
  // every reading did before. A board never has more than its height of ceiling rows.
  auto ceilingRowNext = [&] {
    if (!types.starts_with(kCeilingRow)) return false;
    return moodCodes.size() < kCeilingRow.size() || moodCodes.starts_with(kCeilingRow);
  };
  destYViseOffset = STARTING_VISE_OFFSET;
  // Two leading ceiling rows lower the target by two piece heights and are cut from all four
  // strings, so index 0 then means grid row 0 in each of them.
  for (std::int32_t k = 0; k < kHeight && ceilingRowNext(); ++k) {
    destYViseOffset -= GameConstants::ZIBBO_HEIGHT;
    for (std::string_view* codes : {&types, &moodCodes, &setCodes, &starterCodes})
      codes->remove_prefix(std::min<std::size_t>(kCeilingRow.size(), codes->size()));
  }
  // The ceiling starts at its target, so loading shows no slide and triggers no drill sound.
  yViseOffset = destYViseOffset;

  if (types.size() < static_cast<std::size_t>(kWidth) || codesShort)
    log::warning("ZibboBoard:updateFromString: saved board of " + length(board) + " cells with " + length(moods) +
                 " moods, " + length(sets) + " sets and " + length(starters) +
                 " starter flags; the missing cells are empty and the missing codes read as defaults");

  for (std::int32_t row = 0; row < kHeight; ++row)
    for (std::int32_t col = 0; col < kWidth; ++col) {
      // After ceiling rows were cut the strings end before the last grid rows; those read as
      // empty.
      const auto p = static_cast<std::size_t>(col + kWidth * row);
      const T type = getZibboTypeFromString(codeAt(types, p));
      Zibbo* existing = getZibbo(col, row);
      if (type == T::ZIBBO_TYPE_INVALID) {
        // A piece with no place in the saved board bursts instead of vanishing, and draw clears
        // its cell. One already bursting must not be listed twice.
        if (existing && existing->state != S::ZIBBO_STATE_EXPLODING) {
          existing->setState(S::ZIBBO_STATE_EXPLODING);
          explodingZibboGroup.push_back(existing);
        }
        continue;
      }
      // A piece already bursting finishes its burst; the cell takes a new one.
      Zibbo* z = existing && existing->state != S::ZIBBO_STATE_EXPLODING ? existing : gameManager->InstanciateZibbo();
      z->InitZibbo(type, getZibboMoodFromString(codeAt(moodCodes, p)), getZibboSetFromString(codeAt(setCodes, p)),
                   S::ZIBBO_STATE_IN_BOARD, row, col, gameManager, gameplayManager);
      // InitZibbo doesn't touch this flag, so a reused piece would otherwise keep its old one.
      z->starterZibbo = getStarterZibboFromString(codeAt(starterCodes, p));
      z->row = row;
      z->col = col;
      z->xPos = getXPosition(col, row);
      z->yPos = getYPosition(col, row);
      // InitZibbo drew the piece at position 0; this draw puts it on its cell.
      z->draw();
      setZibbo(z, col, row);
    }

  // Only after every cell is filled, or pieces whose support had not been loaded yet would be set
  // falling.
  gameplayManager->recalculateBoardLists();
  updateZibboPresence();
}

}  // namespace zibbo
