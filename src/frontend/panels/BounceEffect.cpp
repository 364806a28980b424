/*
 * Swings an object's size around the one it had at Awake. Update scales that recorded size, never
 * the current one, so changes do not build up from frame to frame.
 */
#include "frontend/panels/BounceEffect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/RectTransform.h"
#include "ui/UiImage.h"

namespace zibbo {

void BounceEffect::Awake() {
  if (!sprite) sprite = &gameObject();
  GameObject* button = sprite.get();
  if (auto* rect = button->GetComponent<RectTransform>()) {
    w = rect->size().x;
    h = rect->size().y;
  } else if (auto* image = button->GetComponent<UiImage>()) {
    w = image->size().x;
    h = image->size().y;
  }
}

void BounceEffect::Update() {
  factor += speed * world().time().deltaTime;
  const float low = baseFactor - range, high = baseFactor + range;
  if (factor < low || factor > high) speed = -speed;
  // Clamping puts an overshoot back on the limit, so the next step moves inward. With the
  // defaults, 1.32 becomes 1.3 and the speed turns to -1.
  factor = std::clamp(factor, low, high);
  setSize(factor * w, factor * h);
}

void BounceEffect::setSize(float width, float height) const {
  GameObject* button = sprite.get();
  if (!button) return;
  if (auto* rect = button->GetComponent<RectTransform>())
    rect->setSize({width, height});
  else if (auto* image = button->GetComponent<UiImage>())
    image->setSize({width, height});
}

}  // namespace zibbo
