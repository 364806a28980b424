#pragma once
// Link, grant and promo helpers. Only the date ids and the parsing of link-parameter text are
// here so far; the link actions and grants come later.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace zibbo {

// A link's parameters: text keys, compared exactly, to text values.
using LinkParameters = std::map<std::string, std::string, std::less<>>;

class VRXUtils {
 public:
  // yyyyMMdd as a number, from the date's own calendar fields.
  static std::int32_t GetDateAsDateID(DateTime date);
  // Today in UTC.
  static std::int32_t GetTodaysDateAsDateID();

  // "key=value" pairs split at any of the separator characters, keys and values
  // percent-decoded; a piece that is not exactly one non-empty key, "=" and a value is dropped,
  // and a later key replaces an earlier one.
  static LinkParameters KeyValueStringToDict(std::string_view paramsString, std::string_view separators = "&");

  // Percent-encodes every byte but A-Z a-z 0-9 - _ . ~; a blank is "%20", never '+'.
  static std::string MyEscapeURL(std::string_view text);

  VRXUtils() = delete;
};

}  // namespace zibbo
