#include "frontend/MenuSceneParts.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "frontend/FixedCameraWidth.h"
#include "gameplay/screen/bonusCongrats.h"
#include "ui/DrawOrder.h"
#include "ui/ScreenPlacement.h"
#include "ui/UiRoot.h"

namespace zibbo {

void MenuSceneParts::cameras(Scene& scene, int panelLayer) {
  GameObject& main = scene.CreateObject("Main Camera");
  main.transform().setLocalPosition({0, 0, -10});
  auto& camera = main.AddComponent<Camera>();
  camera.setOrthographicSize(FixedCameraWidth::kBaseSize);
  camera.setBackgroundColor(Color::fromRgba8(24, 14, 48));
  camera.setCullingMask(camera.cullingMask() & ~(1u << panelLayer));
  main.AddComponent<FixedCameraWidth>();

  // Over the UI: the bonus panel reads over the pages and popups it answers.
  GameObject& top = scene.CreateObject("Panel Camera");
  top.transform().setLocalPosition({0, 0, -10});
  auto& panelCamera = top.AddComponent<Camera>();
  panelCamera.setOrthographicSize(FixedCameraWidth::kBaseSize);
  panelCamera.setDepth(UiRoot::kCameraDepth + 10);
  panelCamera.setCullingMask(1u << panelLayer);
  panelCamera.setClears(false);
  top.AddComponent<FixedCameraWidth>();
}

bonusCongrats& MenuSceneParts::bonusPanel(Scene& scene, int panelLayer, int baseOrder) {
  GameObject& anchor = scene.CreateObject("bonus congrats anchor");
  anchor.setLayer(panelLayer);
  anchor.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Middle,
                                       Vec2{0, 0});
  bonusCongrats& panel = bonusCongrats::Create(anchor, baseOrder);
  // Everything of the panel on its layer, which only the panel camera draws.
  DrawOrder::assign(panel.gameObject(), baseOrder, panelLayer);
  return panel;
}

}  // namespace zibbo
