#pragma once
// The analytics SDK as the game uses it: a collection switch, the user id, user properties,
// events with ordered parameters and the current screen. Every operation may be called from
// any thread (the ad-impression report arrives on the ad SDK's thread) and never throws.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zibbo {

// Text, 64-bit integer or floating point; the alternative is the parameter's kind on the wire.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

// One event parameter. Events keep their parameters in the order given, and a name may appear
// more than once.
struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;

  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AnalyticsService {
 public:
  // The SDK's predefined event names.
  static constexpr std::string_view kEventTutorialBegin = "tutorial_begin";
  static constexpr std::string_view kEventTutorialComplete = "tutorial_complete";
  static constexpr std::string_view kEventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr std::string_view kEventAdImpression = "ad_impression";
  // The SDK's predefined parameter names.
  static constexpr std::string_view kParameterQuantity = "quantity";
  static constexpr std::string_view kParameterEndDate = "end_date";
  static constexpr std::string_view kParameterDestination = "destination";
  static constexpr std::string_view kParameterItemName = "item_name";
  static constexpr std::string_view kParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr std::string_view kParameterValue = "value";
  static constexpr std::string_view kParameterAdPlatform = "ad_platform";
  static constexpr std::string_view kParameterAdSource = "ad_source";
  static constexpr std::string_view kParameterAdUnitName = "ad_unit_name";
  static constexpr std::string_view kParameterAdFormat = "ad_format";
  static constexpr std::string_view kParameterCurrency = "currency";

  virtual ~AnalyticsService() = default;

  // While off, reports are dropped; on at start.
  virtual void setCollectionEnabled(bool enabled) = 0;
  virtual void setUserId(std::string_view userId) = 0;
  virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void logEvent(std::string_view name, const AnalyticsParameters& parameters = {}) = 0;
  virtual void setCurrentScreen(std::string_view screenName, std::string_view screenClass) = 0;
};

}  // namespace zibbo
