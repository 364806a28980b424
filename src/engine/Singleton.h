#pragma once
// Base and accessor of a manager component that must exist once while the app runs and be
// reachable from any screen: Instance() finds it in the loaded scenes or makes it on an object
// that survives scene changes. Once a manager of the type has been destroyed, or the app has
// begun to quit, Instance() answers nothing, so shutdown code never brings one back.
#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/World.h"

namespace zibbo {

template <typename T>
class Singleton : public Component {
 public:
  // The live manager, found or made on demand; nullptr once quitting, or without a world.
  static T* Instance() {
    (void)&resetHook_;  // keeps the reset hook of every manager type that is used
    if (applicationIsQuitting) return nullptr;
    std::lock_guard lock(m_Lock);
    if (T* live = instance.get()) return live;
    World* world = World::current();
    if (!world) {
      log::warning("Singleton: no world to hold " + className());
      return nullptr;
    }
    auto found = world->template FindObjectsOfType<T>();
    if (found.size() == 1) {
      instance = found.front();
      found.front()->gameObject().setName(className());
      return found.front();
    }
    for (T* extra : found) world->Destroy(&extra->gameObject());
    GameObject& object = world->CreateObject(className());
    T& made = object.template AddComponent<T>();
    instance = &made;
    world->DontDestroyOnLoad(&object);
    return &made;
  }

  // Set for good once a manager of this type was destroyed or the app quits (until a test
  // resets all static state).
  static inline bool applicationIsQuitting = false;

  // Only the manager in use counts: the extra ones that Instance() clears away do not.
  void OnDestroy() override {
    if (instance.handle() == handle()) applicationIsQuitting = true;
  }
  void OnApplicationQuit() override { applicationIsQuitting = true; }

 protected:
  Singleton() = default;

 private:
  // The plain class name (without namespace), as the manager's object is named.
  static const std::string& className() {
    static const std::string name = [] {
      int status = 0;
      char* full = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
      std::string text = status == 0 && full ? full : typeid(T).name();
      std::free(full);
      const auto colon = text.rfind("::");
      return colon == std::string::npos ? text : text.substr(colon + 2);
    }();
    return name;
  }

  static inline Ref<T> instance;
  static inline std::mutex m_Lock;
  static inline ResetHooks::Registrar resetHook_{"Singleton<" + className() + ">", [] {
                                                   std::lock_guard lock(m_Lock);
                                                   instance.reset();
                                                   applicationIsQuitting = false;
                                                 }};
};

}  // namespace zibbo
