#pragma once
// The menu's message panel as the pre-game popups hold it. The panel belongs to the play
// screen's room, which these popups never include, so its type is complete only where the
// reference is set (the menu scene, a test): the resolver made there does the checked lookup,
// and a panel that has gone reads as none.
#include <cstddef>
#include <functional>

#include "engine/Handle.h"

namespace zibbo {

class bonusCongrats;

class MessagePanelRef {
 public:
  MessagePanelRef() = default;
  MessagePanelRef(std::nullptr_t) {}  // NOLINT: no panel
  template <typename Panel>
  MessagePanelRef(Panel* panel)  // NOLINT: set as a plain reference is
      : resolve_([ref = Ref<Panel>(panel)]() -> bonusCongrats* { return ref.get(); }) {}

  bonusCongrats* get() const { return resolve_ ? resolve_() : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::function<bonusCongrats*()> resolve_;
};

}  // namespace zibbo
