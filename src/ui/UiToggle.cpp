/*
 * Keeps a toggle's value and its two mark objects in step. Awake and the setters all go through
 * showMarks, so marks and value may be set in any order.
 */
#include "ui/UiToggle.h"

#include "engine/GameObject.h"

namespace zibbo {

void UiToggle::Awake() {
  UiSelectable::Awake();
  showMarks();
}

void UiToggle::setIsOn(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  showMarks();
  // Runs last, so a listener that reads isOn gets the new value.
  if (changed && notify) onValueChanged_.Invoke(on);
}

void UiToggle::setCheckMark(GameObject* mark) {
  checkMark_ = mark;
  showMarks();
}

void UiToggle::setOffMark(GameObject* mark) {
  offMark_ = mark;
  showMarks();
}

void UiToggle::showMarks() {
  if (GameObject* m = checkMark_.get()) m->SetActive(isOn_);
  if (GameObject* m = offMark_.get()) m->SetActive(!isOn_);
}

void UiToggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  playClick();
  setIsOn(!isOn_);
}

}  // namespace zibbo
