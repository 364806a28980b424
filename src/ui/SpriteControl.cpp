/*
 * Keeps a control's enabled flag and its click box; setting the flag also calls showEnabled to
 * update the look.
 */
#include "ui/SpriteControl.h"

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "ui/GlobalInputBlock.h"
#include "ui/UiSound.h"

namespace zibbo {

void SpriteControl::setControlIsEnabled(bool on) {
  controlIsEnabled_ = on;
  showEnabled(on);
}

bool SpriteControl::takesInput() const { return controlIsEnabled_ && !GlobalInputBlock::blocked(); }

void SpriteControl::setHitArea(Vec2 size, Vec2 offset) {
  // Reuses a collider already on the object, so a later call resizes the area instead of stacking
  // another.
  auto* collider = GetComponent<BoxCollider2D>();
  if (!collider) collider = &gameObject().AddComponent<BoxCollider2D>();
  collider->setSize(size);
  collider->setOffset(offset);
}

void SpriteControl::playClick() const {
  if (playsClickSound_) UiSound::playClick();
}

}  // namespace zibbo
