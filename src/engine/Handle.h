#pragma once
// Generation-checked references. Every object and component takes a slot in one table; a
// Ref to something destroyed reads as none, never as a dangling pointer. Main thread only.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace zibbo {

struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live slot
  bool operator==(const Handle&) const = default;
};

class HandleTable {
 public:
  static Handle acquire(void* target);
  // Makes every Ref to the handle read as none; the slot is reused later.
  static void release(Handle h);
  static void* resolve(Handle h);
  static std::size_t liveCount();

 private:
  struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<std::uint32_t>& freeList();
};

// Implemented by GameObject and Component: what a Ref can point at.
class Referable {
 public:
  Referable() : handle_(HandleTable::acquire(this)) {}
  Referable(const Referable&) = delete;
  Referable& operator=(const Referable&) = delete;
  virtual ~Referable() { HandleTable::release(handle_); }
  Handle handle() const { return handle_; }
  // False once destruction has been asked for: from then on every Ref reads as none, while
  // the memory stays until the end of the frame.
  bool referenceable() const { return referenceable_; }
  void stopReferences() { referenceable_ = false; }

 private:
  Handle handle_;
  bool referenceable_ = true;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a none reference, as in `Ref<Zibbo> z = nullptr;`
  Ref(T* target) : handle_(target ? static_cast<const Referable*>(target)->handle() : Handle{}) {}  // NOLINT
  template <typename U>
  Ref(const Ref<U>& other) : handle_(other.handle()) {  // NOLINT: upcast
    static_assert(std::is_base_of_v<T, U>);
  }

  T* get() const {
    auto* r = static_cast<Referable*>(HandleTable::resolve(handle_));
    return r && r->referenceable() ? static_cast<T*>(r) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  // Two references are equal when they name the same live thing or are both none.
  template <typename U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  Handle handle() const { return handle_; }
  void reset() { handle_ = {}; }

 private:
  Handle handle_;
};

}  // namespace zibbo
