/*
 * Connects the settings button to the popup when the bar starts. Without a button no listener is
 * added; without a popup a tap only makes its sound.
 */
#include "frontend/menu/TopNavigationBar.h"

#include "frontend/AudioManager.h"
#include "frontend/menu/SettingsPopup.h"
#include "ui/UiButton.h"

namespace zibbo {

void TopNavigationBar::Start() {
  UiButton* settings = _btnSettings.get();
  if (!settings) return;
  settings->onClick().AddListener([self = Ref<TopNavigationBar>(this)] {
    AudioManager::PlayButtonClick();
    if (TopNavigationBar* bar = self.get())
      if (SettingsPopup* popup = bar->settingsPopup.get()) popup->ShowPopup();
  });
}

}  // namespace zibbo
