#pragma once
// One item of the merchandise list: its picture's address, the page it opens and the name a
// tap reports, and the date id before which a cached picture is fetched again; at run time its
// downloaded picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Sprite.h"

namespace zibbo {

struct storeItem {
  std::string order;  // carried, not used for ordering
  std::string imageURL;
  std::string itemURL;
  std::optional<std::string> itemName;
  std::int32_t cacheDateID = 0;

  std::shared_ptr<const Sprite> itemSprite;
  bool DoneLoading = false;
};

}  // namespace zibbo
