/*
 * Runs the pulse as a coroutine, keeping its id from OnEnable so that OnDisable can stop it.
 */
#include "frontend/panels/FlashingSpriteScript.h"

#include "engine/GameObject.h"

namespace zibbo {

void FlashingSpriteScript::OnEnable() { routine_ = StartCoroutine(pulse()); }

void FlashingSpriteScript::OnDisable() {
  if (routine_ != 0) StopCoroutine(routine_);
  routine_ = 0;
}

Routine FlashingSpriteScript::pulse() {
  // The flag is tested once a cycle, so clearing it lets the sprite finish at its normal size.
  while (isBlinking) {
    transform().setLocalScale(imageScale);
    onEnlarged();
    co_await WaitForSeconds(timeToScale);
    transform().setLocalScale(originalScale);
    onNormal();
    co_await WaitForSeconds(timeToScale);
  }
}

}  // namespace zibbo
