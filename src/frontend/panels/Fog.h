#pragma once
// A fog cloud of the menus turning slowly about its centre; its angle is shared by the menu
// scenes, so the fog goes on turning from where the last scene left it.
#include "engine/Component.h"

namespace zibbo {

class Fog : public Component {
 public:
  float speed = 0;  // degrees a second
  bool isRed = false;

  void Awake() override;
  void Update() override;
};

}  // namespace zibbo
