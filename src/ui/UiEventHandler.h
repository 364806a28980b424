#pragma once
// What a component of the UI kit can take from the event system. A component lists the kinds
// it handles; the event system looks for a handler of a kind on the object under the pointer,
// then on its ancestors.
#include "ui/PointerEventData.h"

namespace zibbo {

class UiEventHandler {
 public:
  enum Kind : unsigned {
    PointerDown = 1u << 0,
    PointerUp = 1u << 1,
    PointerClick = 1u << 2,
    InitializePotentialDrag = 1u << 3,
    BeginDrag = 1u << 4,
    Drag = 1u << 5,
    EndDrag = 1u << 6,
    Select = 1u << 7,
    Deselect = 1u << 8,
  };

  virtual ~UiEventHandler() = default;

  virtual unsigned handledEvents() const = 0;
  bool handles(Kind kind) const { return (handledEvents() & kind) != 0; }
  // Controls of the 2D toolkit answer true: the global input block stops them.
  virtual bool honoursInputBlock() const { return false; }

  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnInitializePotentialDrag(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  // Calls the handler of that kind.
  void dispatch(Kind kind, PointerEventData& data);
};

}  // namespace zibbo
