#pragma once
// A button of the retained-mode UI: a click while it is interactable runs its listeners.
#include "ui/UiListeners.h"
#include "ui/UiSelectable.h"

namespace zibbo {

class UiButton : public UiSelectable {
 public:
  UiListeners<>& onClick() { return onClick_; }
  // As a click would, if the button is interactable.
  void Press();

  void OnPointerClick(PointerEventData& data) override;

 private:
  UiListeners<> onClick_;
};

}  // namespace zibbo
