/*
 * Turns dates into day numbers and link text into a parameter map, leaving the calendar and
 * escaping work to the core helpers.
 */
#include "online/VRXUtils.h"

#include "core/Clock.h"
#include "core/DateIds.h"
#include "core/Services.h"
#include "core/UrlEscape.h"

namespace zibbo {

std::int32_t VRXUtils::GetDateAsDateID(DateTime date) { return DateIds::getDateAsDateID(date); }

std::int32_t VRXUtils::GetTodaysDateAsDateID() { return DateIds::getTodaysDateAsDateID(Services::get<Clock>()); }

LinkParameters VRXUtils::KeyValueStringToDict(std::string_view paramsString, std::string_view separators) {
  LinkParameters parameters;
  std::size_t start = 0;
  // The bound includes size(), where substr still gives an empty piece; after the last piece start
  // becomes size() + 1 and the loop ends.
  while (start <= paramsString.size()) {
    std::size_t end = paramsString.find_first_of(separators, start);
    if (end == std::string_view::npos) end = paramsString.size();
    const std::string_view piece = paramsString.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = piece.find('=');
    if (piece.empty() || equals == 0 || equals == std::string_view::npos) continue;
    if (piece.find('=', equals + 1) != std::string_view::npos) continue;
    // Decoding comes after both splits, so an escaped separator stays part of its text: "a=1%262"
    // gives the key "a" the value "1&2".
    parameters.insert_or_assign(UrlEscape::percentDecode(piece.substr(0, equals)),
                                UrlEscape::percentDecode(piece.substr(equals + 1)));
  }
  return parameters;
}

std::string VRXUtils::MyEscapeURL(std::string_view text) { return UrlEscape::percentEncode(text); }

}  // namespace zibbo
