#pragma once
// A daily-game button placed elsewhere in the menus: there only while the daily game is
// switched on remotely.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class UiButton;

class GameOfTheDayButton : public Component {
 public:
  void OnEnable() override;

  Ref<UiButton> buttonGOD;
};

}  // namespace zibbo
