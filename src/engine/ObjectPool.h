#pragma once
// A pool of reusable things: get takes a free one (making a new one when none is free),
// release gives it back. T is a cheap handle (a pointer, Ref or shared_ptr); the pool never
// owns what it points at beyond holding the handles. Main thread only.
//
//   ObjectPool<GameObject*> pool([&] { return world.Instantiate("Audio/Source", root); });
//   pool.setHooks([](GameObject* o) { o->SetActive(true); }, [](GameObject* o) { o->SetActive(false); });
//   pool.prewarm(15);
#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zibbo {

template <typename T>
class ObjectPool {
 public:
  using Factory = std::function<T()>;
  using Hook = std::function<void(T&)>;
  using AliveCheck = std::function<bool(const T&)>;

  explicit ObjectPool(Factory create) : create_(std::move(create)) {
    if (!create_) throw std::logic_error("ObjectPool:create");
  }

  // `onGet` runs on every item handed out, `onRelease` on every item given back and on each
  // one made by prewarm.
  void setHooks(Hook onGet, Hook onRelease) {
    onGet_ = std::move(onGet);
    onRelease_ = std::move(onRelease);
  }
  // Free items failing the check (an object destroyed with its scene) are dropped, not reused.
  void setAliveCheck(AliveCheck alive) { alive_ = std::move(alive); }

  // Makes `count` more free items.
  void prewarm(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      T item = create_();
      if (onRelease_) onRelease_(item);
      free_.push_back(std::move(item));
      ++created_;
    }
  }

  // The free item released last, or a new one when all are in use.
  T get() {
    while (!free_.empty()) {
      T item = std::move(free_.back());
      free_.pop_back();
      if (alive_ && !alive_(item)) continue;
      return handOut(std::move(item));
    }
    ++created_;
    return handOut(create_());
  }

  // Throws std::logic_error("ObjectPool:release") for an item that is not out of this pool.
  void release(const T& item) {
    auto it = std::find(active_.begin(), active_.end(), item);
    if (it == active_.end()) throw std::logic_error("ObjectPool:release");
    T back = std::move(*it);
    active_.erase(it);
    if (onRelease_) onRelease_(back);
    free_.push_back(std::move(back));
  }

  std::size_t countActive() const { return active_.size(); }
  std::size_t countFree() const { return free_.size(); }
  // Every item the factory has made so far.
  std::size_t countCreated() const { return created_; }
  // Forgets every item, free and active, without hooks.
  void clear() {
    free_.clear();
    active_.clear();
  }

 private:
  T handOut(T item) {
    if (onGet_) onGet_(item);
    active_.push_back(item);
    return item;
  }

  Factory create_;
  Hook onGet_;
  Hook onRelease_;
  AliveCheck alive_;
  std::vector<T> free_;
  std::vector<T> active_;
  std::size_t created_ = 0;
};

}  // namespace zibbo
