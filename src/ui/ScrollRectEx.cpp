/*
 * Decides at the start of each drag whether this view or its ancestors get it, and keeps to that
 * until the drag ends. The press notice goes to both, since the direction is not known yet.
 */
#include "ui/ScrollRectEx.h"

#include <cmath>

#include "engine/GameObject.h"

namespace zibbo {

void ScrollRectEx::toParents(Kind kind, PointerEventData& data) {
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    for (UiEventHandler* h : o->GetComponents<UiEventHandler>()) {
      const auto* c = dynamic_cast<const Component*>(h);
      if (c && c->isActiveAndEnabled() && h->handles(kind)) h->dispatch(kind, data);
    }
}

void ScrollRectEx::OnInitializePotentialDrag(PointerEventData& data) {
  toParents(InitializePotentialDrag, data);
  ScrollRect::OnInitializePotentialDrag(data);
}

void ScrollRectEx::OnBeginDrag(PointerEventData& data) {
  // The movement since the press decides, so one frame's jitter cannot.
  const Vec2 moved = data.position - data.pressPosition;
  const float across = std::fabs(moved.x), along = std::fabs(moved.y);
  // For a vertical list, a movement of (30, 10) goes to the ancestors and (10, 30) stays here. An
  // exact diagonal stays here too.
  routeToParent_ = (!horizontal() && across > along) || (!vertical() && along > across);
  if (routeToParent_)
    toParents(BeginDrag, data);
  else
    ScrollRect::OnBeginDrag(data);
}

void ScrollRectEx::OnDrag(PointerEventData& data) {
  if (routeToParent_)
    toParents(Drag, data);
  else
    ScrollRect::OnDrag(data);
}

void ScrollRectEx::OnEndDrag(PointerEventData& data) {
  if (routeToParent_)
    toParents(EndDrag, data);
  else
    ScrollRect::OnEndDrag(data);
  // Cleared only after the end was delivered, so it reaches whoever got the beginning.
  routeToParent_ = false;
}

}  // namespace zibbo
