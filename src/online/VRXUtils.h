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

  VRXUtils() = delete;

  // The pre-game rewarded-video offer ---------------------------------------------------------
  // Fills the offer panel from the bonus: its goodie rows, then, when the bonus has both a
  // title and a description, the texts, the panel shown and its play button bound to the bonus,
  // whose texts become those of the reward message that follows the video; the impression is
  // reported. Nothing without a panel.
  static void drawRewardedVideoOfferMessage(std::map<std::string, std::string>& parameters,
                                            class rewardedVideoOffer* rewardedVideoOfferPanel);
};

}  // namespace zibbo
