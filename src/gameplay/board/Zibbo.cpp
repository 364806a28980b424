/*
 * Moves, animates and retires a single piece according to its life-cycle state. UpdateZibbo
 * advances motion and timers and may end in the piece leaving its cell, landing through the board
 * or handing its type to the gun. draw then derives scale, position and frame from that state, and
 * for a piece on deck it also writes the position. setState applies the effects of entering a
 * state, so code that assigns state directly has to set velocities and timers itself. Blinks,
 * spins and shaking draw from the playfield's shared moodRand, so the number and order of calls
 * affect later draws.
 */
#include "gameplay/board/Zibbo.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/ZibboBoard.h"

namespace zibbo {

float Zibbo::leftEdge = 16.0f;
float Zibbo::rightEdge = 304.0f;
float Zibbo::topEdge = 16.0f;
float Zibbo::bottomEdge = 464.0f;

namespace {

using S = ZibboStateEnum;
using T = ZibboTypeEnum;
using M = ZibboMoodEnum;

bool blinks(ZibboMoodEnum mood) {
  return mood == M::ZIBBO_MOOD_NEUTRAL || mood == M::ZIBBO_MOOD_ANGRY || mood == M::ZIBBO_MOOD_WORRIED ||
         mood == M::ZIBBO_MOOD_SAD || mood == M::ZIBBO_MOOD_DYING;
}

// A mood outside the table shows frame 0; a negative one becomes a huge unsigned index and ends up
// there too.
std::int32_t moodFrame(ZibboMoodEnum mood) {
  const auto index = static_cast<std::size_t>(toInt(mood));
  return index < Zibbo::moodFrames.size() ? Zibbo::moodFrames[index] : 0;
}

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

void playBounce() { AudioClipExtension::Play2D(AudioManager::clip(&AudioManager::zibboBounce)); }

}  // namespace

// Can run again on a piece already in use: the old sprite object is destroyed before a new one is
// made. starterZibbo and spreadingID keep their earlier values, so callers that rely on them
// assign them afterwards. Position returns to 0, so callers place the piece and draw it again.
void Zibbo::InitZibbo(ZibboTypeEnum typeIn, ZibboMoodEnum moodIn, ZibboSet zibboSetIn, ZibboStateEnum stateIn,
                      std::int32_t rowIn, std::int32_t colIn, GameManagerInterface* gameManagerIn,
                      GameplayManager* gameplayManagerIn) {
  gameManager = gameManagerIn;
  gameplayManager = gameplayManagerIn;
  zibboBoard = gameplayManagerIn ? gameplayManagerIn->zibboBoard.get() : nullptr;
  if (GameObject* old = sprite.get()) world().Destroy(old);
  sprite = gameManager ? gameManager->InstanciateZibboAsset(*this, zibboSetIn) : nullptr;
  type = typeIn;
  mood = moodIn;
  state = stateIn;
  row = rowIn;
  col = colIn;
  zibboSet = zibboSetIn;
  moodLocked = connected = blinking = wakeUpNextFrame = false;
  spreadingTime = disintegratingTime = 0;
  timeOfNextBlink = blinkTimeToStop = timer = 0;
  numBanks = 0;
  group = -1;
  xPos = yPos = xVel = yVel = xAcc = yAcc = rotAngle = rotVel = 0;
  UpdateZibbo(0.001f);
  draw();
}

void Zibbo::UpdateZibbo(float deltaTime) {
  // At a step of one sixtieth of a second s is 1, so velocities and accelerations are per sixtieth
  // of a second.
  const float s = 60.0f * deltaTime;
  if (gameManager && gameManager->OldAimEnabled()) {
    xPos += s * xVel;
    xVel += s * xAcc;
    if (xPos < leftEdge && state != S::ZIBBO_STATE_ON_DECK) {
      // The overshoot is mirrored back inside: with the edge at 16, a piece at 13 comes back to
      // 19.
      xPos = leftEdge + (leftEdge - xPos);
      xVel = -xVel;
      playBounce();
      ++numBanks;
    } else if (xPos > rightEdge) {
      xPos = rightEdge - (xPos - rightEdge);
      xVel = -xVel;
      playBounce();
      ++numBanks;
    }
    yPos += s * yVel;
    yVel += s * yAcc;
  }
  rotAngle += s * rotVel;

  switch (state) {
    case S::ZIBBO_STATE_IN_BOARD:
      stepInBoard();
      break;
    case S::ZIBBO_STATE_FALLING:
      stepFalling(s);
      break;
    case S::ZIBBO_STATE_BEING_FIRED:
      if (!(gameManager && gameManager->OldAimEnabled())) stepBeingFired(s);
      break;
    case S::ZIBBO_STATE_DISINTEGRATING:
      // Timed by the world clock rather than by the deltaTime passed in.
      disintegratingTime += world().time().deltaTime;
      if (disintegratingTime > DISINTEGRATION_TIME) {
        leaveCell();
        Destroy();
      }
      break;
    case S::ZIBBO_STATE_SPREADING:
      spreadingTime += s;
      if (spreadingTime > SPREADING_TIME && zibboBoard) {
        // The spread piece takes the cell over, so any piece still there is destroyed first or it
        // would live on without a cell.
        if (Zibbo* there = zibboBoard->getZibbo(col, row); there && there != this) there->Destroy();
        zibboBoard->setZibbo(this, col, row);
        state = S::ZIBBO_STATE_IN_BOARD;
        // spreadingID runs from -1 to 1 and maps to slots 0 to 2. Emptying the slot matters,
        // because the board ends its joker phase only when no slot holds a piece.
        const auto slot = static_cast<std::size_t>(spreadingID + 1);
        if (slot < zibboBoard->spreadingZibbos.size()) zibboBoard->spreadingZibbos[slot] = nullptr;
      }
      break;
    default:
      break;
  }

  // Applied at the end of the step, and only to a piece still asleep, so a mood given in the
  // meantime is kept.
  if (wakeUpNextFrame) {
    if (mood == M::ZIBBO_MOOD_ASLEEP) mood = M::ZIBBO_MOOD_ANGRY;
    wakeUpNextFrame = false;
  }
}

// Alternates between two deadlines on the piece's own timer: when the next blink starts and when
// the current one stops. Both are 0 after InitZibbo, so the first step with time on the clock
// starts a blink at once. A mood that doesn't blink also ends a blink in progress, or draw would
// go on showing the frame after that mood's own.
void Zibbo::stepInBoard() {
  timer += world().time().deltaTime;
  if (!blinks(mood) || !gameplayManager) {
    blinking = false;
    return;
  }
  SeededRand& moodRand = gameplayManager->moodRand;
  if (!blinking && timer > timeOfNextBlink) {
    blinking = true;
    blinkTimeToStop = timer + GameManagerInterface::seededRandomNumber(moodRand, TIME_OF_BLINK_MIN, TIME_OF_BLINK_MAX);
  } else if (blinking && timer > blinkTimeToStop) {
    timeOfNextBlink =
        timer + GameManagerInterface::seededRandomNumber(moodRand, TIME_BETWEEN_BLINKS_MIN, TIME_BETWEEN_BLINKS_MAX);
    // The ordinary pause is drawn first and then replaced in about 15 of 100 cases, so each blink
    // takes the same number of draws from moodRand whichever way it goes.
    if (moodRand.nextFloat() < DOUBLE_BLINK_PERCENT) timeOfNextBlink = timer + DOUBLE_BLINK_TIME;
    blinking = false;
  }
}

void Zibbo::stepFalling(float s) {
  // With the old aim, UpdateZibbo has already moved the piece; moving it here as well would double
  // its speed.
  if (!(gameManager && gameManager->OldAimEnabled())) {
    yPos += s * yVel;
    yVel += s * yAcc;
  }
  if (yPos >= bottomEdge) return;
  if (!isMagic()) {
    leaveCell();
    Destroy();
    return;
  }
  // A magic piece that drops off the board becomes the next shot, once the launcher is not
  // moving its deck piece in.
  Gun* gun = gameplayManager ? gameplayManager->gun.get() : nullptr;
  // The piece stays alive below the edge and tries again on the next step.
  if (gun && gun->deckToGunFrameCounter != 0) return;
  handOverMagicToGun();
  leaveCell();
  Destroy();
}

// Gives the waiting shot this piece's type. When the art sets differ, changing the type is not
// enough, because the sprite was made for the other set: a replacement is built with the same
// mood, state, cell and position, and the gun is pointed at it. Without a waiting shot nothing is
// handed over.
void Zibbo::handOverMagicToGun() {
  Gun* gun = gameplayManager ? gameplayManager->gun.get() : nullptr;
  Zibbo* next = gun ? gun->zibboNextToFire.get() : nullptr;
  if (!next) return;
  next->type = type;
  if (next->zibboSet == zibboSet) return;
  Zibbo* replacement = gameManager->InstanciateZibbo();
  replacement->InitZibbo(next->type, next->mood, zibboSet, next->state, next->row, next->col, gameManager,
                         gameplayManager);
  replacement->xPos = next->xPos;
  replacement->yPos = next->yPos;
  next->Destroy();
  gun->zibboNextToFire = replacement;
}

// Follows the path the gun worked out, one leg at a time. y grows upwards, so a leg is over once
// the piece has risen past the next recorded height.
void Zibbo::stepBeingFired(float s) {
  Gun* gun = gameplayManager ? gameplayManager->gun.get() : nullptr;
  if (!gun) return;
  const float k = s * 0.8f * 0.5f;
  xPos += xVel * k;
  yPos += yVel * k;
  const auto next = static_cast<std::size_t>(gun->targetstep + 1);
  // Past the last recorded height there is no next leg, and the piece just keeps moving.
  if (next >= gun->targety.size() || yPos <= gun->targety[next]) return;
  gun->targetstep += 1;
  if (gun->targetstep < gun->maxsteps) {
    const auto step = static_cast<std::size_t>(gun->targetstep);
    // Snapping to the recorded turning point drops the overshoot, so errors don't add up from
    // bounce to bounce. Only the horizontal speed changes there.
    xPos = gun->targetx[step];
    yPos = gun->targety[step];
    xVel = gun->targetdx[step];
    playBounce();
  } else {
    // stopx is passed as the column and stopy as the row.
    zibboBoard->attachZibboToBoard(this, gun->stopx, gun->stopy);
    zibboBoard->zibboBeingFired = nullptr;
  }
}

void Zibbo::leaveCell() {
  // Only its own cell: a cell taken over since (a settled spread piece) keeps its new piece.
  if (zibboBoard && zibboBoard->getZibbo(col, row) == this) zibboBoard->setZibbo(nullptr, col, row);
}

void Zibbo::draw() {
  float jx = 0, jy = 0;
  if (type == T::ZIBBO_TYPE_ROCK && state == S::ZIBBO_STATE_SHAKING && zibboBoard && gameplayManager &&
      zibboBoard->rockZibboCol == col && zibboBoard->rockZibboRow == row) {
    // Drawing a shaking rock takes two numbers from moodRand, so how often draw runs also shifts
    // later moods and blinks.
    jx = GameManagerInterface::seededRandomNumber(gameplayManager->moodRand, 0.01f, 0.05f);
    jy = GameManagerInterface::seededRandomNumber(gameplayManager->moodRand, 0.01f, 0.05f);
  }
  float k = (type == T::ZIBBO_TYPE_ROCK && state == S::ZIBBO_STATE_DISINTEGRATING) ? 2.0f : 1.0f;
  float dx = 0;
  if (state == S::ZIBBO_STATE_SPREADING) {
    const auto id = static_cast<float>(spreadingID);
    const float w = GameConstants::ZIBBO_WIDTH;
    // The outer pieces start on the joker's cell and slide to their own. For spreadingID 1 the
    // shift is -w at time 0, -w/2 halfway and 0 at SPREADING_TIME; the middle piece has no shift.
    dx = w * spreadingTime / SPREADING_TIME * id - w * id;
  }

  std::int32_t f = 0;
  const float explosionTimer = zibboBoard ? zibboBoard->explosionTimer : 0.0f;
  switch (state) {
    case S::ZIBBO_STATE_ON_DECK: {
      Gun* gun = gameplayManager ? gameplayManager->gun.get() : nullptr;
      if (!gun) break;
      const float toX = gun->ZIBBO_ON_DECK_X_POSITION, toY = gun->ZIBBO_ON_DECK_Y_POSITION;
      if (gun->deckToGunFrameCounter != 0) {
        rotAngle = -180.0f;
        // d falls from 1 at the deck to 0 at the gun. At 1 the index is 0 and the frame 12; at 0.5
        // the index 1.5 truncates to 1, frame 13.
        const float d = static_cast<float>(gun->deckToGunFrameCounter) / static_cast<float>(Gun::DECK_TO_GUN_FRAMES);
        const auto i = static_cast<std::size_t>(std::trunc(lerp(3.0f, 0.0f, d)));
        f = onDeckFrames[std::min<std::size_t>(i, onDeckFrames.size() - 1)];
        xPos = Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION + d * (toX - Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION);
        yPos = Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION + d * (toY - Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION);
      } else {
        rotAngle = 0;
        xPos = toX;
        yPos = toY;
        f = onDeckFrames[3];
      }
      break;
    }
    case S::ZIBBO_STATE_EXPLODING:
      // Shrinks to nothing as the board's shared explosion timer reaches 0.5, the moment the
      // explosion animation arrives at its last frame, 4.
      k = 1.0f - 2.0f * explosionTimer;
      f = 0;
      break;
    case S::ZIBBO_STATE_IN_BOARD:
    case S::ZIBBO_STATE_ON_MINIBOARD:
    case S::ZIBBO_STATE_BEING_LOBBED:
      f = moodFrame(mood) + (blinking ? 1 : 0);
      break;
    default:
      f = 0;
      break;
  }
  if (type == T::ZIBBO_TYPE_ROCK) {
    // A quarter second into the 0.4 gives 2.5, so frame 2. The cap of 3 covers a time that has
    // reached or passed the full 0.4, which would otherwise give frame 4.
    f = state == S::ZIBBO_STATE_DISINTEGRATING
            ? std::min(static_cast<std::int32_t>(std::trunc(disintegratingTime / DISINTEGRATION_TIME *
                                                            static_cast<float>(TOTAL_DISINTEGRATION_FRAMES))),
                       3)
            : 0;
  } else if (type == T::ZIBBO_TYPE_WILDCARD || type == T::ZIBBO_TYPE_JOKER) {
    f = 0;
  }

  float scale = k;
  if (state == S::ZIBBO_STATE_ON_DECK) scale = ON_DECK_SCALE;
  if (state == S::ZIBBO_STATE_IN_GUN) scale = NEXT_TO_FIRE_SCALE;

  Transform& t = transform();
  t.setLocalScale(scale);
  t.setLocalRotation(rotAngle * 0.5f);
  // z is read back rather than reset, which keeps the shift setState gives a falling piece.
  t.setLocalPosition({xPos + jx + dx, yPos + jy, t.localPosition().z});

  if (state == S::ZIBBO_STATE_EXPLODING) {
    animationIndex_ = EXPLOSION_ANIMATION;
    animationFrame_ = static_cast<std::int32_t>(std::trunc(lerp(0.0f, 4.0f, 2.0f * explosionTimer)));
  } else {
    animationIndex_ = toInt(type) - 1;
    animationFrame_ = f;
  }
}

void Zibbo::Destroy() { world().Destroy(&gameObject()); }

void Zibbo::setVelocity(float xVelIn, float yVelIn) {
  xVel = xVelIn;
  yVel = yVelIn;
}

// Entering the state a piece already has does nothing. updateConnections relies on this: it sets
// pieces falling again on each pass, and they must not get a fresh velocity and spin each time.
void Zibbo::setState(ZibboStateEnum stateIn) {
  if (state == stateIn) return;
  state = stateIn;
  switch (stateIn) {
    case S::ZIBBO_STATE_IN_BOARD:
      xVel = yVel = xAcc = yAcc = 0;
      break;
    case S::ZIBBO_STATE_FALLING: {
      yVel = ZIBBO_FALL_VELOCITY;
      yAcc = ZIBBO_FALL_ACCELERATION;
      Transform& t = transform();
      Vec3 p = t.localPosition();
      p.z += 1.0f;
      t.setLocalPosition(p);
      if (!gameplayManager) break;
      SeededRand& moodRand = gameplayManager->moodRand;
      rotVel = GameManagerInterface::seededRandomNumber(moodRand, 10.0f, 20.0f);
      if (moodRand.nextFloat() < 0.5f) rotVel = -rotVel;
      break;
    }
    case S::ZIBBO_STATE_EXPLODING:
      rotVel = 30.0f;
      if (type != T::ZIBBO_TYPE_DULLBONE && gameManager && gameplayManager && gameplayManager->playfieldIndex == 0)
        gameManager->gameStats().zibbosTeleported += 1;
      break;
    case S::ZIBBO_STATE_DISINTEGRATING:
      disintegratingTime = 0;
      break;
    default:
      break;
  }
}

// Redraws until the mood differs from the present one. A locked mood, such as the worry around a
// shaking rock, is left alone.
void Zibbo::setRandomNewMood() {
  if (moodLocked || !gameplayManager) return;
  ZibboMoodEnum next = mood;
  while (next == mood)
    next = static_cast<ZibboMoodEnum>(GameManagerInterface::seededRandomInt(gameplayManager->moodRand, 0, 5));
  mood = next;
}

// Works from the stored row and column, not from the board's cells. Rows are staggered: a piece at
// row 2, column 4 touches columns 3 and 4 of rows 1 and 3, while one at row 3, column 4 touches
// columns 4 and 5 of rows 2 and 4.
bool Zibbo::isNeighbor(const Zibbo& other) const {
  if (&other == this) return false;
  const std::int32_t dr = other.row - row, dc = other.col - col;
  if (dr < -1 || dr > 1 || dc < -1 || dc > 1) return false;
  if (dr == 0) return true;
  if (dc == 0) return true;
  return row % 2 == 0 ? dc == -1 : dc == 1;
}

}  // namespace zibbo
