/*
 * Tracks whether a control is held and turns that, with its interactable state, into a tint and
 * scale. Event handlers only change the pressed flag; applyLook() derives the look and also runs
 * every LateUpdate(), so canvas group changes show without a notification.
 */
#include "ui/UiSelectable.h"

#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/UiImage.h"
#include "ui/UiSound.h"

namespace zibbo {

void UiSelectable::setInteractable(bool on) {
  interactable_ = on;
  // Otherwise a control disabled while held would look pressed once enabled again.
  if (!on) pressed_ = false;
  applyLook();
}

bool UiSelectable::IsInteractable() const { return interactable_ && CanvasGroup::interactableFor(gameObject()); }

UiImage* UiSelectable::targetGraphic() const {
  if (UiImage* t = target_.get()) return t;
  return GetComponent<UiImage>();
}

void UiSelectable::setTargetGraphic(UiImage* image) {
  target_ = image;
  applyLook();
}

void UiSelectable::setPressedLook(Color tint, float scale) {
  pressedTint_ = tint;
  pressedScale_ = scale;
  applyLook();
}

void UiSelectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  applyLook();
}

void UiSelectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  applyLook();
}

void UiSelectable::OnDisable() {
  pressed_ = false;
  applyLook();
}

void UiSelectable::playClick() const {
  if (playsClickSound_) UiSound::playClick();
}

void UiSelectable::applyLook() {
  const bool live = IsInteractable();
  if (UiImage* t = targetGraphic()) t->setStateTint(!live ? disabledTint_ : pressed_ ? pressedTint_ : Color::white());
  Transform& tr = transform();
  const bool wantScaled = pressed_ && live;
  // The scale changes only on entering or leaving the pressed look. Without scaled_, repeated
  // calls would compound: 0.95, then 0.9025, and so on.
  if (wantScaled && !scaled_) {
    baseScale_ = tr.localScale();
    tr.setLocalScale(baseScale_ * pressedScale_);
    scaled_ = true;
  } else if (!wantScaled && scaled_) {
    tr.setLocalScale(baseScale_);
    scaled_ = false;
  }
}

}  // namespace zibbo
