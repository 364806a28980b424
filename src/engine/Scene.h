#pragma once
// A loaded scene: a name and the root objects built for it. Leaving a scene destroys them.
#include <memory>
#include <string>
#include <vector>

namespace zibbo {

class GameObject;
class World;

class Scene {
 public:
  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  bool loaded() const { return loaded_; }
  // A new root object of this scene.
  GameObject& CreateObject(std::string name);
  std::vector<GameObject*> rootObjects() const;
  World& world() const { return *world_; }

 private:
  friend class World;
  friend class GameObject;
  Scene(World& world, std::string name, bool persistent)
      : world_(&world), name_(std::move(name)), persistent_(persistent) {}
  World* world_;
  std::string name_;
  bool persistent_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace zibbo
