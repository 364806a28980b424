#pragma once
// The open scene's component of a kind, for the stand-ins that route what arrives from outside
// until the screens do it themselves.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace zibbo {

inline Scene* openScene() {
  const World* world = World::current();
  return world ? world->activeScene() : nullptr;
}

// Hidden ones included: a panel is found while it is closed.
template <typename T>
T* findInOpenScene() {
  const Scene* scene = openScene();
  if (!scene) return nullptr;
  for (GameObject* root : scene->rootObjects())
    if (auto* found = root->GetComponentInChildren<T>(FindInactive::Include)) return found;
  return nullptr;
}

}  // namespace zibbo
