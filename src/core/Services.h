#pragma once
// The registry through which the game's static facades reach the services the App owns
// (store, clock, action queue, random source, settings, each SDK). It borrows; it never owns.
// Tests install fakes with ScopedService, which puts back what was there.
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace zibbo {

class Services {
 public:
  template <typename T>
  static void provide(T* service) {
    std::lock_guard lock(mutex());
    if (service)
      table()[std::type_index(typeid(T))] = service;
    else
      table().erase(std::type_index(typeid(T)));
  }

  template <typename T>
  static T* find() {
    std::lock_guard lock(mutex());
    auto it = table().find(std::type_index(typeid(T)));
    return it == table().end() ? nullptr : static_cast<T*>(it->second);
  }

  // The service, or std::logic_error when none is registered.
  template <typename T>
  static T& get() {
    if (T* s = find<T>()) return *s;
    throw std::logic_error(std::string("Services:get ") + typeid(T).name());
  }

  static void clearAll() {
    std::lock_guard lock(mutex());
    table().clear();
  }

 private:
  static std::unordered_map<std::type_index, void*>& table();
  static std::mutex& mutex();
};

template <typename T>
class ScopedService {
 public:
  explicit ScopedService(T* service) : previous_(Services::find<T>()) { Services::provide<T>(service); }
  ~ScopedService() { Services::provide<T>(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  T* previous_;
};

// Every class with static state registers how to reset it; one call resets all (tests).
class ResetHooks {
 public:
  static void add(std::string name, std::function<void()> reset);
  static void resetAll();

  // Registers at static initialisation: `static ResetHooks::Registrar r("GameSetup", [] {...});`
  struct Registrar {
    Registrar(std::string name, std::function<void()> reset) { add(std::move(name), std::move(reset)); }
  };

 private:
  struct Hook {
    std::string name;
    std::function<void()> reset;
  };
  static std::vector<Hook>& hooks();
};

}  // namespace zibbo
