#pragma once
// A two-state toggle button of the retained-mode UI: state 0 and state 1, each with its name,
// its skin and its label; a click moves to the other state and tells the listeners.
#include <array>
#include <string>
#include <string_view>

#include "engine/Handle.h"
#include "ui/UiListeners.h"
#include "ui/UiSelectable.h"

namespace zibbo {

class UiText;

class UiToggleButton : public UiSelectable {
 public:
  struct State {
    std::string name;
    std::string skin;   // empty: the image is left as it is
    std::string label;  // shown on the label, when there is one
  };

  void setStates(State first, State second);
  void setLabel(UiText* label);

  int StateNum() const { return state_; }
  const std::string& StateName() const { return states_[static_cast<std::size_t>(state_)].name; }
  // Listeners hear the change only when `notify` and the state changed.
  void SetState(int state, bool notify = false);
  // False when no state has that name.
  bool SetState(std::string_view name, bool notify = false);
  UiListeners<int>& onStateChanged() { return onStateChanged_; }

  void OnPointerClick(PointerEventData& data) override;
  void Awake() override;

 private:
  void show();

  std::array<State, 2> states_{{{"On", "button green", "On"}, {"Off", "button grey", "Off"}}};
  int state_ = 0;
  Ref<UiText> label_;
  UiListeners<int> onStateChanged_;
};

}  // namespace zibbo
