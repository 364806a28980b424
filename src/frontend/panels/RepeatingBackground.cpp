/*
 * Scrolls one of two stacked tiles upward and sends it two view heights down once it passes the
 * top.
 */
#include "frontend/panels/RepeatingBackground.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zibbo {

void RepeatingBackground::Awake() {
  if (!cam) cam = Camera::main(world());
  const float h = cam ? 2 * cam->orthographicSize() : 0.0f;
  top = h;
  bottom = -2 * h;
  const Vec3 p = transform().localPosition();
  transform().setLocalPosition({0, isBg1 ? 0.0f : h, p.z});
}

void RepeatingBackground::Update() {
  Vec3 p = transform().localPosition();
  // With a view 10 high, a tile reaching 10.2 lands at -9.8, keeping its overshoot so the pair
  // stays aligned.
  p.y += speed * world().time().deltaTime;
  if (p.y > top) p.y += bottom;
  transform().setLocalPosition(p);
}

}  // namespace zibbo
