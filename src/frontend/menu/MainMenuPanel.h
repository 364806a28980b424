#pragma once
// The walkthrough panel shown over the sliding menu at every start of the scene, with its Get
// Started button. A play screen that failed a retry for want of lives leaves the flag below
// set, so the menu opens the out-of-lives popup once.
#include "core/Event.h"
#include "frontend/menu/BasicPanel.h"

namespace zibbo {

class GameObject;
class OutOfLifePopup;
class UiButton;

class MainMenuPanel : public BasicPanel {
 public:
  static constexpr const char* kObjectName = "WalkthroughPanel";

  static inline bool OpenOutOfLifePopupOnStart = false;

  void Start() override;

  // The panel over the whole of a UI parent, its Get Started button not yet wired to it.
  static MainMenuPanel& Create(GameObject& uiParent);

  Ref<UiButton> BtnGetStarted;
  Ref<zibbo::OutOfLifePopup> OutOfLifePopup;
  Event<> OnClick;
};

}  // namespace zibbo
