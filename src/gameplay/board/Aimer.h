#pragma once
// The aim line's style: on the "Aimer" object with its line, whose two ends trade yellow and
// red once a second.
#include "engine/Component.h"
#include "engine/Vec.h"

namespace zibbo {

class LineRenderer;

class Aimer : public Component {
 public:
  // The sorting layer drawn over the playfield ("OnTop") and the object layer of the line.
  static constexpr int SORTING_LAYER_ON_TOP = 100;
  static constexpr int OBJECT_LAYER = 10;
  static constexpr float LINE_WIDTH = 0.1f;

  void Awake() override;
  void Update() override;

  // The end colours at `p` in [0, 1] of the ping-pong cycle.
  static Color startColorAt(float p);
  static Color endColorAt(float p);
  // The frame clock folded into 0 -> 1 -> 0, one second each way.
  static float pingPong(double time);

  LineRenderer* spotlightLine = nullptr;
};

}  // namespace zibbo
