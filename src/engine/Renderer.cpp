#include "engine/Renderer.h"

namespace zibbo {

namespace {
std::uint64_t nextCreationOrder() {
  // Only the relative order matters, so the counter never needs resetting.
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

Renderer::Renderer() : creationOrder_(nextCreationOrder()) {}

void Renderer::setSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  noteChanged();
}

}  // namespace zibbo
