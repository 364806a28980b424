/*
 * Passes a component's requests on to its object and world, and calls OnEnable or OnDisable when
 * its own flag changes. onEnableCalled_ keeps those two calls in pairs. Routines are stopped by
 * object, not by component.
 */
#include "engine/Component.h"

#include "engine/World.h"

namespace zibbo {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy() && !owner_->destroyRequested();
}

void Component::noteChanged() {
  if (owner_) owner_->noteChanged();
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  noteChanged();
  // Before Awake, or under an inactive object, only the flag is stored.
  if (destroyed_ || !owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled && !onEnableCalled_) {
    // Set before the callback, so that disabling from inside OnEnable still runs OnDisable.
    onEnableCalled_ = true;
    world().callSafely(*this, &Component::OnEnable, "OnEnable");
  } else if (!enabled && onEnableCalled_) {
    onEnableCalled_ = false;
    world().callSafely(*this, &Component::OnDisable, "OnDisable");
  }
}

RoutineId Component::StartCoroutine(Routine routine) { return world().startRoutine(*owner_, std::move(routine)); }

void Component::StopCoroutine(RoutineId id) { world().stopRoutine(id); }

void Component::StopAllCoroutines() { world().stopRoutines(*owner_); }

}  // namespace zibbo
