/*
 * Switches a button between two states and dresses its image and label to match. Awake, the
 * setters and a click all go through show, which applies the current state's skin and text;
 * listeners are told only after that.
 */
#include "ui/UiToggleButton.h"

#include <stdexcept>

#include "ui/RectTransform.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

void UiToggleButton::Awake() {
  UiSelectable::Awake();
  show();
}

void UiToggleButton::setStates(State first, State second) {
  states_ = {std::move(first), std::move(second)};
  show();
}

void UiToggleButton::setLabel(UiText* label) {
  label_ = label;
  show();
}

void UiToggleButton::SetState(int state, bool notify) {
  // The number indexes a two-element array, so anything else throws before the state is touched.
  if (state != 0 && state != 1) throw std::logic_error("UiToggleButton:SetState");
  const bool changed = state != state_;
  state_ = state;
  show();
  if (changed && notify) onStateChanged_.Invoke(state_);
}

bool UiToggleButton::SetState(std::string_view name, bool notify) {
  // If both states have the same name, the first one wins.
  for (int i = 0; i < 2; ++i)
    if (states_[static_cast<std::size_t>(i)].name == name) {
      SetState(i, notify);
      return true;
    }
  return false;
}

void UiToggleButton::show() {
  const State& s = states_[static_cast<std::size_t>(state_)];
  if (UiImage* image = targetGraphic(); image && !s.skin.empty()) {
    // The border scale is read back and passed in again, so a change of skin keeps it.
    const float scale = image->borderScale();
    image->setSkin(s.skin, scale);
  }
  if (UiText* label = label_.get()) {
    label->setText(s.label);
    if (!s.skin.empty())
      if (const auto* rt = GetComponent<RectTransform>()) UiSkin::styleLabel(*label, s.skin, rt->size().y);
  }
}

void UiToggleButton::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  playClick();
  SetState(1 - state_, true);
}

}  // namespace zibbo
