/*
 * Scrolls a tile upward and stores its height in the shared slot isBg1 selects, where Awake picks
 * it up.
 */
#include "frontend/panels/MainTitleBackground.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/panels/AppSettings.h"

namespace zibbo {

void MainTitleBackground::Awake() {
  const Vec3 p = transform().localPosition();
  transform().setLocalPosition({0, isBg1 ? AppSettings::bgStar1 : AppSettings::bgStar2, p.z});
}

void MainTitleBackground::Update() {
  Vec3 p = transform().localPosition();
  p.y += speed * world().time().deltaTime;
  // Subtracting two heights keeps the overshoot: 10.30 becomes -10.18, so the spacing between
  // tiles holds.
  if (p.y > kTileHeight) p.y -= 2 * kTileHeight;
  transform().setLocalPosition(p);
  (isBg1 ? AppSettings::bgStar1 : AppSettings::bgStar2) = p.y;
}

}  // namespace zibbo
