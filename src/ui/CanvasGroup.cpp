/*
 * Runs a fade as a tween whose id is kept in fade_, 0 meaning none, and answers what groups do to
 * an object by walking its parents up to the root. Disabled groups count for nothing in these
 * walks.
 */
#include "ui/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/World.h"

namespace zibbo {

void CanvasGroup::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

void CanvasGroup::Fade(float to, float duration, Ease ease) {
  StopFade();
  // The callbacks hold a Ref and test it, so a tween step that comes after the group is gone does
  // nothing.
  Ref<CanvasGroup> self(this);
  TweenManager& tweens = world().tweens();
  fade_ = tweens.value(
      alpha_, to, duration,
      [self](float a) {
        if (self) self->setAlpha(a);
      },
      ease);
  tweens.onComplete(fade_, [self] {
    if (self) self->fade_ = 0;
  });
}

void CanvasGroup::StopFade() {
  if (fade_ == 0) return;
  world().tweens().cancel(fade_);
  fade_ = 0;
}

bool CanvasGroup::fading() const { return fade_ != 0 && world().tweens().isRunning(fade_); }

// Multiplies on the way up: an enabled group at 0.5 under one at 0.4 gives 0.2, and no group gives
// 1.
float CanvasGroup::alphaFor(const GameObject& object) {
  float a = 1.0f;
  for (const GameObject* o = &object; o; o = o->parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha_;
  return a;
}

bool CanvasGroup::interactableFor(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable_) return false;
  return true;
}

bool CanvasGroup::blocksRaycastsFor(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts_) return false;
  return true;
}

}  // namespace zibbo
