#include "online/AnalyticsComponent.h"

#include <string>

#include "core/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "online/RemoteConfigSettings.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

std::string param(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string param(std::string_view name, std::int64_t value) { return std::string(name) + "=" + std::to_string(value); }

// The first `count` characters of UTF-8 text, never cutting one in half.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < count; ++n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

}  // namespace

void AnalyticsComponent::send(std::string_view event, std::string_view parameters) {
  std::string line = "analytics: " + std::string(event);
  if (!parameters.empty()) line += " " + std::string(parameters);
  log::debug(line);
}

void AnalyticsComponent::setUserProperty(std::string_view name, std::string_view value) {
  log::debug("analytics: user property " + param(name, value));
}

void AnalyticsComponent::SetUserID() {
  const std::string cloudId = PlayerData::CloudAuthUserId();
  SetUserID(cloudId.empty() ? std::string_view(PlayerData::userId) : std::string_view(cloudId));
}

void AnalyticsComponent::SetUserID(std::string_view userID) {
  if (userID.empty()) return;
  log::debug("analytics: user id set");
}

void AnalyticsComponent::OnRemoteConfigActivateFetch() {
  setUserProperty("Experiment1", RemoteConfigSettings::Experiment1());
  setUserProperty("Experiment2", RemoteConfigSettings::Experiment2());
  setUserProperty("Experiment3", RemoteConfigSettings::Experiment3());
  setUserProperty("Experiment4", RemoteConfigSettings::Experiment4());
  setUserProperty("Experiment5", RemoteConfigSettings::Experiment5());
  fireAndSavePerdictionChangedEvents();
}

void AnalyticsComponent::fireAndSavePerdictionChangedEvents() {
  struct Flag {
    bool (*remote)();
    bool (*saved)();
    void (*save)(bool);
    const char* predicted;
    const char* canceled;
  };
  static constexpr Flag flags[] = {
      {RemoteConfigSettings::PredictChurn, PlayerData::PredictChurn, PlayerData::setPredictChurn, "churn_predicted",
       "churn_prediction_canceled"},
      {RemoteConfigSettings::PredictNotChurn, PlayerData::PredictNotChurn, PlayerData::setPredictNotChurn,
       "not_churn_predicted", "not_churn_prediction_canceled"},
      {RemoteConfigSettings::PredictSpend, PlayerData::PredictSpend, PlayerData::setPredictSpend, "spend_predicted",
       "spend_prediction_canceled"},
      {RemoteConfigSettings::PredictNotSpend, PlayerData::PredictNotSpend, PlayerData::setPredictNotSpend,
       "not_spend_predicted", "not_spend_prediction_canceled"},
      {RemoteConfigSettings::PredictWillMakeIAP, PlayerData::PredictWillMakeIAP, PlayerData::setPredictWillMakeIAP,
       "will_make_iap_predicted", "will_make_iap_prediction_canceled"},
      {RemoteConfigSettings::PredictNotWillMakeIAP, PlayerData::PredictNotWillMakeIAP,
       PlayerData::setPredictNotWillMakeIAP, "not_will_make_iap_predicted", "not_will_make_iap_prediction_canceled"},
      {RemoteConfigSettings::PredictWatchRVToEnd, PlayerData::PredictWatchRVToEnd, PlayerData::setPredictWatchRVToEnd,
       "watch_rv_to_end_predicted", "watch_rv_to_end_prediction_canceled"},
      {RemoteConfigSettings::PredictNotWatchRVToEnd, PlayerData::PredictNotWatchRVToEnd,
       PlayerData::setPredictNotWatchRVToEnd, "not_watch_rv_to_end_predicted",
       "not_watch_rv_to_end_prediction_canceled"},
  };
  // All remote flags first, then all saved ones, as one consistent picture.
  bool remote[std::size(flags)];
  bool saved[std::size(flags)];
  for (std::size_t i = 0; i < std::size(flags); ++i) remote[i] = flags[i].remote();
  for (std::size_t i = 0; i < std::size(flags); ++i) saved[i] = flags[i].saved();
  for (std::size_t i = 0; i < std::size(flags); ++i) {
    if (remote[i] == saved[i]) continue;
    flags[i].save(remote[i]);
    send(remote[i] ? flags[i].predicted : flags[i].canceled);
  }
}

void AnalyticsComponent::RemoteConfigFetchTaskStatus(std::string_view fetchStatus, std::string_view extraData) {
  send("RC_fetch_status", param("fetch_status", fetchStatus) + " " + param("fetch_extra_data", extraData));
}

void AnalyticsComponent::ErrorDetected(std::string_view error) {
  send("error_detected", param("error", firstCharacters(error, kMaxErrorLength)));
}

void AnalyticsComponent::BoostersUnlocked() { send("boosters_unlocked"); }
void AnalyticsComponent::ClassicUnlocked() { send("classic_unlocked"); }
void AnalyticsComponent::TimeAttackUnlocked() { send("timeattack_unlocked"); }
void AnalyticsComponent::GotdUnlocked() { send("gotd_unlocked"); }

void AnalyticsComponent::CurencyChanged(std::int32_t amountChanged, std::int32_t newBalance) {
  log::debug("analytics: coins changed " + param("amount", amountChanged) + " " + param("balance", newBalance));
}

void AnalyticsComponent::GotVirtualGoodPack(std::string_view virtualGoodProductId, std::int32_t qtyRecieved,
                                            std::int32_t newBalance) {
  log::debug("analytics: goodies received " + param("productId", virtualGoodProductId) + " " +
             param("quantity", qtyRecieved) + " " + param("balance", newBalance));
}

void AnalyticsComponent::UsedGoodie(std::string_view productId, std::int32_t, std::int32_t) {
  send("use_goodie", param("productId", productId));
}

void AnalyticsComponent::BuyVirtualGoodPack(std::string_view virtualGoodProductId, std::int32_t price) {
  send("spend_virtual_currency", param("item_name", virtualGoodProductId) + " " +
                                     param("virtual_currency_name", "coins") + " " + param("value", price));
}

void AnalyticsComponent::SetUnlimitedLife(DateTime EndOfUnlimitedLifeDateTime) {
  send("unlimited_lives_activate", param("end_date", EndOfUnlimitedLifeDateTime.toIsoString()));
}

void AnalyticsComponent::UnlimitedLifeEnded() { send("unlimited_lives_deactivate"); }

void AnalyticsComponent::TrackScreen(std::string_view screenName) {
  const World* world = World::current();
  const Scene* scene = world ? world->activeScene() : nullptr;
  log::debug("analytics: current screen " + param("screen_name", screenName) + " " +
             param("screen_class", scene ? std::string_view(scene->name()) : std::string_view()));
}

}  // namespace zibbo
