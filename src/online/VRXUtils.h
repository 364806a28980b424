#pragma once
// Link, grant and promo helpers. Only the date ids are here so far; the link actions and
// grants come later.
#include <cstdint>

#include "core/DateTime.h"

namespace zibbo {

class VRXUtils {
 public:
  // yyyyMMdd as a number, from the date's own calendar fields.
  static std::int32_t GetDateAsDateID(DateTime date);
  // Today in UTC.
  static std::int32_t GetTodaysDateAsDateID();

  VRXUtils() = delete;
};

}  // namespace zibbo
