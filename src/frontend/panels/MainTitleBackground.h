#pragma once
// One of the title screen's two sky tiles scrolling up without end: it starts where the
// shared position says (so it goes on from the last menu scene) and writes its height back.
#include "engine/Component.h"

namespace zibbo {

class MainTitleBackground : public Component {
 public:
  // A tile is this tall; the pair wraps over twice that.
  static constexpr float kTileHeight = 10.24f;

  float speed = 0;  // world units a second
  bool isBg1 = false;

  void Awake() override;
  void Update() override;
};

}  // namespace zibbo
