#pragma once
// Fits the daily-game page to the screen's safe area (clear of notches and rounded corners),
// once, when it is created.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class RectTransform;
class UiRoot;

class GameOfTheDayPanelResizeForiPhoneX : public Component {
 public:
  void Awake() override;

  // The canvas whose pixels the safe area is measured against; the screen without one.
  Ref<UiRoot> canvas;
  Ref<RectTransform> GameOfTheDayPanelRt;
};

}  // namespace zibbo
