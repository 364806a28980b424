/*
 * Fills a configured address format with four positional values. The remote format is tried first,
 * then the default stored under the same settings key, and an empty string results when neither
 * can be filled.
 */
#include "frontend/FeedbackForm.h"

#include <optional>
#include <variant>
#include <vector>

#include "core/Log.h"
#include "core/TextFormat.h"
#include "core/UrlEscape.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

constexpr std::string_view kKey = "SendGeneralInputURL";

// A missing key or a value that is not a string gives an empty format, so the caller needs no
// separate error path.
std::string builtInFormat() {
  const RemoteConfigDefaults defaults = RemoteConfigSettings::getRemoteConfigDefaultsDict();
  const auto it = defaults.find(kKey);
  if (it == defaults.end()) return {};
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string();
}

}  // namespace

std::string FeedbackForm::Address() {
  // Escaped as a form's values: a blank becomes '+', and '&' or '=' can add no field.
  const std::vector<std::string> values{UrlEscape::formEncode(PlayerData::CloudAuthUserId()), "",
                                        UrlEscape::formEncode(PlayerData::SocialUsername()), "Comments"};
  const std::string format = RemoteConfigSettings::SendGeneralInputURL();
  // Both attempts use the same list, so the two formats must agree on the order of the four
  // values.
  if (std::optional<std::string> address = TextFormat::format(format, values)) return *address;
  log::warning("feedback form: the remote address \"" + format +
               "\" does not read as a format; the built-in one is used");
  return TextFormat::formatOr(builtInFormat(), values, "");
}

}  // namespace zibbo
