#include "gameplay/board/Vise.h"

#include "engine/GameObject.h"
#include "engine/SpriteAnimator.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/ZibboBoard.h"

namespace zibbo {

Vise::Vise(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn)
    : gameplayManager(gameplayManagerIn), zibboBoard(gameplayManagerIn->zibboBoard.get()) {
  sprite = gameManagerIn ? gameManagerIn->vise() : nullptr;
  if (GameObject* object = sprite.get()) temp = object->transform().localPosition();
}

void Vise::UpdateVise() {
  const float moving = zibboBoard->getViseMoving();
  if (moving == 0.0f) {
    soundPlaying = false;
    return;
  }
  if (!soundPlaying) {
    soundPlaying = true;
    AudioClipExtension::Play2D(AudioManager::clip(&AudioManager::drillPress));
  }
  if (moving > 0) {
    currentIndex -= 1;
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
