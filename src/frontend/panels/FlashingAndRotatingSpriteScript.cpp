/*
 * Adds a fixed turn to each half of the inherited pulse.
 */
#include "frontend/panels/FlashingAndRotatingSpriteScript.h"

#include "engine/GameObject.h"

namespace zibbo {

void FlashingAndRotatingSpriteScript::OnEnable() {
  transform().setLocalRotation(0);
  FlashingSpriteScript::OnEnable();
}

void FlashingAndRotatingSpriteScript::onEnlarged() { turn(); }

void FlashingAndRotatingSpriteScript::onNormal() {
  // Flipping before turning undoes the last turn: +2 is followed by -2, and the next larger step
  // then goes on to -2.
  rotateDirection = -rotateDirection;
  turn();
}

void FlashingAndRotatingSpriteScript::turn() {
  transform().setLocalRotation(transform().localRotation() + rotationAmount * static_cast<float>(rotateDirection));
}

}  // namespace zibbo
