#pragma once
// The merchandise list as the remote setting "StoreItems" holds it: a JSON object whose
// "ItemAttributesArray" lists the items in the order the strip shows them.
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/title/storeItem.h"

namespace zibbo {

struct storeItemsArray {
  std::vector<storeItem> ItemAttributesArray;

  // Nothing, logged, for text that is not JSON or has no such array. A field of the wrong kind
  // reads as absent; an entry that is no object is an item without a picture.
  static std::optional<storeItemsArray> FromJson(std::string_view text);
};

}  // namespace zibbo
