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
  while (start <= paramsString.size()) {
    std::size_t end = paramsString.find_first_of(separators, start);
    if (end == std::string_view::npos) end = paramsString.size();
    const std::string_view piece = paramsString.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = piece.find('=');
    if (piece.empty() || equals == 0 || equals == std::string_view::npos) continue;
    if (piece.find('=', equals + 1) != std::string_view::npos) continue;
    parameters.insert_or_assign(UrlEscape::percentDecode(piece.substr(0, equals)),
                                UrlEscape::percentDecode(piece.substr(equals + 1)));
  }
  return parameters;
}

}  // namespace zibbo

// The pre-game rewarded-video offer -------------------------------------------------------------

#include "online/AnalyticsComponent.h"
#include "online/rewardedVideoOffer.h"

namespace zibbo {

void VRXUtils::drawRewardedVideoOfferMessage(std::map<std::string, std::string>& parameters,
                                             rewardedVideoOffer* rewardedVideoOfferPanel) {
  if (!rewardedVideoOfferPanel) return;
  rewardedVideoOffer& panel = *rewardedVideoOfferPanel;
  panel.hidePanels();
  // "x" and the value as given, padded with blanks to three characters.
  const auto amount = [](std::string value) {
    if (value.size() < 3) value.append(3 - value.size(), ' ');
    return "x" + value;
  };
  using Setter = void (rewardedVideoOffer::*)(const std::string&);
  static constexpr std::pair<const char*, Setter> rows[] = {
      {"wildcard", &rewardedVideoOffer::setWildcardBonusAmount},
      {"bomb", &rewardedVideoOffer::setBombBonusAmount},
      {"joker", &rewardedVideoOffer::setJokerBonusAmount},
      {"danger_bar", &rewardedVideoOffer::setDangerBarBonusAmount},
      {"push_roof", &rewardedVideoOffer::setPushRoofBonusAmount},
      {"coins", &rewardedVideoOffer::setCoinBonusAmount},
      {"bomb_booster", &rewardedVideoOffer::setBombBoosterBonusAmount},
      {"wildcard_booster", &rewardedVideoOffer::setWildcardBoosterBonusAmount},
      {"joker_booster", &rewardedVideoOffer::setJokerBoosterBonusAmount},
  };
  for (const auto& [key, set] : rows)
    if (auto it = parameters.find(key); it != parameters.end()) (panel.*set)(amount(it->second));

  const auto title = parameters.find("messageTitleKey");
  const auto description = parameters.find("messageDescription");
  if (title == parameters.end() || description == parameters.end()) return;
  panel.setMessageTitle(title->second);
  panel.setMessageDescription(description->second);
  panel.showRewardedVideoOfferPanel();
  // What the reward message after the video says.
  title->second = "Congratulations";
  description->second = "Your bonus has been added to your account.";
  panel.setOnClick(parameters);
  AnalyticsComponent::RewardedVideoOfferOnGameStartImpression();
}

}  // namespace zibbo
