#pragma once
// A button that breathes: its size swings between (base - range) and (base + range) times
// its own, turning back at each end. A UI button changes its layout size, a 2D toolkit one
// its picture's.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;

class BounceEffect : public Component {
 public:
  Ref<GameObject> sprite;  // the button; this object unless set
  float w = 0, h = 0;      // its own size
  float factor = 1.0f;
  float baseFactor = 1.0f;
  float range = 0.3f;
  float speed = 1.0f;  // factor a second

  void Awake() override;
  void Update() override;

 private:
  void setSize(float width, float height) const;
};

}  // namespace zibbo
