/*
 * A hash table from the address of a class's type_info to a pointer offset, probed linearly.
 * Entries are never removed, so a search may stop at the first empty slot, and growth keeps such
 * slots available so that the probing loops end.
 */
#include "engine/ClassCast.h"

namespace zibbo {

std::size_t ClassCast::slotOf(const std::type_info* type, std::size_t mask) {
  auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
  bits = (bits >> 4) * 0x9e3779b97f4a7c15ull;
  return static_cast<std::size_t>(bits >> 32) & mask;
}

bool ClassCast::find(const std::type_info* type, std::ptrdiff_t& offset) const {
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = slotOf(type, mask);; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (!s.type) return false;
    if (s.type == type) {
      offset = s.offset;
      return true;
    }
  }
}

void ClassCast::add(const std::type_info* type, std::ptrdiff_t offset) {
  // The first add makes 32 slots and the 17th class doubles them to 64. Entries are added again
  // because their slots depend on the mask.
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 32 : old.size() * 2, Slot{});
    used_ = 0;
    for (const Slot& s : old)
      if (s.type) add(s.type, s.offset);
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = slotOf(type, mask);
  while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask;
  if (!slots_[i].type) ++used_;
  slots_[i] = {type, offset};
}

}  // namespace zibbo
