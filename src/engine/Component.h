#pragma once
// Base of every behaviour on an object. The callbacks follow the engine's lifecycle: Awake
// once when first active, OnEnable/OnDisable on every change of activity, Start once before
// the first Update, Update and LateUpdate each frame, OnDestroy at destruction.
#include <string>
#include <type_traits>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace zibbo {

class GameObject;
class Transform;
class World;

class Component : public Referable {
 public:
  Component() = default;
  ~Component() override = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  GameObject& gameObject() const { return *owner_; }
  // False inside the constructor, before AddComponent has attached it.
  bool attached() const { return owner_ != nullptr; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  // Routines run on this component's object and end when it is destroyed or deactivated.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 protected:
  // A value that decides what the frame's walks find (see World::structureVersion) changed.
  void noteChanged();

 private:
  friend class GameObject;
  friend class World;
  // Which of the frame's callbacks class T (or a class between it and this one) writes: the
  // others are the empty ones here, and the frame does not call them.
  template <typename T>
  void noteOwnCallbacks() {
    using Callback = void (Component::*)();
    writesStart_ = !std::is_same_v<decltype(&T::Start), Callback>;
    writesUpdate_ = !std::is_same_v<decltype(&T::Update), Callback>;
    writesLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), Callback>;
  }

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  bool writesStart_ = true, writesUpdate_ = true, writesLateUpdate_ = true;
};

}  // namespace zibbo

#include "engine/GameObject.h"

namespace zibbo {
template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace zibbo
