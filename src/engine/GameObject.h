#pragma once
// A named object in a scene's tree, carrying components. Objects own their children and
// components; destruction is requested at once (references read as none) and carried out at
// the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ClassCast.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace zibbo {

class Component;
class Scene;
class World;

enum class FindInactive { Exclude, Include };

class GameObject : public Referable {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  int layer() const { return layer_; }
  void setLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  Scene* scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyRequested() const { return destroyRequested_; }
  // The world's structure version of the last change on this object or below it (see
  // World::structureVersion): what is worked out from the subtree keeps while it is no newer.
  std::uint64_t subtreeVersion() const { return subtreeVersion_; }

  // Components ---------------------------------------------------------------
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->template noteOwnCallbacks<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!isGone<T>(*c))
        if (auto* t = ClassCast::to<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
    return out;
  }
  // Calls `fn` with each component of class T, in order, with no list made.
  template <typename T, typename Fn>
  void ForEachComponent(Fn&& fn) const {
    for (const auto& c : components_)
      if (!isGone<T>(*c))
        if (auto* t = ClassCast::to<T>(c.get())) fn(*t);
  }
  template <typename T>
  T* GetComponentInChildren(FindInactive inactive = FindInactive::Exclude) const {
    if (inactive == FindInactive::Include || activeInHierarchy())
      if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (!child->destroyRequested_)
        if (T* t = child->GetComponentInChildren<T>(inactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, FindInactive inactive = FindInactive::Exclude) const {
    collectInChildren(out, inactive == FindInactive::Include || activeInHierarchy(), inactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Hierarchy ----------------------------------------------------------------
  GameObject* parent() const { return parent_; }
  // Moves this object under another parent (nullptr: a root of its scene). Keeps the world
  // position when `keepWorldPosition`.
  void SetParent(GameObject* parent, bool keepWorldPosition = false);
  std::vector<GameObject*> children() const;
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  // A descendant by path of names ("options/button music"); inactive ones included.
  GameObject* Find(std::string_view path) const;
  // Children whose name starts with the prefix, in order.
  std::vector<GameObject*> ChildrenWithPrefix(std::string_view prefix) const;
  // A new empty child.
  GameObject& CreateChild(std::string name);

 private:
  // Whether this object counts (`counted`) is known from its parent's: the tree is walked once,
  // not once up to the root for every object.
  template <typename T>
  void collectInChildren(std::vector<T*>& out, bool counted, FindInactive inactive) const {
    if (destroyRequested_) return;
    if (counted)
      for (const auto& c : components_)
        if (!isGone<T>(*c))
          if (auto* t = ClassCast::to<T>(c.get())) out.push_back(t);
    for (const auto& child : children_)
      child->collectInChildren(out, inactive == FindInactive::Include || (counted && child->activeSelf_), inactive);
  }

  friend class World;
  friend class Scene;
  friend class Component;
  GameObject(World& world, std::string name);

  // A template, so that it is read where Component is known and inlined into the walks.
  template <typename T, typename C>
  static bool isGone(const C& c) {
    return c.destroyed_;
  }
  // Something on this object changed: it and its ancestors take the world's next version.
  void noteChanged();
  void attach(std::unique_ptr<Component> component);
  void requestDestroy();
  void propagateActivity(bool wasActive);
  void setActivityCallbacks(bool active);

  World* world_;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  std::uint64_t subtreeVersion_ = 0;
  GameObject* parent_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace zibbo
