/*
 * Hands out slots for targets and checks a handle's generation on each use. Release clears the
 * slot, raises its generation and puts it on the free list: a handle {1, 1} fails once slot 1 is
 * at generation 2, even when the slot is in use again.
 */
#include "engine/Handle.h"

namespace zibbo {

std::vector<HandleTable::Slot>& HandleTable::slots() {
  static std::vector<Slot> s(1);  // slot 0 is never handed out
  return s;
}

std::vector<std::uint32_t>& HandleTable::freeList() {
  static std::vector<std::uint32_t> f;
  return f;
}

Handle HandleTable::acquire(void* target) {
  auto& s = slots();
  std::uint32_t index;
  if (!freeList().empty()) {
    index = freeList().back();
    freeList().pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.size());
    s.push_back({});
  }
  s[index].target = target;
  return {index, s[index].generation};
}

void HandleTable::release(Handle h) {
  auto& s = slots();
  // A stale handle is ignored, so releasing twice cannot list one slot as free twice.
  if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
  s[h.index].target = nullptr;
  // On overflow skips 0, which never names a live slot.
  if (++s[h.index].generation == 0) s[h.index].generation = 1;
  freeList().push_back(h.index);
}

void* HandleTable::resolve(Handle h) {
  const auto& s = slots();
  if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return nullptr;
  return s[h.index].target;
}

std::size_t HandleTable::liveCount() { return slots().size() - 1 - freeList().size(); }

}  // namespace zibbo
