/*
 * Turns the board's ceiling offsets into the ceiling object's picture, sound and height, reading
 * the board and never writing to it. UpdateVise works from the movement still to come, while draw
 * places the object from the offset already reached, so the two can run apart. The playfield's
 * board must exist before construction, because the constructor takes its pointer from the
 * playfield once.
 */
#include "gameplay/board/Vise.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/SpriteAnimator.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/ZibboBoard.h"

namespace zibbo {

namespace {

// The ceiling's start can lie a unit in the last place above its top, so a push-roof there
// leaves that much between the ceiling and its target: no movement to show.
bool still(float moving, const ZibboBoard& board) {
  const float scale = std::max(std::fabs(board.yViseOffset), std::fabs(board.destYViseOffset));
  // The gap between neighbouring floats grows with the offset: near 4.8 it is about 4.8e-7, so up
  // to about 1.9e-6 of remaining travel counts as rest.
  const float ulp = std::nextafter(scale, std::numeric_limits<float>::infinity()) - scale;
  return std::fabs(moving) <= 4.0f * ulp;
}

}  // namespace

Vise::Vise(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn)
    : gameplayManager(gameplayManagerIn), zibboBoard(gameplayManagerIn->zibboBoard.get()) {
  sprite = gameManagerIn ? gameManagerIn->vise() : nullptr;
  if (GameObject* object = sprite.get()) temp = object->transform().localPosition();
}

void Vise::UpdateVise() {
  const float moving = zibboBoard->getViseMoving();
  if (still(moving, *zibboBoard)) {
    // Coming to rest re-arms the sound for the next movement.
    soundPlaying = false;
    return;
  }
  if (!soundPlaying) {
    soundPlaying = true;
    AudioClipExtension::Play2D(AudioManager::clip(&AudioManager::drillPress));
  }
  if (moving > 0) {
    currentIndex -= 1;
    // Stepping back from frame 0 wraps to frame 2.
    if (currentIndex < 0) currentIndex = 2;
  } else {
    currentIndex = (currentIndex + 1) % 3;
  }
  GameObject* object = sprite.get();
  auto* animator = object ? object->GetComponent<SpriteAnimator>() : nullptr;
  const SpriteAnimation* press = animator && animator->sheet() ? animator->sheet()->animation(0) : nullptr;
  if (press && static_cast<std::size_t>(currentIndex) < press->frames.size()) animator->Play(0, currentIndex);
}

void Vise::draw() {
  if (GameObject* object = sprite.get())
    object->transform().setLocalPosition({temp.x, zibboBoard->yViseOffset, temp.z});
}

}  // namespace zibbo
