/*
 * Turns each frame's pointer snapshot into handler events by way of press, move and release. The
 * press picks its targets by raycast and keeps them as Refs; moves go to the drag target kept
 * then, and the release casts again only to decide on the click. Handlers may destroy objects, so
 * the Refs are read again between events and refreshData copies them into data_.
 */
#include "ui/EventSystem.h"

#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/CanvasGroup.h"
#include "ui/GlobalInputBlock.h"
#include "ui/RectMask.h"
#include "ui/UiImage.h"
#include "ui/UiRoot.h"

namespace zibbo {

namespace {
Ref<EventSystem> gCurrent;
const ResetHooks::Registrar reset("EventSystem", [] { gCurrent = nullptr; });

// A handler counts only if it is also a Component, since active and enabled are read from there.
bool activeHandler(const UiEventHandler* h, UiEventHandler::Kind kind) {
  const auto* c = dynamic_cast<const Component*>(h);
  return c && c->isActiveAndEnabled() && h->handles(kind);
}
}  // namespace

EventSystem* EventSystem::current() {
  if (EventSystem* e = gCurrent.get()) return e;
  // The one that was current has gone: another scene's takes over.
  if (World* w = World::current()) gCurrent = w->FindObjectOfType<EventSystem>();
  return gCurrent.get();
}

void EventSystem::Awake() { gCurrent = this; }

void EventSystem::OnDestroy() {
  // A newer system may have taken over since, and it stays current when an older one goes.
  if (gCurrent.get() == this) gCurrent = nullptr;
}

// The start object itself is tried first, and a null start gives null, so callers can pass a
// raycast miss straight in.
GameObject* EventSystem::GetEventHandler(GameObject* start, UiEventHandler::Kind kind) {
  for (GameObject* o = start; o; o = o->parent())
    for (const UiEventHandler* h : o->GetComponents<UiEventHandler>())
      if (activeHandler(h, kind)) return o;
  return nullptr;
}

bool EventSystem::Execute(GameObject* target, UiEventHandler::Kind kind, PointerEventData& data) {
  if (!target) return false;
  // A handler may destroy the target; the Ref then reads empty and the loop stops before it
  // touches another handler.
  const Ref<GameObject> alive(target);
  bool any = false;
  for (UiEventHandler* h : target->GetComponents<UiEventHandler>()) {
    if (!alive) break;
    if (!activeHandler(h, kind)) continue;
    // The input block stops presses, clicks and drags; a release still gets through, so a
    // control pressed before the block came on lets go.
    if (h->honoursInputBlock() && GlobalInputBlock::blocked() && kind != UiEventHandler::PointerUp) continue;
    h->dispatch(kind, data);
    any = true;
  }
  return any;
}

bool EventSystem::takesPointer(const GameObject& object) {
  // An image that is a raycast target takes the pointer with no handler at all, so a plain panel
  // covers what lies beneath it. Otherwise one active handler of whatever kind, here or on a
  // parent, is enough.
  if (const auto* image = object.GetComponent<UiImage>(); image && image->raycastTarget() && image->enabled())
    return true;
  for (const GameObject* o = &object; o; o = o->parent())
    for (const UiEventHandler* h : o->GetComponents<UiEventHandler>())
      if (const auto* c = dynamic_cast<const Component*>(h); c && c->isActiveAndEnabled()) return true;
  return false;
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<RaycastHit> out;
  for (const RaycastHit& hit : UiRaycaster::RaycastAll(world(), screenPoint)) {
    const GameObject& o = *hit.gameObject;
    if (!takesPointer(o) || !CanvasGroup::blocksRaycastsFor(o)) continue;
    if (!RectMask::reaches(o, hit.worldPoint.xy())) continue;
    out.push_back(hit);
  }
  return out;
}

bool EventSystem::IsPointerOverGameObject() const { return !RaycastAll(world().input().pointerPosition).empty(); }

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Set before the events go out, so a handler asking for the selection during Deselect already
  // sees the new object.
  selected_ = object;
  PointerEventData none;
  if (old) Execute(old, UiEventHandler::Deselect, none);
  if (object) Execute(object, UiEventHandler::Select, none);
}

void EventSystem::refreshData() {
  data_.pointerPress = pressObject_.get();
  data_.pointerDrag = dragObject_.get();
  data_.pointerCurrentRaycast = rawObject_.get();
}

