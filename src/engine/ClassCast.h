#pragma once
// A dynamic_cast that remembers. Components are looked up by class many times a frame, and
// every dynamic_cast that misses walks the class tree comparing class names. Where the cast
// lands depends only on the object's own class and the class asked for, so each pair is
// worked out once (per thread) and kept.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace zibbo {

class ClassCast {
 public:
  template <typename T, typename From>
  static T* to(From* object) {
    static_assert(std::is_polymorphic_v<From>);
    if constexpr (std::is_base_of_v<T, From>) {
      return object;
    } else {
      if (!object) return nullptr;
      static thread_local ClassCast known;
      const std::type_info* type = &typeid(*object);
      char* at = reinterpret_cast<char*>(const_cast<std::remove_const_t<From>*>(object));
      std::ptrdiff_t offset = 0;
      if (known.find(type, offset)) return offset == kNone ? nullptr : reinterpret_cast<T*>(at + offset);
      T* cast = dynamic_cast<T*>(object);
      known.add(type, cast ? reinterpret_cast<char*>(const_cast<std::remove_const_t<T>*>(cast)) - at : kNone);
      return cast;
    }
  }

  // The table itself (exposed for its test): the offset kept for a class, if any.
  bool find(const std::type_info* type, std::ptrdiff_t& offset) const;
  void add(const std::type_info* type, std::ptrdiff_t offset);
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  static std::size_t slotOf(const std::type_info* type, std::size_t mask);

  std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
  std::size_t used_ = 0;
};

}  // namespace zibbo
