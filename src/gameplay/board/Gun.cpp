/*
 * Runs the launcher of a playfield: it holds the loaded piece and the one on deck, traces shots
 * and the aim line, moves the danger bar and swaps boosters in. A shot goes from fireZibbo through
 * a path trace to the board, which then holds the flying piece, while UpdateGun counts down the
 * reload and moves the deck piece into the gun. isFiringEnabled gates shots and booster changes
 * alike. init has to follow construction, as it creates the first two pieces. New pieces draw from
 * the playfield's seeded zibboRand, so the number and order of draws matter.
 */
#include "gameplay/board/Gun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/StyleBonus.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/Options.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/modes/Tutorial.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"

namespace zibbo {

// The resting place of the loaded piece and also the start point of both path traces, so moving it
// shifts every shot and the aim line together.
float Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION = -0.03f;
float Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION = -3.47f;

namespace {

using S = ZibboStateEnum;
using T = ZibboTypeEnum;
using G = GameModeEnum;

// These three tables are indexed by story step through storyStepValue and apply in the story's mix
// mode. Later steps bring fewer free rocks, a faster filling bar and less relief.
constexpr std::array<float, 3> kStoryRockChance{0.1f, 0.083f, 0.067f};
constexpr std::array<float, 3> kStoryFillMultiplier{0.5f, 0.75f, 1.0f};
constexpr std::array<float, 3> kStoryReliefMultiplier{2.0f, 1.5f, 1.0f};

constexpr Color kIndicatorYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr Color kIndicatorRed{1.0f, 0.0f, 0.0f, 1.0f};

// The goodie-bar entries in the order the bar is filled, with their storage names.
struct BarEntry {
  GoodieTypes goodie;
  std::string_view storeItemId;
};
// This order differs from the goodies array of the gun, which is indexed by the numeric goodie
// type, so an index into one must not be used on the other.
constexpr std::array<BarEntry, 5> kBarEntries{{{GoodieTypes::BOMB, "bomb"},
                                               {GoodieTypes::JOKER, "joker"},
                                               {GoodieTypes::WILDCARD, "wildcard"},
                                               {GoodieTypes::DANGERBAR, "danger_bar"},
                                               {GoodieTypes::PUSHROOF, "push_roof"}}};

void play(AudioManager::ClipField clip) { AudioClipExtension::Play2D(AudioManager::clip(clip)); }

// A count of -1 is treated like 0, so both lead to the store panel instead of a booster.
bool noneLeft(std::int32_t count) { return count == 0 || count == -1; }

GameObject* sceneObject(std::string_view name) {
  World* world = World::current();
  return world ? world->Find(name) : nullptr;
}

// Stops at the target instead of passing it, and the zero-length test avoids a division by zero.
// From (0, 0) towards (3, 4) by 2 the length is 5, giving (1.2, 1.6).
Vec2 moveTowards(Vec2 from, Vec2 to, float distance) {
  const Vec2 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length <= distance || length <= 0.0f) return to;
  return from + d * (distance / length);
}

float distanceBetween(Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

// The playfield must already own its board, because the gun takes a plain pointer to it here and
// does not keep it alive. The starting angle of half pi points straight up.
Gun::Gun(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn)
    : gunAngleRad(std::numbers::pi_v<float> / 2.0f),
      AIMER_NUMBER_OF_BOUNCES_TO_SHOW(1),
      AIMER_DISTANCE_FROM_TARGET(GameConstants::ZIBBO_HEIGHT),
      AIMER_DISTANCE_OF_AIMER_FROM_WALL(2.0f * GameConstants::ZIBBO_WIDTH),
      goodies{{{T::ZIBBO_TYPE_ROCK, "bomb"}, {T::ZIBBO_TYPE_WILDCARD, "wildcard"}, {T::ZIBBO_TYPE_JOKER, "joker"}}},
      gameManager(gameManagerIn),
      gameplayManager(gameplayManagerIn),
      zibboBoard(gameplayManagerIn->zibboBoard.get()) {
  gameManager->SetupGunPositions(*this);
  // Amount and target are restored together; setting only the target would make the bar crawl up
  // from its old level and block firing meanwhile.
  if (gameManager->continuingFromSavedGame()) energyAmount = energyTarget = gameplayManager->savedEnergy;
  spriteCannon = sceneObject("cannon");
  spriteEnergy = sceneObject("energy");
  // Remembered because draw moves the indicator along x only and needs the original y and z.
  if (GameObject* energy = spriteEnergy.get()) tempEnergyPosition = energy->transform().localPosition();
  setVars = ZibboSetManager::GetSetVariables(gameManager->options().zibboSet);
}

// The loaded piece is created before the deck piece, and both take values from the same generator,
// so swapping the two calls would change the pieces a seed produces.
void Gun::init() {
  createInitialZibboInGun();
  createNewOnDeckZibbo();
  if (PlayerData::UsingStoryQuestMode()) gameManager->SetGoodieIconsToClassicIcons();
  for (const BarEntry& entry : kBarEntries)
    gameManager->updateGoodieCount(entry.goodie, getGoodieCount(entry.goodie), true);
  // The callback captures this, so the subscription must not outlive the gun.
  goodsBalanceSubscription_ = GameInventory::onGoodsBalanceChangedEvent.subscribe(
      [this](const std::string& productId, std::int32_t balance) { onGoodBalanceChanged(productId, balance); });
  for (Goodie& goodie : goodies) goodie.isActive = false;
  mEnergyFlashTimer = 0;
  mEnergyFlashing = mEnergyWarning = false;
  spotlightGO = sceneObject("Aimer");
  GameObject* aimer = spotlightGO.get();
  spotlightLine = aimer ? aimer->GetComponent<LineRenderer>() : nullptr;
}

// Frame step ----------------------------------------------------------------------------------

void Gun::UpdateGun(float deltaTime) {
  // fireTimer is the gun's own clock, built from frame times. The firing interval and the flight
  // along the trail are both measured on it, so they stand still when no frames run.
  fireTimer += deltaTime;

  const StyleBonus* style = gameplayManager->styleBonus;
  // In Time Attack the bar fills with time instead of shots, on playfield 0 only, and it waits
  // while a style animation plays.
  if (gameManager->options().mode == G::TimeAttack && gameplayManager->playfieldIndex == 0 &&
      !(style && style->styleAnimationPlaying)) {
    energyTarget += getEnergyVelocity() * deltaTime;
    if (energyTarget > 1.0f) {
      // A full bar lowers the board and counts as a move without a shot: the last fired type
      // becomes invalid, and boardChanged is raised for the board. Whatever the target had above 1
      // is dropped.
      zibboBoard->pushDown();
      energyTarget = 0;
      gameplayManager->lastGunAngle = gunAngleRad;
      gameplayManager->lastFiredType = T::ZIBBO_TYPE_INVALID;
      zibboBoard->boardChanged = true;
    }
  }

  // The reload counts frames that each last longer than a minimum time. The timer restarts from
  // zero without carrying the remainder, so one long frame takes off a single count.
  if (deckToGunFrameCounter >= 1) {
    deckToGunFrameTimer += deltaTime;
    if (deckToGunFrameTimer > DECK_TO_GUN_MIN_TIME_PER_FRAME) {
      --deckToGunFrameCounter;
      deckToGunFrameTimer = 0;
      if (deckToGunFrameCounter == 0) finishDeckToGun();
    }
  }

  // The shown level follows the target at 0.25 per second and is clamped so it cannot overshoot. A
  // rise from 0.50 to 0.55 takes 0.2 seconds, and isFiringEnabled refuses shots for that time.
  if (energyAmount < energyTarget)
    energyAmount = std::min(energyTarget, energyAmount + 0.25f * deltaTime);
  else if (energyAmount > energyTarget)
    energyAmount = std::max(energyTarget, energyAmount - 0.25f * deltaTime);
  updateDangerBands(deltaTime);

  if (Zibbo* z = zibboNextToFire.get()) z->UpdateZibbo(deltaTime);
  if (Zibbo* z = zibboOnDeck.get()) z->UpdateZibbo(deltaTime);

  // justFired stays set until firing is possible again, which means the last shot has resolved and
  // the reload is done. Clearing it first gives one lob attempt per shot.
  if (gameplayManager->gunEnabled && justFired && isFiringEnabled() && gameplayManager->playfieldIndex == 0) {
    justFired = false;
    zibboBoard->lobZibboIfOneAvailable();
  }
}

// Ends a running reload at once. Without one it does nothing, which matters because
// finishDeckToGun would otherwise replace a piece that is still loaded.
void Gun::completeDeckToGun() {
  if (deckToGunFrameCounter < 1) return;
  deckToGunFrameCounter = 0;
  deckToGunFrameTimer = 0;
  finishDeckToGun();
}

// The deck piece itself moves into the gun; no copy is made. Its deck reference is dropped before
// the next piece is created, so the two references do not name the same piece.
void Gun::finishDeckToGun() {
  if (Zibbo* next = zibboOnDeck.get()) {
    next->rotAngle = 0;
    next->state = S::ZIBBO_STATE_IN_GUN;
    next->xPos = ZIBBO_NEXT_TO_FIRE_X_POSITION;
    next->yPos = ZIBBO_NEXT_TO_FIRE_Y_POSITION;
    zibboNextToFire = next;
  }
  zibboOnDeck = nullptr;
  createNewOnDeckZibbo();
}

void Gun::updateDangerBands(float deltaTime) {
  const auto warn = AudioManager::clip(&AudioManager::redPlasmaWarn);
  if (energyAmount >= 1.0f - ENERGY_INCREMENT_PER_SHOT) {
    if (!mEnergyFlashing) {
      AudioClipExtension::PlayLoop(warn, 1.0f, false);
      mEnergyFlashing = true;
    }
    // The timer cycles through about one second, and draw picks the indicator colour by comparing
    // it with ENERGY_FLASH_TIME.
    mEnergyFlashTimer += deltaTime;
    if (mEnergyFlashTimer > 1.0f) mEnergyFlashTimer = 0;
  } else if (energyAmount >= 1.0f - 2.0f * ENERGY_INCREMENT_PER_SHOT) {
    mEnergyFlashing = false;
    if (!mEnergyWarning) {
      AudioClipExtension::PlayLoop(warn, 0.25f, false);
      mEnergyWarning = true;
      gameManager->FlashDangerGoodie();
    }
  } else {
    // Either flag may be set when the bar falls out of both bands, so each is checked and the loop
    // stopped before the timer is reset.
    if (mEnergyFlashing) {
      AudioClipExtension::StopLoop(warn);
      mEnergyFlashing = false;
    }
    if (mEnergyWarning) {
      AudioClipExtension::StopLoop(warn);
      mEnergyWarning = false;
    }
    mEnergyFlashTimer = 0;
  }
}

// The cannon has zero rotation when aiming straight up, hence the subtraction of half pi before
// converting to degrees: an angle of half pi plus 0.1 gives about 5.7 degrees. The energy level is
// clamped for display because a shot can lift the bar above 1.
void Gun::draw() {
  if (GameObject* cannon = spriteCannon.get())
    cannon->transform().setLocalRotation((gunAngleRad - std::numbers::pi_v<float> / 2.0f) * 57.29578f);
  if (GameObject* energy = spriteEnergy.get()) {
    const float level = std::clamp(energyAmount, 0.0f, 1.0f);
    const float x = setVars.energy0XPosition + (setVars.energy100XPosition - setVars.energy0XPosition) * level;
    energy->transform().setLocalPosition({x, tempEnergyPosition.y, tempEnergyPosition.z});
    if (auto* sprite = energy->GetComponent<SpriteRenderer>())
      sprite->setColor(mEnergyFlashTimer > ENERGY_FLASH_TIME ? kIndicatorYellow : kIndicatorRed);
  }
}

// Firing --------------------------------------------------------------------------------------

bool Gun::isFiringEnabled() const {
  const ZibboBoard& b = *zibboBoard;
  return !b.zibboBeingFired && !b.zibboCurrentlyFalling && !b.rockZibboActive && !b.dying && !b.jokerZibboActive &&
         b.explodingZibboGroup.empty() && energyAmount >= energyTarget &&
         timeLastFired <= fireTimer - MINIMUM_TIME_BETWEEN_FIRINGS && zibboNextToFire && zibboOnDeck;
}

// The path is traced before anything is spent, so a shot with no cell to land in leaves the piece
// loaded and charges neither bar nor booster.
void Gun::fireZibbo() {
  if (!isFiringEnabled()) return;
  if (gameManager->OldAimEnabled())
    getZibboFireInfo();
  else
    SetPath(true);
  if (couldntFire) return;

  Zibbo* piece = zibboNextToFire.get();
  gameplayManager->lastGunAngle = gunAngleRad;
  gameplayManager->lastFiredType = piece->type;
  justFired = true;
  piece->setState(S::ZIBBO_STATE_BEING_FIRED);
  // The board takes over the reference to the piece here, before the gun lets go of it further
  // down.
  zibboBoard->zibboBeingFired = piece;
  // Rocks and jokers cost no energy, and in Time Attack the bar is driven by UpdateGun instead.
  if (piece->type != T::ZIBBO_TYPE_ROCK && piece->type != T::ZIBBO_TYPE_JOKER &&
      gameManager->options().mode != G::TimeAttack)
    incrementEnergyPercent(ENERGY_INCREMENT_PER_SHOT);
  deckToGunFrameTimer = 0;
  deckToGunFrameCounter = DECK_TO_GUN_FRAMES;
  play(&AudioManager::fireZibbo);
  if (GameObject* cannon = spriteCannon.get())
    if (auto* animator = cannon->GetComponent<SpriteAnimator>();
        animator && animator->sheet() && animator->sheet()->animation(0))
      animator->Play(0);
  if (gameplayManager->playfieldIndex == 0) gameManager->gameStats().zibbosUsed += 1;
  timeLastFired = fireTimer;
  // An empty gun keeps isFiringEnabled false until the deck piece has moved up.
  zibboNextToFire = nullptr;
  // The booster has been used, so its flag is cleared without giving the item back.
  deactivateAllGoodies(false);
}

std::int32_t Gun::GetCol(float x, float y) const { return static_cast<std::int32_t>(zibboBoard->getRowCol(x, y).x); }

// getRowCol returns the column in x and the row in y. Only the row is wanted here, so the x passed
// in is an arbitrary fixed value.
std::int32_t Gun::GetRow(float y) const { return static_cast<std::int32_t>(zibboBoard->getRowCol(1.0f, y).y); }

float Gun::GetX(std::int32_t col, std::int32_t row) const { return zibboBoard->getXPosition(col, row); }

float Gun::GetY(std::int32_t row) const { return zibboBoard->getYPosition(1, row); }

ZibboTypeEnum Gun::MapValue(std::int32_t col, std::int32_t row) const {
  const Zibbo* z = zibboBoard->getZibbo(col, row);
  return z ? z->type : T::ZIBBO_TYPE_INVALID;
}

// Returns the length along the unit direction to the lower boundary of the row above; row numbers
// fall towards the ceiling. Row 0 has none above it, so one piece height is returned and the trace
// moves on until it meets the ceiling.
float Gun::vDistToNextRow(std::int32_t row, float y, float dy) const {
  if (row - 1 < 0) return GameConstants::ZIBBO_HEIGHT;
  return (GetY(row - 1) - GameConstants::ZIBBO_HEIGHT2 - y) / dy;
}

// Sideways counterpart of vDistToNextRow, also a length along the ray. In an outer column the
// limit is the wall line, half a piece inside the edge, because the path follows the piece's
// centre; isWall reports that case.
float Gun::hDistToNextCol(std::int32_t col, std::int32_t row, float x, float dx, bool& isWall) const {
  const float w2 = GameConstants::ZIBBO_WIDTH2;
  isWall = false;
  if (dx > 0) {
    if (col == GameConstants::BOARD_WIDTH - 1) {
      isWall = true;
      return (Zibbo::rightEdge - w2 - x) / dx;
    }
    return (GetX(col + 1, row) - w2 - x) / dx;
  }
  if (dx < 0) {
    if (col == 0) {
      isWall = true;
      return (Zibbo::leftEdge + w2 - x) / dx;
    }
    const float t = (GetX(col - 1, row) + w2 - x) / dx;
    return t < 0 ? -t : t;
  }
  // A vertical ray crosses no column boundary, and the large value lets the row step win.
  return 999.0f;
}

// Walks the ray from cell to cell, recording a corner at each wall, until it meets the ceiling or
// an occupied cell. X and Y hold the corners and DX the sideways direction leaving each one, with
// 0 at the end. The firing call stores the path and landing cell for the flight; the aiming call
// stores only the corner points for the line.
void Gun::SetPath(bool firingZibbo) {
  const float s = std::sin(gunAngleRad), c = std::cos(gunAngleRad);
  const float h2 = GameConstants::ZIBBO_HEIGHT2, w2 = GameConstants::ZIBBO_WIDTH2;
  const float v = zibboBoard->yViseOffset;
  constexpr std::int32_t lastCol = GameConstants::BOARD_WIDTH - 1;

  std::array<float, MAX_PATH_POINTS> X{}, Y{}, DX{};
  if (firingZibbo)
    if (Zibbo* piece = zibboNextToFire.get()) piece->setVelocity(c, s);

  X[0] = ZIBBO_NEXT_TO_FIRE_X_POSITION;
  Y[0] = ZIBBO_NEXT_TO_FIRE_Y_POSITION;
  DX[0] = c;
  float px = X[0], py = Y[0];
  // f and g are the current column and row, d is the current sideways direction, j is the next
  // free corner slot and n becomes the index of the last point.
  std::int32_t f = GetCol(px, py), g = GetRow(py);
  float d = c;
  std::int32_t j = 1, n = 0;
  std::int32_t destCol = f, destRow = g;

  for (std::int32_t i = 0;; ++i) {
    const float tRow = vDistToNextRow(g, py, s);
    bool wall = false;
    const float tCol = hDistToNextCol(f, g, px, d, wall);
    // Advances to whichever boundary is nearer, plus a small nudge so that the next lookup falls
    // in the new cell. With the column 0.20 ahead and the row 0.35 ahead, the ray moves 0.21.
    if (tCol < tRow) {
      px += (tCol + 0.01f) * d;
      py += (tCol + 0.01f) * s;
    } else {
      // The wall flag belonged to the column crossing, which is not the one taken, so leaving it
      // set would cause a false bounce.
      wall = false;
      px += (tRow + 0.001f) * d;
      py += (tRow + 0.001f) * s;
    }

    std::int32_t o = GetCol(px, py), m = GetRow(py);
    // The nudge can carry the point past an outer column; it is put back on the board before the
    // cell is looked up.
    if (o < 0) {
      o = 0;
      px = GetX(0, m);
    } else if (o > lastCol) {
      o = lastCol;
      px = GetX(lastCol, m);
    }

    if (wall) {
      // The corner is where the line from the last corner meets the wall line; the cell it
      // reaches is taken without looking for a piece.
      X[j] = d < 0 ? Zibbo::leftEdge + w2 : Zibbo::rightEdge - w2;
      // Rise is run times s over d, measured from the previous corner. With d 0.6 and s 0.8, a run
      // of 1.5 to the wall gives a rise of 2.0.
      Y[j] = Y[j - 1] + s * (X[j] - X[j - 1]) / d;
      DX[j] = -d;
      px = X[j];
      py = Y[j];
      m = GetRow(py);
      o = d < 0 ? 0 : lastCol;
      // The flip has to come after the corner and the wall column, since both depend on the
      // direction of arrival.
      d = -d;
      // The ceiling sits at the vise offset, and the path ends once the piece's top edge passes
      // it. The landing cell is the last one visited before the crossing.
      ++j;
    } else if (py + h2 - v > 0) {
      Y[j] = v - h2;
      X[j] = X[j - 1] + d * (v - Y[j - 1] - 0.5f) / s;
      DX[j] = 0;
      destCol = f;
      destRow = g;
      n = j;
      break;
    } else if (MapValue(o, m) != T::ZIBBO_TYPE_INVALID) {
      // Looks a little way back along the ray for the cell just left. If that one is off the board
      // or occupied, the cell of the previous step is used instead.
      const float bx = px - 0.01f * d, by = py - 0.01f * s;
      const std::int32_t bc = GetCol(bx, by), br = GetRow(by);
      if (bc >= 0 && bc <= lastCol && MapValue(bc, br) == T::ZIBBO_TYPE_INVALID) {
        destCol = bc;
        destRow = br;
      } else {
        destCol = f;
        destRow = g;
      }
      X[j] = px;
      Y[j] = py;
      DX[j] = 0;
      n = j;
      break;
    }
    f = o;
    g = m;
    if (i >= MAX_PATH_STEPS - 1 || j >= MAX_PATH_CORNERS) {
      // Never reached in play; the cut point ends the path, in the spare slot at worst.
      destCol = o;
      destRow = m;
      X[j] = px;
      Y[j] = py;
      DX[j] = 0;
      n = j;
      break;
    }
  }

  // An occupied landing cell is swapped for its neighbour on the side the piece came from:
  // arriving leftwards at column 4 gives column 5. If that is off the board or taken too, only a
  // real shot is refused; the aim line is still drawn.
  if (MapValue(destCol, destRow) != T::ZIBBO_TYPE_INVALID) {
    const float last = DX[static_cast<std::size_t>(n - 1)];
    if (last < 0)
      ++destCol;
    else if (last > 0)
      --destCol;
    // A shift off the board (from an occupied wall cell) has no cell to land in.
    const bool blocked = destCol < 0 || destCol > lastCol || MapValue(destCol, destRow) != T::ZIBBO_TYPE_INVALID;
    if (blocked && firingZibbo) couldntFire = true;
  }

  const auto count = static_cast<std::size_t>(n) + 1;
  if (firingZibbo) {
    // stopx and stopy are a column and a row, while targetx and targety are world positions whose
    // last valid index is maxsteps.
    targetx = X;
    targety = Y;
    targetdx = DX;
    targetstep = 0;
    maxsteps = n;
    stopx = destCol;
    stopy = destRow;
  } else {
    xTrailSpotLight.assign(X.begin(), X.begin() + static_cast<std::ptrdiff_t>(count));
    yTrailSpotLight.assign(Y.begin(), Y.begin() + static_cast<std::ptrdiff_t>(count));
  }
}

// The old aim: marches in steps of a third of the fire velocity and records points spaced evenly
// in time for getXYTrail. It hands the landing cell to the board instead of storing corners as
// SetPath does.
void Gun::getZibboFireInfo() {
  float vx = ZIBBO_FIRE_MAGNITUDE * std::cos(gunAngleRad);
  const float vy = ZIBBO_FIRE_MAGNITUDE * std::sin(gunAngleRad);
  float px = ZIBBO_NEXT_TO_FIRE_X_POSITION, py = ZIBBO_NEXT_TO_FIRE_Y_POSITION;
  trailTotalTime = 0;
  numBanksLastFired = 0;
  xTrail.clear();
  yTrail.clear();
  bool haveDest = false;
  std::int32_t destCol = 0, destRow = 0;

  // The path always rises, so it reaches row 0 within a few thousand steps; the bound only
  // guards against a broken geometry.
  for (std::int32_t step = 0; step < 100000; ++step) {
    // Two points ahead of the centre on either side catch pieces the centre alone would slip past.
    const float probes[3][2] = {{px - 0.04f, py + 0.04f}, {px + 0.04f, py + 0.04f}, {px, py}};
    bool hit = false, reachedTop = false;
    for (int k = 0; k < 3; ++k) {
      const Vec2 rc = zibboBoard->getRowCol(probes[k][0], probes[k][1]);
      const auto col = static_cast<std::int32_t>(rc.x), row = static_cast<std::int32_t>(rc.y);
      const Zibbo* z = zibboBoard->getZibbo(col, row);
      // An empty cell in row 0 under the centre ends the march, as there is nothing above to hit.
      if (k == 2 && row == 0 && !z) {
        destCol = col;
        destRow = row;
        haveDest = reachedTop = true;
        break;
      }
      // Falling pieces do not stop a shot. Each probe over a free cell renews the destination,
      // even on the step that hits, and the centre comes last so its cell is preferred.
      if (z && z->state != S::ZIBBO_STATE_FALLING) {
        hit = true;
      } else {
        destCol = col;
        destRow = row;
        haveDest = true;
      }
    }
    if (reachedTop) break;
    if (!hit) {
      xTrail.push_back(px);
      yTrail.push_back(py);
      trailTotalTime += TRAIL_STEP;
    }
    px += vx / 3.0f;
    py += vy / 3.0f;
    if (px < Zibbo::leftEdge) {
      // Mirrors the overshoot back inside the wall: with an edge at -2.0, a position of -2.1
      // becomes -1.9.
      px = 2.0f * Zibbo::leftEdge - px;
      vx = -vx;
      ++numBanksLastFired;
    } else if (px > Zibbo::rightEdge) {
      px = 2.0f * Zibbo::rightEdge - px;
      vx = -vx;
      ++numBanksLastFired;
    }
    if (hit) break;
  }

  if (!haveDest) {
    couldntFire = true;
    return;
  }
  // The velocity set here has the sideways sign left after the banks, not the one at launch.
  if (Zibbo* piece = zibboNextToFire.get()) {
    piece->xPos = ZIBBO_NEXT_TO_FIRE_X_POSITION;
    piece->yPos = ZIBBO_NEXT_TO_FIRE_Y_POSITION;
    piece->setVelocity(vx, vy);
  }
  const float cx = zibboBoard->getXPosition(destCol, destRow), cy = zibboBoard->getYPosition(destCol, destRow);
  // Drops the points level with or above the cell's centre so that the piece does not overshoot
  // and drop back. This relies on the trail rising throughout. The centre then becomes the last
  // point.
  while (!yTrail.empty() && yTrail.back() >= cy) {
    xTrail.pop_back();
    yTrail.pop_back();
    trailTotalTime -= TRAIL_STEP;
  }
  xTrail.push_back(cx);
  yTrail.push_back(cy);
  trailTotalTime += TRAIL_STEP;
  zibboBoard->setFiringDestinationCell(destCol, destRow);
}

// Turns the elapsed share of the flight into a position between two trail points. With 5 points
// and a share of 0.6, along is 2.4, so the result is 60 percent of point 2 and 40 percent of point
// 3. At the end both indices clamp to the last point.
Vec2 Gun::getXYTrail() const {
  if (xTrail.empty()) return {ZIBBO_NEXT_TO_FIRE_X_POSITION, ZIBBO_NEXT_TO_FIRE_Y_POSITION};
  const float a = trailTotalTime > 0 ? std::min((fireTimer - timeLastFired) / trailTotalTime, 1.0f) : 1.0f;
  const auto last = static_cast<std::int32_t>(xTrail.size()) - 1;
  const float along = a * static_cast<float>(last);
  const auto k = static_cast<std::int32_t>(along);
  const auto i0 = static_cast<std::size_t>(std::min(k, last)), i1 = static_cast<std::size_t>(std::min(k + 1, last));
  const float frac = along - static_cast<float>(k);
  return {(1.0f - frac) * xTrail[i0] + frac * xTrail[i1], (1.0f - frac) * yTrail[i0] + frac * yTrail[i1]};
}

bool Gun::getShootingTimeExpired() const { return fireTimer - timeLastFired >= trailTotalTime; }

// Aim line ------------------------------------------------------------------------------------

void Gun::DrawSpotlight() {
  SetPath(false);
  if (xTrailSpotLight.empty() || !spotlightGO) return;
  if (!spotlightLine) return;
  const std::vector<Vec2> points = GetPointsForAimer(xTrailSpotLight, yTrailSpotLight);
  std::vector<Vec3> positions;
  positions.reserve(points.size());
  for (const Vec2& p : points) positions.push_back({p.x, p.y, 0});
  spotlightLine->SetPositions(std::move(positions));
}

// Shortens the traced corners to the visible line. One shown bounce means three points at most:
// the start, the wall and the end of the piece of line behind it. Fewer than two points give an
// empty line.
std::vector<Vec2> Gun::GetPointsForAimer(const std::vector<float>& xs, const std::vector<float>& ys) const {
  const std::size_t count = std::min(xs.size(), ys.size());
  const auto shown = static_cast<std::size_t>(std::max(AIMER_NUMBER_OF_BOUNCES_TO_SHOW + 2, 0));
  const std::size_t k = std::min(shown, count);
  if (k <= 1) return {};
  auto at = [&](std::size_t i) { return Vec2{xs[i], ys[i]}; };

  const float h = GameConstants::ZIBBO_HEIGHT;
  // The line starts clear of the loaded piece, and the gap depends on the piece set in use.
  const float gap = PlayerData::zibboSet() == ZibboSet::New ? h * 2.0f : h * 1.8f;
  std::vector<Vec2> out;
  out.reserve(k);
  const Vec2 q0 = moveTowards(at(0), at(1), gap);
  out.push_back(q0);
  Vec2 second = at(1);
  // With no bounce the line ends short of the target, but the cut is limited to its own length so
  // it cannot run back past its start.
  if (count == 2) second = moveTowards(at(1), q0, std::min(AIMER_DISTANCE_FROM_TARGET, distanceBetween(q0, at(1))));
  out.push_back(second);
  for (std::size_t index = 2; index < k; ++index) {
    if (index + 1 < k) {
      out.push_back(at(index));
      continue;
    }
    const Vec2 from = at(index - 1), to = at(index);
    const float distance = distanceBetween(from, to);
    // The last segment either runs on to just before the target or is a short stub of at most half
    // its length.
    const float along = AIMER_LASTBOUNCE_GOES_TO_END ? std::max(distance - AIMER_DISTANCE_FROM_TARGET, 0.0f)
                                                     : std::min(AIMER_DISTANCE_OF_AIMER_FROM_WALL, distance / 2.0f);
    out.push_back(moveTowards(from, to, along));
  }
  return out;
}

void Gun::resetSpotLightLine() {
  if (!spotlightGO || !spotlightLine) return;
  spotlightLine->SetPositions({});
}

// The full path raises the bounce limit to 100 and removes the target gap, so the line reaches the
// landing point. Switching it off restores the values set in the constructor.
void Gun::setFullAimPath(bool on) {
  AIMER_NUMBER_OF_BOUNCES_TO_SHOW = on ? 100 : 1;
  AIMER_DISTANCE_FROM_TARGET = on ? 0.0f : GameConstants::ZIBBO_HEIGHT;
  AIMER_DISTANCE_OF_AIMER_FROM_WALL = (on ? 100.0f : 1.0f) * GameConstants::ZIBBO_WIDTH;
  AIMER_LASTBOUNCE_GOES_TO_END = on;
}

// New pieces ----------------------------------------------------------------------------------

Zibbo* Gun::newPiece(ZibboTypeEnum type, ZibboSet set, ZibboStateEnum state, float x, float y) {
  Zibbo* z = gameManager->InstanciateZibbo();
  z->InitZibbo(type, ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL, set, state, 0, 0, gameManager, gameplayManager);
  z->xPos = x;
  z->yPos = y;
  z->draw();
  return z;
}

bool Gun::optionsClassic() const { return gameManager->options().zibboSet == ZibboSet::Classic; }

bool Gun::storyMixMode() const {
  const Story* story = gameManager->story();
  return story && story->getMixMode();
}

// Steps are clamped to the table, so step 5 uses the third entry; without a story the first entry
// is used.
float Gun::storyStepValue(const std::array<float, 3>& table) const {
  const Story* story = gameManager->story();
  const std::int32_t step = story ? story->step : 0;
  return table[static_cast<std::size_t>(std::clamp(step, 0, 2))];
}

// A type is drawn even when a script or saved game replaces it, so the override does not change
// how many values are taken from the generator. The saved piece is applied last and wins over a
// script.
void Gun::createInitialZibboInGun() {
  ZibboTypeEnum type = getValidNewZibboType();
  SeededRand& rand = gameplayManager->zibboRand;
  bool classic = false;
  switch (gameManager->options().mode) {
    case G::StoryQuest: {
      StoryQuest& quest = StoryQuest::Instance();
      if (quest.IsClassicZibbos())
        classic = true;
      else if (quest.getMixMode())
        classic = rand.nextFloat() < 0.5f;
      quest.ResetNumOfZibbosShot();
      if (quest.OverideInitialZibbo()) type = quest.GetOverideInitialZibbo();
      break;
    }
    case G::Tutorial: {
      classic = optionsClassic();
      if (Tutorial* tutorial = gameManager->tutorial()) {
        tutorial->ResetNumOfZibbosShot();
        if (tutorial->OverideInitialZibbo()) type = tutorial->GetOverideInitialZibbo();
      }
      break;
    }
    case G::Story: {
      const Story* story = gameManager->story();
      if (story && story->phase == 0 && story->step == 0)
        classic = true;
      else if (storyMixMode())
        classic = rand.nextFloat() < 0.5f;
      break;
    }
    default:
      classic = optionsClassic();
      break;
  }
  if (gameManager->continuingFromSavedGame()) {
    type = gameplayManager->savedZibboTypeInGun;
    classic = gameplayManager->savedZibboSetInGun == ZibboSet::Classic;
  }
  zibboNextToFire = newPiece(type, setOf(classic), S::ZIBBO_STATE_IN_GUN, ZIBBO_NEXT_TO_FIRE_X_POSITION,
                             ZIBBO_NEXT_TO_FIRE_Y_POSITION);
}

// The type is decided in layers, each replacing the one before: a random type, a magic piece, a
// mix-mode rock, a scripted piece, the saved piece and finally a requested bomb. Moving a layer
// changes which one wins.
void Gun::createNewOnDeckZibbo() {
  ZibboTypeEnum type = getValidNewZibboType();
  SeededRand& rand = gameplayManager->zibboRand;
  const G mode = gameManager->options().mode;

  if (mode != G::Puzzle) {
    // Drawn in every mode but Puzzle, even where magic pieces are not allowed, so the permission
    // does not shift later draws.
    const float chance = rand.nextFloat();
    bool allowed = false;
    switch (mode) {
      case G::StoryQuest:
        allowed = StoryQuest::Instance().canGetMagicZibbos();
        break;
      case G::Tutorial:
        allowed = false;
        break;
      case G::Story:
        allowed = !storyMixMode();
        break;
      default:
        allowed = true;
        break;
    }
    if (chance < getCheeseFactor() && allowed) type = GameManagerInterface::getRandomMagicZibboType(rand);
  }

  bool classic = false;
  switch (mode) {
    case G::StoryQuest: {
      StoryQuest& quest = StoryQuest::Instance();
      if (quest.IsClassicZibbos()) {
        classic = true;
      } else if (quest.getMixMode()) {
        classic = rand.nextFloat() < 0.5f;
        const float bombPercent = quest.GetBombPercent();
        // The value is compared directly with nextFloat, so it acts as a fraction: 0.1 gives a
        // rock about one time in ten.
        if (rand.nextFloat() < bombPercent) type = T::ZIBBO_TYPE_ROCK;
      }
      if (quest.OverideZibboOnDeck()) type = quest.GetOverideZibboOnDeckAndIncrementZibboShot();
      break;
    }
    case G::Tutorial: {
      classic = optionsClassic();
      if (Tutorial* tutorial = gameManager->tutorial(); tutorial && tutorial->OverideZibboOnDeck())
        type = tutorial->GetOverideZibboOnDeckAndIncrementZibboShot();
      break;
    }
    case G::Story: {
      const Story* story = gameManager->story();
      if (story && story->phase == 0 && story->step == 0) {
        classic = true;
      } else if (storyMixMode()) {
        classic = rand.nextFloat() < 0.5f;
        if (rand.nextFloat() < storyStepValue(kStoryRockChance)) type = T::ZIBBO_TYPE_ROCK;
      }
      break;
    }
    default:
      classic = optionsClassic();
      break;
  }

  // Only the first deck piece comes from the save; clearing the flag lets later ones be drawn.
  if (firstZibboGottenOnDeck && gameManager->continuingFromSavedGame()) {
    firstZibboGottenOnDeck = false;
    type = gameplayManager->savedZibboTypeOnDeck;
    classic = gameplayManager->savedZibboSetOnDeck == ZibboSet::Classic;
  }
  // A request for a bomb serves one piece and is then cleared.
  if (nextZibboOnDeckIsBomb) {
    nextZibboOnDeckIsBomb = false;
    type = T::ZIBBO_TYPE_ROCK;
  }
  zibboOnDeck =
      newPiece(type, setOf(classic), S::ZIBBO_STATE_ON_DECK, ZIBBO_ON_DECK_X_POSITION, ZIBBO_ON_DECK_Y_POSITION);
}

// Redraws until the type is present on the board, so the player gets a piece that has a match
// there. With no such type on the board a second draw is returned unchecked, as the loop could not
// succeed. The limit of 1000 draws ends the search with whatever came last.
ZibboTypeEnum Gun::getValidNewZibboType() {
  SeededRand& rand = gameplayManager->zibboRand;
  auto type = static_cast<ZibboTypeEnum>(rand.nextIntRange(1.0f, 7.0f));
  if (zibboBoard->checkOnlyDullbonesOrMagicZibbos() || !zibboBoard->getAnyTypePresent())
    return static_cast<ZibboTypeEnum>(rand.nextIntRange(1.0f, 7.0f));
  for (int draws = 1; draws < 1000 && !zibboBoard->getIsTypePresent(type); ++draws)
    type = static_cast<ZibboTypeEnum>(rand.nextIntRange(1.0f, 7.0f));
  return type;
}

// The chance that a new deck piece is magic: 0.03 means about 3 in 100. Difficulties not listed
// get none.
float Gun::getCheeseFactor() const {
  switch (gameManager->options().getInGameDifficulty()) {
    case DifficultyEnum::Child:
      return 0.1f;
    case DifficultyEnum::Easy:
      return 0.06f;
    case DifficultyEnum::Medium:
      return 0.03f;
    default:
      return 0.0f;
  }
}

// Danger bar ----------------------------------------------------------------------------------

float Gun::getEnergyVelocity() const {
  switch (gameManager->options().getInGameDifficulty()) {
    case DifficultyEnum::Easy:
      return EASY_ENERGY_VELOCITY;
    case DifficultyEnum::Medium:
      return MEDIUM_ENERGY_VELOCITY;
    case DifficultyEnum::Hard:
      return HARD_ENERGY_VELOCITY;
    case DifficultyEnum::Evil:
      return EVIL_ENERGY_VELOCITY;
    default:
      return CHILD_ENERGY_VELOCITY;
  }
}

// Takes a fraction of the bar, not a percentage, and moves the target only; UpdateGun brings the
// shown level along. In a story's mix mode at step 0 an increase of 0.1 adds 0.05.
void Gun::incrementEnergyPercent(float increase) {
  float multiplier = 1.0f;
  const G mode = gameManager->options().mode;
  if (mode == G::StoryQuest)
    multiplier = StoryQuest::Instance().GetEnergyIncrementMultiplier();
  else if (mode == G::Story && storyMixMode())
    multiplier = storyStepValue(kStoryFillMultiplier);
  energyTarget += multiplier * increase;
}

// Time Attack ignores relief from play. Elsewhere the target stops at 0: from 0.15, a decrease of
// 0.1 with multiplier 2 would give -0.05 and is held at 0.
void Gun::decrementEnergyPercent(float decrease) {
  const G mode = gameManager->options().mode;
  if (mode == G::TimeAttack) return;
  float multiplier = 1.0f;
  if (mode == G::StoryQuest)
    multiplier = StoryQuest::Instance().GetEnergyDecrementMultiplier();
  else if (mode == G::Story && storyMixMode())
    multiplier = storyStepValue(kStoryReliefMultiplier);
  energyTarget = std::max(0.0f, energyTarget - multiplier * decrease);
}

void Gun::emptyDangerBarGoodieUsed() {
  AudioManager::PlayButtonClick();
  const std::int32_t count = getGoodieCount(GoodieTypes::DANGERBAR);
  if (noneLeft(count)) {
    gameManager->showStorePanel(GoodieTypes::DANGERBAR);
    return;
  }
  // An already empty bar returns before the item is taken, so nothing is spent for no effect.
  if (energyTarget == 0.0f) return;
  energyTarget = 0;
  if (count != UNLIMITED_GOODIES) GameInventory::take("danger_bar", 1);
}

// Boosters ------------------------------------------------------------------------------------

std::int32_t Gun::getGoodieCount(GoodieTypes goodieType) const {
  if (gameManager->options().mode == G::StoryQuest) {
    const StoryQuest& quest = StoryQuest::Instance();
    switch (goodieType) {
      case GoodieTypes::BOMB:
        return quest.GetClassicStoneCount();
      case GoodieTypes::WILDCARD:
        return quest.GetClassicWildcardCount();
      case GoodieTypes::JOKER:
        return quest.GetClassicRowBuilderCount();
      case GoodieTypes::DANGERBAR:
        return quest.GetDangerBarCount();
      case GoodieTypes::PUSHROOF:
        return quest.GetPushRoofCount();
      default:
        return 0;
    }
  }
  for (const BarEntry& entry : kBarEntries)
    if (entry.goodie == goodieType) return GameInventory::productBalance(entry.storeItemId);
  return 0;
}

// Works as a toggle: pressing an active booster returns the item and brings the earlier piece
// back, and pressing another one swaps them.
void Gun::useGoodie(GoodieTypes goodieType, std::string_view gameAsset, ZibboTypeEnum zibboType) {
  if (!isFiringEnabled()) return;
  const auto slot = static_cast<std::size_t>(toInt(goodieType));
  if (slot >= goodies.size()) return;
  AudioManager::PlayButtonClick();
  Goodie& goodie = goodies[slot];
  if (goodie.isActive) {
    goodie.isActive = false;
    if (getGoodieCount(goodieType) != UNLIMITED_GOODIES) GameInventory::give(gameAsset, 1);
    restoreLastZibboInGun();
    return;
  }
  const std::int32_t count = getGoodieCount(goodieType);
  if (noneLeft(count)) {
    gameManager->showStorePanel(goodieType);
    return;
  }
  // The order matters. Loading first lets it see that a booster is still active and keep the
  // remembered ordinary piece; the old booster is then refunded, and only after that is the new
  // one marked active. Going from bomb to joker returns the bomb, takes a joker and still
  // remembers the original piece.
  loadGunWithSpecialZibbo(zibboType);
  deactivateAllGoodies(true);
  goodie.isActive = true;
  if (count != UNLIMITED_GOODIES) GameInventory::take(gameAsset, 1);
}

void Gun::loadGunWithSpecialZibbo(ZibboTypeEnum zibboType) {
  bool classic = false;
  switch (gameManager->options().mode) {
    case G::StoryQuest:
      classic = true;
      break;
    case G::Tutorial:
      classic = false;
      break;
    case G::Story: {
      const Story* story = gameManager->story();
      classic = story && story->phase == 0 && story->step == 0;
      break;
    }
    default:
      classic = optionsClassic();
      break;
  }
  if (Zibbo* current = zibboNextToFire.get()) {
    // Only an ordinary piece is remembered; otherwise cancelling the second of two boosters would
    // bring back the first.
    if (!anyGoodieIsActive()) {
      lastZibboTypeInGun = current->type;
      lastZibboSetInGun = current->zibboSet;
    }
    current->Destroy();
  }
  zibboNextToFire = newPiece(zibboType, setOf(classic), S::ZIBBO_STATE_IN_GUN, ZIBBO_NEXT_TO_FIRE_X_POSITION,
                             ZIBBO_NEXT_TO_FIRE_Y_POSITION);
}

// The earlier piece was destroyed when the booster went in, so a new one is built from its
// remembered type and set.
void Gun::restoreLastZibboInGun() {
  if (Zibbo* current = zibboNextToFire.get()) current->Destroy();
  zibboNextToFire = newPiece(lastZibboTypeInGun, lastZibboSetInGun, S::ZIBBO_STATE_IN_GUN,
                             ZIBBO_NEXT_TO_FIRE_X_POSITION, ZIBBO_NEXT_TO_FIRE_Y_POSITION);
}

// Pass true when a booster is swapped out unused, so the item is returned, and false once it has
// been fired.
void Gun::deactivateAllGoodies(bool restoreBalance) {
  for (const GoodieTypes type : {GoodieTypes::BOMB, GoodieTypes::JOKER, GoodieTypes::WILDCARD}) {
    Goodie& goodie = goodies[static_cast<std::size_t>(toInt(type))];
    if (!goodie.isActive) continue;
    goodie.isActive = false;
    if (restoreBalance && getGoodieCount(type) != UNLIMITED_GOODIES) GameInventory::give(goodie.storeItemId, 1);
  }
}

bool Gun::anyGoodieIsActive() const {
  return std::any_of(goodies.begin(), goodies.end(), [](const Goodie& g) { return g.isActive; });
}

// In a story quest the displayed count comes from the quest, so an inventory change must not
// overwrite it with the player's balance. Products that are not on the bar are ignored.
void Gun::onGoodBalanceChanged(const std::string& productId, std::int32_t newBalance) {
  const bool questMode = gameManager->options().mode == G::StoryQuest;
  for (const BarEntry& entry : kBarEntries) {
    if (entry.storeItemId != productId) continue;
    gameManager->updateGoodieCount(entry.goodie, questMode ? getGoodieCount(entry.goodie) : newBalance, !questMode);
    return;
  }
}

// Clearing both references after the pieces are destroyed also keeps isFiringEnabled false until
// new ones are created.
void Gun::RemoveAllZibbos() {
  if (Zibbo* z = zibboNextToFire.get()) z->Destroy();
  if (Zibbo* z = zibboOnDeck.get()) z->Destroy();
  zibboNextToFire = nullptr;
  zibboOnDeck = nullptr;
}

}  // namespace zibbo
