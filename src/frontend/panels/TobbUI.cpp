/*
 * Gives a UI picture the mascot's behaviour, using Tobb's static helpers for the waits, the tap
 * cycle and the sound. Update and OnClick only set triggers on the animator; LateUpdate then
 * copies the resulting frame to the image.
 */
#include "frontend/panels/TobbUI.h"

#include "engine/GameObject.h"
#include "engine/SpriteAnimator.h"
#include "engine/World.h"
#include "frontend/panels/Tobb.h"
#include "ui/UiImage.h"

namespace zibbo {

void TobbUI::Awake() {
  if (!animator) animator = GetComponent<SpriteAnimator>();
  image_ = GetComponent<UiImage>();
  timer = static_cast<float>(Tobb::randomWhole(2, 9));
}

void TobbUI::Update() {
  // Only the first two triggers, the blinks, are drawn here; reordering that array would change
  // the idle behaviour.
  if (Tobb::idleTimeUp(timer, world().time().deltaTime))
    if (SpriteAnimator* a = animator.get()) a->SetTrigger(triggers[static_cast<std::size_t>(Tobb::randomWhole(0, 1))]);
}

void TobbUI::OnClick() {
  if (SpriteAnimator* a = animator.get()) {
    if (cycleIndex == 2)
      a->SetTrigger(BIG_EYE_TOBB);
    else if (cycleIndex == 1)
      a->SetTrigger(SMILE_TOBB);
    else
      a->SetTrigger(STATIC_TOBB);
  }
  Tobb::afterTap(cycleIndex, timer);
}

void TobbUI::LateUpdate() {
  SpriteAnimator* a = animator.get();
  UiImage* image = image_.get();
  if (!a || !image) return;
  const SpriteAnimation* clip = a->currentAnimation();
  if (!clip || clip->frames.empty()) return;
  const auto frame = static_cast<std::size_t>(a->frameIndex());
  // The index is checked against the current clip before use, and the sprite is set only when it
  // differs, which spares the image needless updates.
  if (frame < clip->frames.size() && image->sprite() != clip->frames[frame]) image->setSprite(clip->frames[frame]);
}

}  // namespace zibbo
