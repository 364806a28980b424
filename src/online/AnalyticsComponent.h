#pragma once
// The game's analytics reporter. So far only the reports that the profile, the economy, the
// lives and the remote settings make; each is written to the log as one "analytics:" line
// until the analytics service takes them.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace zibbo {

class AnalyticsComponent {
 public:
  static constexpr std::string_view NAME = "AnalyticsComponent";
  static constexpr std::size_t kMaxErrorLength = 100;

  // The cloud sign-in id when there is one, else the device's player id.
  static void SetUserID();
  // An empty id changes nothing.
  static void SetUserID(std::string_view userID);

  static void OnRemoteConfigActivateFetch();
  static void fireAndSavePerdictionChangedEvents();
  static void RemoteConfigFetchTaskStatus(std::string_view fetchStatus, std::string_view extraData);
  // Sends at most the first 100 characters.
  static void ErrorDetected(std::string_view error);

  static void BoostersUnlocked();
  static void ClassicUnlocked();
  static void TimeAttackUnlocked();
  static void GotdUnlocked();

  static void CurencyChanged(std::int32_t amountChanged, std::int32_t newBalance);
  static void GotVirtualGoodPack(std::string_view virtualGoodProductId, std::int32_t qtyRecieved,
                                 std::int32_t newBalance);
  static void UsedGoodie(std::string_view productId, std::int32_t qtyUsed, std::int32_t newBalance);
  static void BuyVirtualGoodPack(std::string_view virtualGoodProductId, std::int32_t price);

  static void SetUnlimitedLife(DateTime EndOfUnlimitedLifeDateTime);
  static void UnlimitedLifeEnded();

  // The current screen, with the active scene's name as its class.
  static void TrackScreen(std::string_view screenName);

  AnalyticsComponent() = delete;

 private:
  static void send(std::string_view event, std::string_view parameters = {});
  static void setUserProperty(std::string_view name, std::string_view value);
};

}  // namespace zibbo
