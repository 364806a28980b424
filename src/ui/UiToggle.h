#pragma once
// A toggle of the retained-mode UI: a click flips it; its check mark (an object) shows while it
// is on, its off mark while it is off, and its listeners hear the new value.
#include "engine/Handle.h"
#include "ui/UiListeners.h"
#include "ui/UiSelectable.h"

namespace zibbo {

class UiToggle : public UiSelectable {
 public:
  bool isOn() const { return isOn_; }
  // Listeners hear the change only when `notify` and the value changed.
  void setIsOn(bool on, bool notify = true);
  void setCheckMark(GameObject* mark);
  void setOffMark(GameObject* mark);
  UiListeners<bool>& onValueChanged() { return onValueChanged_; }

  void OnPointerClick(PointerEventData& data) override;
  void Awake() override;

 private:
  void showMarks();

  bool isOn_ = false;
  Ref<GameObject> checkMark_, offMark_;
  UiListeners<bool> onValueChanged_;
};

}  // namespace zibbo
