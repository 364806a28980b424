#pragma once
// The title screen's invitation to install another game of ours: title, text, button and
// link come from the remote settings; it is off unless switched on, waits its gap between
// showings, and never opens again once the player has followed it.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class TextRenderer;
class UiButton;
class World;

class ZibboOriginalCrossSellMessage : public Component {
 public:
  static constexpr const char* kTemplatePath = "Panels/cross sell panel";
  static constexpr const char* kObjectName = "cross sell panel";

  // The template (when the world has none yet) and a hidden prompt under a UI parent.
  static void registerTemplate(World& world);
  static GameObject* Instantiate(GameObject& uiParent, std::string name = kObjectName);

  // Switched on, never followed, the gap passed since the last showing, and no tutorial set up.
  static bool ShouldShowCrossSellFlow();
  void ShowCrossSellMessage();
  void setInstallZibboOriginalMessage();
  void onInstallClicked();
  void OnDismissClicked();

  Ref<GameObject> crossSellMessagePanel;
  Ref<TextRenderer> crossSellMessageTitle;
  Ref<TextRenderer> crossSellMessageDescription;
  Ref<UiButton> Button1;

  void Awake() override;

 private:
  void hide();
};

}  // namespace zibbo
