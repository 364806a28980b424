/*
 * Keeps the object tree, in which a parent owns its children and components, and carries changes
 * through it. A change of name, layer, activity, parent or components calls noteChanged, which
 * stamps the object and its ancestors with a new world version. Changes of activity compare
 * activeInHierarchy before and after, and send callbacks down the subtree only if it flipped. A
 * destroy request only marks objects, which stay in their lists, so the searches by name skip
 * marked ones.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace zibbo {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::noteChanged() {
  const std::uint64_t version = world_->noteStructureChanged();
  // Descendants keep their version: what was worked out from a child's subtree stays valid when
  // only its parent changes.
  for (GameObject* o = this; o; o = o->parent_) o->subtreeVersion_ = version;
}

void GameObject::setName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  noteChanged();
}

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  noteChanged();
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
    if (!o->parent_ && o->scene_ && !o->scene_->loaded_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  noteChanged();
  // Under an inactive parent activeSelf_ changes but the effective state does not, so no callback
  // runs.
  if (was != activeInHierarchy()) setActivityCallbacks(!was);
}

void GameObject::setActivityCallbacks(bool active) {
  if (destroyRequested_) return;
  if (!active) world_->stopRoutines(*this);
  // Copy: a callback may add components.
  std::vector<Component*> list;
  for (auto& c : components_) list.push_back(c.get());
  for (Component* c : list) {
    if (c->destroyed_) continue;
    if (active) {
      if (!activeInHierarchy()) return;  // a callback turned us off again
      if (!c->awoken_) {
        // Set before the call, so a callback that toggles the object again cannot run Awake twice.
        c->awoken_ = true;
        world_->callSafely(*c, &Component::Awake, "Awake");
      }
      // Tested after Awake, which may have disabled or destroyed the component.
      if (c->enabled_ && !c->onEnableCalled_ && !c->destroyed_) {
        c->onEnableCalled_ = true;
        world_->callSafely(*c, &Component::OnEnable, "OnEnable");
      }
    } else if (c->onEnableCalled_) {
      c->onEnableCalled_ = false;
      world_->callSafely(*c, &Component::OnDisable, "OnDisable");
    }
  }
  std::vector<GameObject*> kids;
  // Copied like the components, as callbacks may change children_. Children switched off
  // themselves were inactive before and after, so they are skipped.
  for (auto& ch : children_) kids.push_back(ch.get());
  for (GameObject* ch : kids)
    if (ch->activeSelf_ && !ch->destroyRequested_) ch->setActivityCallbacks(active);
}

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  noteChanged();
  world_->onAttached(c);
}

// Marks the whole subtree without freeing it, and Refs to its objects and components read as none
// at once. The early return keeps a marked subtree from being walked again.
void GameObject::requestDestroy() {
  if (destroyRequested_) return;
  destroyRequested_ = true;
  noteChanged();
  stopReferences();
  for (auto& c : components_) c->stopReferences();
  for (auto& ch : children_) ch->requestDestroy();
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  const Vec3 worldPos = transform_.position();
  const bool was = activeInHierarchy();

  std::unique_ptr<GameObject> self;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it != list.end()) {
      // Ownership is held here between the two lists; erasing the entry without this move would
      // delete the object itself.
      self = std::move(*it);
      list.erase(it);
    }
  };
  Scene* oldScene = scene();
  if (parent_)
    take(parent_->children_);
  else if (scene_)
    take(scene_->roots_);
  if (!self) return;
  // The old ancestors need a new version too; after the move noteChanged climbs the new chain
  // only.
  if (parent_) parent_->noteChanged();

  if (parent) {
    parent_ = parent;
    scene_ = nullptr;
    parent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    // An object that becomes a root stays in its scene, looked up before the links changed;
    // without one the active scene is used, then the persistent one.
    Scene* target = oldScene ? oldScene : world_->activeScene();
    if (!target) target = &world_->persistentScene();
    scene_ = target;
    target->roots_.push_back(std::move(self));
  }
  noteChanged();
  if (keepWorldPosition) transform_.setPosition(worldPos);
  if (was != activeInHierarchy()) setActivityCallbacks(!was);
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  for (const auto& c : children_)
    if (!c->destroyRequested_) out.push_back(c.get());
  return out;
}

GameObject* GameObject::child(std::size_t index) const {
  // Indexes the same list childCount() counts, marked children included, unlike children().
  return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  // Takes one name per turn: "options/button music" goes to the child "options", drops 8
  // characters, then looks for "button music". Of equal names the first wins, with no return to
  // try the others.
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : at->children_)
      if (!c->destroyRequested_ && c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path takes no step and gives null.
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

std::vector<GameObject*> GameObject::ChildrenWithPrefix(std::string_view prefix) const {
  std::vector<GameObject*> out;
  for (const auto& c : children_)
    if (!c->destroyRequested_ && std::string_view(c->name_).substr(0, prefix.size()) == prefix) out.push_back(c.get());
  return out;
}

GameObject& GameObject::CreateChild(std::string name) { return world_->CreateObject(std::move(name), this); }

}  // namespace zibbo
