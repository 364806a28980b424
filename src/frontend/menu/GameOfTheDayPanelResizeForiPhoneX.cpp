/*
 * Sets the page's anchors to the safe area once, in Awake, so both handles must be set before
 * then; without a page it does nothing.
 */
#include "frontend/menu/GameOfTheDayPanelResizeForiPhoneX.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "frontend/SafeArea.h"
#include "ui/RectTransform.h"
#include "ui/UiRoot.h"

namespace zibbo {

void GameOfTheDayPanelResizeForiPhoneX::Awake() {
  RectTransform* page = GameOfTheDayPanelRt.get();
  if (!page) return;
  const InputSnapshot& in = world().input();
  int width = in.screenWidth, height = in.screenHeight;
  // The screen's size serves unless the canvas has a camera, whose pixel rectangle then replaces
  // it.
  if (UiRoot* root = canvas.get())
    if (Camera* camera = root->camera()) {
      const Rect pixels = camera->pixelRect();
      width = static_cast<int>(pixels.width);
      height = static_cast<int>(pixels.height);
    }
  const SafeArea::Anchors a = SafeArea::Compute(in.safeArea, width, height, true, true);
  page->setAnchorMin(a.min);
  page->setAnchorMax(a.max);
}

}  // namespace zibbo
