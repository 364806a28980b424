/*
 * Runs the mascot on a world sprite, with one countdown shared by idle animations and taps. Each
 * frame first spends the countdown, playing a random idle animation when it runs out, and then
 * looks for a press on the sprite. The static helpers keep no state of their own; the caller
 * passes in its timer and cycle.
 */
#include "frontend/panels/Tobb.h"

#include "core/Log.h"
#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"

namespace zibbo {

int Tobb::randomWhole(int min, int max) {
  auto* random = Services::find<RandomSource>();
  if (!random) {
    log::warning("Tobb: no random source registered; the shortest wait is taken");
    return min;
  }
  // The upper bound of rangeInt is exclusive, so one is added to make max reachable.
  return random->rangeInt(min, max + 1);
}

void Tobb::Awake() {
  if (!sprite) sprite = GetComponent<SpriteAnimator>();
  timer = static_cast<float>(randomWhole(2, 9));
}

bool Tobb::idleTimeUp(float& timer, float deltaTime) {
  timer -= deltaTime;
  if (timer > 0) return false;
  timer = static_cast<float>(randomWhole(4, 9));
  return true;
}

void Tobb::afterTap(int& cycleIndex, float& timer) {
  cycleIndex = (cycleIndex + 1) % 3;
  timer = static_cast<float>(randomWhole(10, 19));
  AudioManager::PlayTobbClick();
}

void Tobb::Update() {
  if (idleTimeUp(timer, world().time().deltaTime))
    if (SpriteAnimator* s = sprite.get()) s->Play(randomWhole(0, kIdleAnimations - 1));
  // Handled after the idle step, so a tap in the same frame overrides the idle animation and its
  // shorter wait.
  if (pointerDownOnMe()) OnTap();
}

void Tobb::OnTap() {
  if (SpriteAnimator* s = sprite.get()) {
    if (cycleIndex == 2)
      s->Play(kBigEyeAnimation);
    else if (cycleIndex == 1)
      s->Play(kSmileAnimation);
    else
      s->Play(kStillAnimation);
  }
  // The cycle advances only after the animation was picked from its old value: starting at 1, the
  // first tap smiles and leaves 2.
  afterTap(cycleIndex, timer);
}

bool Tobb::pointerDownOnMe() const {
  const InputSnapshot& input = world().input();
  if (!input.pointerDown) return false;
  const auto* renderer = GetComponent<SpriteRenderer>();
  const Camera* camera = Camera::forLayer(world(), gameObject().layer());
  if (!renderer || !camera) return false;
  const Vec3 at = transform().position();
  // The touch is projected to the sprite's own depth, then taken into local space so that the
  // bounds test follows its position, rotation and scale.
  const float depth = at.z - camera->transform().position().z;
  const Vec3 touch = camera->ScreenToWorldPoint({input.pointerPosition.x, input.pointerPosition.y, depth});
  const Vec3 local = transform().inverseTransformPoint(touch);
  return renderer->localBounds().contains(local.xy());
}

}  // namespace zibbo
