/*
 * Slides a panel between its home and a place offset from it, and keeps it inactive while it is
 * away. BringIn and Dismiss each cancel the running tween before starting their own, so tween_
 * holds the one in charge, or 0. The object is activated before it slides in and deactivated once
 * it has slid out.
 */
#include "ui/SlidingPanel.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/World.h"
#include "ui/DrawOrder.h"
#include "ui/SpriteButton.h"
#include "ui/UiImage.h"

namespace zibbo {

SlidingPanel& SlidingPanel::Create(GameObject& parent, std::string name, Vec3 home, Vec2 size, std::string_view skin,
                                   Vec3 offscreen, int baseOrder) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition(home);
  auto& image = o.AddComponent<UiImage>();
  image.setSkin(skin, SpriteButton::kBorderScale * 1.4f);
  image.setSize(size);
  o.AddComponent<DrawOrder>(baseOrder);
  auto& panel = o.AddComponent<SlidingPanel>();
  panel.setHome(home);
  panel.setOffscreenOffset(offscreen);
  return panel;
}

void SlidingPanel::Awake() {
  // A home set before Awake wins over the position the object happens to have.
  if (!homeSet_) home_ = transform().localPosition();
}

void SlidingPanel::OnDestroy() { stop(); }

void SlidingPanel::setHome(Vec3 localPosition) {
  home_ = localPosition;
  homeSet_ = true;
}

bool SlidingPanel::transitioning() const { return tween_ != 0 && world().tweens().isRunning(tween_); }

void SlidingPanel::stop() {
  if (tween_ != 0) world().tweens().cancel(tween_);
  tween_ = 0;
}

void SlidingPanel::BringIn() {
  // A panel on its way out turns back from where it is.
  const bool hidden = !gameObject().activeSelf();
  stop();
  showing_ = true;
  // Only a hidden panel starts from the far place; a visible one would jump.
  if (hidden) transform().setLocalPosition(home_ + offscreen_);
  gameObject().SetActive(true);
  TweenManager& tweens = world().tweens();
  tween_ = tweens.moveLocal(gameObject(), home_, kTransitionTime, Ease::OutBack);
  Ref<SlidingPanel> self(this);
  tweens.onComplete(tween_, [self] {
    // The panel may be gone when the tween completes, so the callback checks its handle first.
    if (!self) return;
    // Cleared before the listeners run: one of them may call Dismiss, whose new tween must not be
    // overwritten.
    self->tween_ = 0;
    self->onBroughtIn_.Invoke();
  });
}

void SlidingPanel::Dismiss() {
  // An inactive panel has nothing to slide, and its listeners are not told.
  if (!gameObject().activeSelf()) {
    showing_ = false;
    return;
  }
  stop();
  showing_ = false;
  TweenManager& tweens = world().tweens();
  tween_ = tweens.moveLocal(gameObject(), home_ + offscreen_, kTransitionTime, Ease::InQuad);
  Ref<SlidingPanel> self(this);
  tweens.onComplete(tween_, [self] {
    if (!self) return;
    self->tween_ = 0;
    // Inactive before the listeners run, so one that calls BringIn finds the panel hidden and
    // starts it from the far place.
    self->gameObject().SetActive(false);
    self->onDismissed_.Invoke();
  });
}

// Skips the slide and does not tell the onDismissed_ listeners.
void SlidingPanel::DismissImmediate() {
  stop();
  showing_ = false;
  transform().setLocalPosition(home_ + offscreen_);
  gameObject().SetActive(false);
}

}  // namespace zibbo
