#pragma once
// The sliding menu's bottom bar: one button per page, coloured by the theme, the selected
// page's in the highlight colour. Its buttons work from the fifth frame of the scene on.
#include <array>

#include "core/Enums.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;
class MainController;
class UiButton;
class UiImage;

class NavigationPanel : public Component {
 public:
  static constexpr const char* kObjectName = "NavigationPanel";

  // Reports the page's screen and colours the buttons: the page's own highlighted, the others
  // dimmed. A value outside the pages does nothing.
  void SelectButton(ENavButtonType navButtonType);
  void SetTheme();

  void Start() override;

  // The bar laid out along the bottom of a UI parent, `height` tall.
  static NavigationPanel& Create(GameObject& uiParent, float height);

  Event<ENavButtonType> OnClick;

  Ref<UiImage> _navBackground, _navTopBackground;
  Ref<UiButton> _btnGOTD, _btnArcade, _btnHome, _btnMoreGames;
  Ref<MainController> mainController;

 private:
  // The page buttons in page order.
  std::array<UiButton*, 4> buttons() const;
};

}  // namespace zibbo