void EventSystem::Update() {
  // One gesture, one set of events, however many scenes bring an event system.
  if (current() != this) return;
  UiRoot::RefreshAll(world());
  const InputSnapshot& in = world().input();
  if (in.pointerDown) {
    // A new press while the last one is still open ends the old gesture first, so its control gets
    // its PointerUp.
    if (pressing_) release(in.pointerPosition);
    press(in.pointerPosition);
  } else if (pressing_ && (in.pointerHeld || in.pointerUp)) {
    // Runs on the release frame too, so the last stretch of movement reaches the drag before
    // EndDrag.
    move(in.pointerPosition);
  }
  // Tested apart from the branches above: a press and release within one frame still make a full
  // click.
  if (in.pointerUp && pressing_) release(in.pointerPosition);
}

void EventSystem::press(Vec2 position) {
  data_ = {};
  data_.position = data_.pressPosition = position;
  const std::vector<RaycastHit> hits = RaycastAll(position);
  GameObject* target = hits.empty() ? nullptr : hits.front().gameObject;
  data_.pressEventCamera = hits.empty() ? nullptr : hits.front().camera;
  rawObject_ = target;
  pressing_ = true;

  // Pressing somewhere else gives up the selection; a selectable selects itself.
  GameObject* selectable = GetEventHandler(target, UiEventHandler::Select);
  // A press on nothing selectable gives null here and clears the selection.
  if (selectable != selected_.get()) SetSelectedGameObject(selectable);

  GameObject* pressed = GetEventHandler(target, UiEventHandler::PointerDown);
  // A control that handles only clicks is still remembered as pressed, or release could never
  // match it. The test before Execute below then skips PointerDown for it.
  if (!pressed) pressed = GetEventHandler(target, UiEventHandler::PointerClick);
  pressObject_ = pressed;
  dragObject_ = GetEventHandler(target, UiEventHandler::Drag);
  data_.eligibleForClick = true;
  refreshData();
  if (pressed && pressed == GetEventHandler(target, UiEventHandler::PointerDown))
    Execute(pressed, UiEventHandler::PointerDown, data_);
  // The PointerDown handler may have destroyed one of the objects, so the raw pointers in data_
  // are taken afresh.
  refreshData();
  if (GameObject* drag = dragObject_.get()) Execute(drag, UiEventHandler::InitializePotentialDrag, data_);
}

void EventSystem::move(Vec2 position) {
  data_.delta = position - data_.position;
  data_.position = position;
  refreshData();
  GameObject* drag = dragObject_.get();
  if (!drag) return;
  if (!data_.dragging) {
    const Vec2 moved = position - data_.pressPosition;
    // Measured from the press point, not the last frame, so slow movement adds up. From (100, 100)
    // to (106, 108) is a length of 10, which is not below the threshold and starts the drag.
    if (data_.useDragThreshold && moved.length() < kDragThreshold) return;
    data_.dragging = true;
    Execute(drag, UiEventHandler::BeginDrag, data_);
  }
  // Dragging takes the gesture from the pressed control: it lets go without a click.
  if (GameObject* pressed = pressObject_.get(); pressed && pressed != drag) {
    Execute(pressed, UiEventHandler::PointerUp, data_);
    data_.eligibleForClick = false;
    pressObject_ = nullptr;
    refreshData();
  }
  // Read from the Ref again, as the events above may have destroyed the object. A pointer held
  // still sends no Drag.
  if (data_.delta.x != 0 || data_.delta.y != 0)
    if (GameObject* d = dragObject_.get()) Execute(d, UiEventHandler::Drag, data_);
}

void EventSystem::release(Vec2 position) {
  data_.delta = position - data_.position;
  data_.position = position;
  refreshData();
  GameObject* pressed = pressObject_.get();
  // Sent wherever the pointer now is, and ahead of the click, so a control can drop its pressed
  // state first.
  if (pressed) Execute(pressed, UiEventHandler::PointerUp, data_);
  const std::vector<RaycastHit> hits = RaycastAll(position);
  GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
  if (pressed && data_.eligibleForClick && pressed == GetEventHandler(over, UiEventHandler::PointerClick))
    Execute(pressed, UiEventHandler::PointerClick, data_);
  // EndDrag goes out only if the drag really began; a press that stayed under the threshold gets
  // none.
  if (GameObject* drag = dragObject_.get(); drag && data_.dragging) Execute(drag, UiEventHandler::EndDrag, data_);
  // Cleared after the events, so pointerEvent() still returns the gesture while the handlers run.
  pressing_ = false;
  data_.dragging = false;
  pressObject_ = dragObject_ = rawObject_ = nullptr;
}

}  // namespace zibbo
