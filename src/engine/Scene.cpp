/*
 * Creates and lists the root objects that a scene owns.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace zibbo {

GameObject& Scene::CreateObject(std::string name) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*world_, std::move(name)));
  obj->scene_ = this;
  // Taken before the move, which leaves obj null.
  GameObject& ref = *obj;
  roots_.push_back(std::move(obj));
  ref.noteChanged();
  return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  // Objects awaiting destruction are still owned here but no longer listed.
  for (const auto& r : roots_)
    if (!r->destroyRequested()) out.push_back(r.get());
  return out;
}

}  // namespace zibbo
