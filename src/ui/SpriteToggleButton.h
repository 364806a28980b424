#pragma once
// A two-state toggle button of the 2D toolkit: state 0 and state 1, each with a name, a skin
// and a label ("On" and "Off" unless set). A tap moves to the other state, unless the global
// input block is on.
#include <array>
#include <string>
#include <string_view>

#include "ui/SpriteControl.h"
#include "ui/UiListeners.h"

namespace zibbo {

class GameObject;
class SpriteText;
class UiImage;

class SpriteToggleButton : public SpriteControl {
 public:
  struct State {
    std::string name;
    std::string skin;
    std::string label;
  };

  static SpriteToggleButton& Create(GameObject& parent, std::string name, Vec2 size);

  void setStates(State first, State second);
  int StateNum() const { return state_; }
  const std::string& StateName() const { return states_[static_cast<std::size_t>(state_)].name; }
  // Listeners hear the change only when `notify` and the state changed.
  void SetToggleState(int state, bool notify = false);
  // False when no state has that name.
  bool SetToggleState(std::string_view name, bool notify = false);
  void ToggleState() { SetToggleState(1 - state_, true); }
  UiListeners<int>& onStateChanged() { return onStateChanged_; }

  unsigned handledEvents() const override { return PointerClick; }
  void OnPointerClick(PointerEventData& data) override;
  void Awake() override { show(); }

 protected:
  void showEnabled(bool on) override;

 private:
  void show();

  std::array<State, 2> states_{{{"On", "button green", "On"}, {"Off", "button grey", "Off"}}};
  int state_ = 0;
  UiListeners<int> onStateChanged_;
};

}  // namespace zibbo
