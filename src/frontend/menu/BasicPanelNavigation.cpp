/*
 * Passes clicks on the back button on to the panel's event, through a handle checked at each
 * click.
 */
#include "frontend/menu/BasicPanelNavigation.h"

#include "ui/UiButton.h"

namespace zibbo {

void BasicPanelNavigation::Start() {
  if (UiButton* back = BtnBack.get())
    back->onClick().AddListener([self = Ref<BasicPanelNavigation>(this)] {
      if (BasicPanelNavigation* panel = self.get()) panel->OnBack.raise();
    });
}

}  // namespace zibbo
