/*
 * Turns one event kind into a call of the matching virtual handler. It does not consult handles(),
 * a value combining several kinds matches no case, and Select and Deselect leave the pointer data
 * unused.
 */
#include "ui/UiEventHandler.h"

namespace zibbo {

void UiEventHandler::dispatch(Kind kind, PointerEventData& data) {
  switch (kind) {
    case PointerDown:
      OnPointerDown(data);
      break;
    case PointerUp:
      OnPointerUp(data);
      break;
    case PointerClick:
      OnPointerClick(data);
      break;
    case InitializePotentialDrag:
      OnInitializePotentialDrag(data);
      break;
    case BeginDrag:
      OnBeginDrag(data);
      break;
    case Drag:
      OnDrag(data);
      break;
    case EndDrag:
      OnEndDrag(data);
      break;
    case Select:
      OnSelect();
      break;
    case Deselect:
      OnDeselect();
      break;
  }
}

}  // namespace zibbo
