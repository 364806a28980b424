#pragma once
// The sliding menu's top bar: the lives and coin counters and the settings button.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class SettingsPopup;
class UiButton;

class TopNavigationBar : public Component {
 public:
  void Start() override;

  Ref<UiButton> _btnSettings;
  Ref<SettingsPopup> settingsPopup;
};

}  // namespace zibbo
