#pragma once
// The UI event system: once a frame it turns the pointer into events for the UI's handlers.
// The press goes to the object under the pointer taking pointer events (the topmost one whose
// collider is hit, not masked away and not in a group that lets the pointer through), or the
// nearest ancestor that handles it; a release over the same handler is a click; a move beyond
// the drag threshold starts a drag of the nearest drag handler, which cancels the click. It
// also keeps the selected object. Controls of the 2D toolkit get nothing while the global
// input block is on.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/UiRaycaster.h"
#include "ui/PointerEventData.h"
#include "ui/UiEventHandler.h"

namespace zibbo {

class EventSystem : public Component {
 public:
  static constexpr float kDragThreshold = 10;  // screen pixels

  // The live event system (the newest, while several scenes bring one), or none.
  static EventSystem* current();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (none: nothing selected).
  void SetSelectedGameObject(GameObject* object);

  // The objects under a screen point that take pointer events, top first.
  std::vector<RaycastHit> RaycastAll(Vec2 screenPoint) const;
  bool IsPointerOverGameObject() const;
  // The gesture in progress (pointer held), or none.
  const PointerEventData* pointerEvent() const { return pressing_ ? &data_ : nullptr; }

  // The object itself or its nearest ancestor with an active handler of that kind.
  static GameObject* GetEventHandler(GameObject* start, UiEventHandler::Kind kind);
  // Calls every active handler of that kind on the object; false when none took it. Controls
  // that honour the input block are left out while it is on.
  static bool Execute(GameObject* target, UiEventHandler::Kind kind, PointerEventData& data);

 private:
  static bool takesPointer(const GameObject& object);
  void press(Vec2 position);
  void move(Vec2 position);
  void release(Vec2 position);
  void refreshData();

  Ref<GameObject> selected_;
  bool pressing_ = false;
  PointerEventData data_;
  Ref<GameObject> pressObject_, dragObject_, rawObject_;
};

}  // namespace zibbo
