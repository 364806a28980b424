#pragma once
// An item and its integer weight, for weighted draws.
#include <cstdint>
#include <utility>

namespace zibbo {

template <typename T>
struct WeightedItem {
  WeightedItem(T item, std::int32_t weight) : Item(std::move(item)), Weight(weight) {}
  T Item;
  std::int32_t Weight;
};

}  // namespace zibbo
