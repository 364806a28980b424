/*
 * Shows or hides the button by the remote switch, which is read at each enabling, so a later
 * change waits for the next one.
 */
#include "frontend/menu/GameOfTheDayButton.h"

#include "engine/GameObject.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "ui/UiButton.h"

namespace zibbo {

void GameOfTheDayButton::OnEnable() {
  UiButton* button = buttonGOD.get();
  if (!button) return;
  const bool on = RemoteConfigSettings::GameOfTheDayOn();
  button->setEnabled(on);
  button->gameObject().SetActive(on);
}

}  // namespace zibbo
