#pragma once
// Keeps an object at a place on the screen: an edge or the middle of its camera's view each
// way, plus an offset in world units; its depth stays as it is. Cameras that change their size or viewport ask every
// placement to compute its position again.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec.h"

namespace zibbo {

class Camera;
class World;

class ScreenPlacement : public Component {
 public:
  enum class Horizontal { Left, Center, Right };
  enum class Vertical { Bottom, Middle, Top };

  ScreenPlacement() = default;
  ScreenPlacement(Horizontal h, Vertical v, Vec2 offset = {}) : horizontal_(h), vertical_(v), offset_(offset) {}

  void setAnchor(Horizontal h, Vertical v);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  // The camera whose view it follows; unless set, the one on top that sees its layer.
  void setCamera(Camera* camera);
  Camera* camera() const;

  void Awake() override { PositionOnScreen(); }
  void PositionOnScreen();
  // This placement and every one below it, parents first.
  void PositionOnScreenRecursively();
  static void RecomputeAll(const World& world);

 private:
  Horizontal horizontal_ = Horizontal::Center;
  Vertical vertical_ = Vertical::Middle;
  Vec2 offset_{};
  Ref<Camera> camera_;
};

}  // namespace zibbo
