#pragma once
// What both menu scenes set up alike: the main camera, which leaves out the bonus panel's
// layer, the camera over the UI that draws only that layer, and the bonus panel on it.
namespace zibbo {

class Scene;
class bonusCongrats;

class MenuSceneParts {
 public:
  static void cameras(Scene& scene, int panelLayer);
  // The bonus panel in the middle of the screen, drawn from `baseOrder` on `panelLayer`.
  static bonusCongrats& bonusPanel(Scene& scene, int panelLayer, int baseOrder);

  MenuSceneParts() = delete;
};

}  // namespace zibbo
