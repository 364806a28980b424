#pragma once
// A sliding-menu panel with a back button that raises its back event.
#include "core/Event.h"
#include "frontend/menu/BasicPanel.h"

namespace zibbo {

class UiButton;

class BasicPanelNavigation : public BasicPanel {
 public:
  void Start() override;

  Ref<UiButton> BtnBack;
  Event<> OnBack;
};

}  // namespace zibbo
