#pragma once
// One occupied cell of a built-in board: where it is and which piece it holds.
#include <cstdint>

#include "core/Enums.h"

namespace zibbo {

class ZibboData {
 public:
  std::int32_t row = 0;
  std::int32_t col = 0;
  ZibboTypeEnum type = ZibboTypeEnum::ZIBBO_TYPE_INVALID;
};

}  // namespace zibbo
