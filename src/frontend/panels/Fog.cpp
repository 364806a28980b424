#include "frontend/panels/Fog.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/panels/AppSettings.h"

namespace zibbo {

namespace {
float& sharedAngle(bool red) { return red ? AppSettings::redFogAngle : AppSettings::blueFogAngle; }
}  // namespace

void Fog::Awake() { transform().setLocalRotation(sharedAngle(isRed)); }

void Fog::Update() {
  // Kept within one turn, as an angle read back from a rotation is, so it never loses
  // precision however long the menus run.
  float angle = std::fmod(transform().localRotation() + speed * world().time().deltaTime, 360.0f);
  if (angle < 0) angle += 360.0f;
  transform().setLocalRotation(angle);
  sharedAngle(isRed) = angle;
}

}  // namespace zibbo
