/*
 * Gives the game typed access to remotely configured values, with built-in defaults behind them. A
 * property getter goes through instance() to one of the getValue methods, which asks the service
 * and turns to the defaults table when there is no service or the read throws. Separately,
 * startFetch hands the same defaults to the service, fetches and activates, and posts
 * completeFetch to the main thread, which reports the outcome and raises RemoteConfigIsDone. Reads
 * do not wait for a fetch, so the same property can give a default first and a fetched value
 * later.
 */
#include "online/cloud/RemoteConfigSettings.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/TextFormat.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/CloudAppManager.h"
#include "profile/PlayerData.h"

#ifndef ZIBBO_LINK_PASSPHRASE
#error "ZIBBO_LINK_PASSPHRASE must be set by the build (CMake cache variable of the same name)"
#endif

namespace zibbo {

namespace {

std::unique_ptr<RemoteConfigSettings>& slot() {
  static std::unique_ptr<RemoteConfigSettings> s;
  return s;
}

// Keeps the missing-service warning to one per run, since property reads all pass through the same
// fallback code. A reset arms it again.
bool& warnedNoService() {
  static bool w = false;
  return w;
}

ResetHooks::Registrar resetRemoteConfigSettings("RemoteConfigSettings", [] {
  slot().reset();
  warnedNoService() = false;
});

// These overloads decide which kind of value a default is stored as; defaultAs later looks for it
// by that kind.
RemoteConfigValue toValue(std::int32_t v) { return v; }
RemoteConfigValue toValue(std::int64_t v) { return v; }
RemoteConfigValue toValue(bool v) { return v; }
// Text defaults have to arrive as string_view: a bare string literal would pick the bool overload,
// because pointer to bool is a built-in conversion and beats the one to string_view.
RemoteConfigValue toValue(std::string_view v) { return std::string(v); }

// The device's general date-and-time form ("5/29/1983 12:00:00 AM"), written out by hand so
// no locale changes it. Not UserProfile::DateText, which pads a year below 1000 to four digits.
std::string generalDateText(DateTime local) {
  // Hours 0 and 12 both leave remainder 0 and must show as 12, while 15 gives 3.
  const int hour12 = local.hour() % 12 == 0 ? 12 : local.hour() % 12;
  // A time of 15:04:05 ends as "3:04:05 PM"; month, day and hour stay unpadded.
  return std::to_string(local.month()) + "/" + std::to_string(local.day()) + "/" + std::to_string(local.year()) + " " +
         std::to_string(hour12) + ":" + TextFormat::twoDigits(local.minute()) + ":" +
         TextFormat::twoDigits(local.second()) + (local.hour() < 12 ? " AM" : " PM");
}

std::string trimLower(std::string_view text) {
  // The character functions are undefined for negative values other than EOF, and bytes above 127
  // are negative where char is signed, hence the casts to unsigned char.
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && isSpace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::string out(text.substr(begin, end - begin));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

RemoteConfigSettings& RemoteConfigSettings::instance() {
  auto& s = slot();
  if (!s) {
    // The slot is filled before the cloud start-up and the defaults, so a nested instance() call
    // finds this object and does not build another.
    s.reset(new RemoteConfigSettings());
    s->InitializeCloud();
    // Reads can come before the run's first fetch; with the defaults in place they need no
    // fallback (and report no error) then.
    if (RemoteConfigService* svc = service()) svc->SetDefaultsAsync(getRemoteConfigDefaultsDict(), {});
  }
  return *s;
}

// Nothing has to follow the cloud start-up here, so the callback is empty; fetching is started
// separately through startFetch.
void RemoteConfigSettings::InitializeCloud() {
  CloudAppManager::InitializeCloudAsyncWorkaround([] {});
}

// Looked up at each use and not kept, so a service registered after the settings were made is
// still found. Null sends reads to the built-in values.
RemoteConfigService* RemoteConfigSettings::service() { return Services::find<RemoteConfigService>(); }

// Just picks a limit; startFetch does not read it, so it is for the caller that waits on
// RemoteConfigIsDone.
float RemoteConfigSettings::RemoteConfigFetchTimeoutInSeconds(bool appUpdatedOrNewlyInstalled) {
  return appUpdatedOrNewlyInstalled ? REMOTE_CONFIG_TIMEOUT_IN_SECONDS_FIRST_CALL
                                    : REMOTE_CONFIG_TIMEOUT_IN_SECONDS_ALL_CALLS_BUT_FIRST;
}

std::string RemoteConfigSettings::builtInLinkPassphrase() {
  if (const auto* settings = Services::find<Settings>()) {
    // An empty setting counts as not set, so settings can replace the build's value but cannot
    // blank it.
    std::string fromSettings = settings->getString(Settings::kLinkPassphrase);
    if (!fromSettings.empty()) return fromSettings;
  }
  return ZIBBO_LINK_PASSPHRASE;
}

RemoteConfigDefaults RemoteConfigSettings::getRemoteConfigDefaultsDict() {
  RemoteConfigDefaults defaults;
// Turns a table row into one emplace; a row for MaxLives would pair KEY_MaxLives with
// toValue(DEFAULT_MaxLives). The kind and value columns are not used in this expansion. The
// encryption key is added apart from the table because its default is worked out at run time.
#define ZIBBO_RC_ADD_DEFAULT(kind, key, value) defaults.emplace(KEY_##key, toValue(DEFAULT_##key));
  ZIBBO_REMOTE_CONFIG_DEFAULTS(ZIBBO_RC_ADD_DEFAULT)
#undef ZIBBO_RC_ADD_DEFAULT
  defaults.emplace(KEY_encryptionKey_string, builtInLinkPassphrase());
  return defaults;
}

// Fetching ------------------------------------------------------------------------------------

void RemoteConfigSettings::FetchDataWithTimeOut() { startFetch({}); }

// On the normal path done runs later, from the main-thread queue. When the service or the queue is
// missing it runs before this call returns, so a caller must be ready for both.
void RemoteConfigSettings::InitializeRemoteConfig(std::function<void()> done) { startFetch(std::move(done)); }

void RemoteConfigSettings::startFetch(std::function<void()> done) {
  // Lowered for repeated fetches too. Each way out has to raise it again, or whoever waits on it
  // would wait forever.
  RemoteConfigIsDone = false;
  RemoteConfigService* svc = service();
  // The steps below hold the service and the queue as plain pointers, so both must stay alive
  // until the fetch has ended.
  auto* queue = Services::find<MainThreadQueue>();
  if (!svc || !queue) {
    // Without a service nothing can arrive; the menus must not wait for it.
    log::warning(!svc ? "RemoteConfigSettings: no remote-configuration service, using built-in values"
                      : "RemoteConfigSettings: no main-thread queue, fetch skipped");
    // Raised before done runs, so that done already sees the fetch as finished; the normal path
    // keeps the same order.
    RemoteConfigIsDone = true;
    if (done) done();
    return;
  }
  // The service may end each step on its own thread; only the completion touches the game.
  svc->SetDefaultsAsync(getRemoteConfigDefaultsDict(), [svc, queue, done = std::move(done)]() mutable {
    // The bool result is not used: completeFetch reads the status from the service, and done has
    // to run after a failed fetch as well. The lambdas are mutable because moving done out of a
    // capture changes it.
    svc->FetchAndActivateAsync([queue, done = std::move(done)](bool) mutable {
      queue->post([done = std::move(done)] {
        // A test may have reset the settings meanwhile; the new instance takes the result.
        RemoteConfigSettings::instance().completeFetch();
        if (done) done();
      });
    });
  });
}

// Runs on the main thread. It reports the fetch to analytics and then marks it done whatever the
// outcome, because a failed or throttled fetch must not hold up the menus.
void RemoteConfigSettings::completeFetch() {
  AnalyticsComponent::OnRemoteConfigActivateFetch();
  if (RemoteConfigService* svc = service()) {
    // The service may have no information to give; then no status is reported, but the fetch still
    // ends as done.
    if (const auto info = svc->Info()) {
      switch (info->lastFetchStatus) {
        case RemoteConfigFetchStatus::Success:
          AnalyticsComponent::RemoteConfigFetchTaskStatus("Success", "");
          break;
        case RemoteConfigFetchStatus::Pending:
          AnalyticsComponent::RemoteConfigFetchTaskStatus("Pending", "");
          break;
        case RemoteConfigFetchStatus::Failure:
          if (info->lastFetchFailureReason == RemoteConfigFailureReason::Throttled) {
            // The end of the throttling is reported in the device's local time. Without a clock
            // the offset is 0 and the time stays unshifted.
            const auto* clock = Services::find<Clock>();
            const DateTime local = info->throttledEndTime.toLocalTime(clock ? clock->utcOffsetSeconds() : 0);
            AnalyticsComponent::RemoteConfigFetchTaskStatus("Failure_Throttled", generalDateText(local));
          } else if (info->lastFetchFailureReason == RemoteConfigFailureReason::Error) {
            AnalyticsComponent::RemoteConfigFetchTaskStatus("Failure_Error", "");
          }
          break;
        case RemoteConfigFetchStatus::NoFetchYet:
          break;
      }
    }
  }
  RemoteConfigIsDone = true;
}

// Typed reads ---------------------------------------------------------------------------------

const RemoteConfigValue* RemoteConfigSettings::fallback(std::string_view key) {
  // Built at the first read that needs it and then kept, so the returned pointer stays good as
  // long as this instance does. A passphrase setting changed later does not reach this copy.
  if (!m_remoteConfigDefaults) m_remoteConfigDefaults = getRemoteConfigDefaultsDict();
  auto it = m_remoteConfigDefaults->find(key);
  return it == m_remoteConfigDefaults->end() ? nullptr : &it->second;
}

namespace {

// The built-in default as the kind of the read; a long read takes a 32-bit default too.
template <typename T>
std::optional<T> defaultAs(const RemoteConfigValue* value) {
  if (!value) return std::nullopt;
  // A 32-bit default of 5 serves a long read as 5. Other kinds must match exactly: a bool read of
  // a text default gives nothing.
  if constexpr (std::is_same_v<T, std::int64_t>)
    if (const auto* i = std::get_if<std::int32_t>(value)) return *i;
  if (const auto* t = std::get_if<T>(value)) return *t;
  return std::nullopt;
}

// Runs one typed read of the service; on failure reports it and gives the built-in default of
// that kind, or rethrows when there is none.
template <typename T>
T readWithFallback(RemoteConfigService* svc, std::string_view key, std::string_view readName,
                   T (RemoteConfigService::*read)(std::string_view) const,
                   const std::function<const RemoteConfigValue*()>& defaults) {
  if (!svc) {
    // No service means no remote values: the built-in default is the active value.
    if (!warnedNoService()) {
      warnedNoService() = true;
      log::warning("RemoteConfigSettings: no remote-configuration service, using built-in values");
    }
    if (auto t = defaultAs<T>(defaults())) return *t;
    // With neither a service nor a fitting default there is no value to give, so the caller gets
    // an exception.
    throw RemoteConfigError(std::string("no built-in default for ") + std::string(key));
  }
  try {
    return (svc->*read)(key);
  } catch (const std::exception& e) {
    // Reported before the fallback is tried, and for each failed read, so a read rescued by its
    // default still shows up in analytics.
    std::string report = std::string(readName) + "(" + std::string(key) + ") " + e.what();
    AnalyticsComponent::ErrorDetected(report);
    if (auto t = defaultAs<T>(defaults())) return *t;
    // The bare throw passes on the service's own exception with its type intact.
    throw;
  }
}

}  // namespace

// The three typed reads differ in the member function they pass, from which T is deduced. The
// default lookup goes in as a lambda, so the table is not built while the service answers.
std::int64_t RemoteConfigSettings::getValueLong(std::string_view key) {
  return readWithFallback(service(), key, "getValueLong", &RemoteConfigService::GetLong, [&] { return fallback(key); });
}

bool RemoteConfigSettings::getValueBoolean(std::string_view key) {
  return readWithFallback(service(), key, "getValueBoolean", &RemoteConfigService::GetBool,
                          [&] { return fallback(key); });
}

std::string RemoteConfigSettings::getValueString(std::string_view key) {
  return readWithFallback(service(), key, "getValueString", &RemoteConfigService::GetString,
                          [&] { return fallback(key); });
}

// Laser aim -----------------------------------------------------------------------------------

RemoteConfigSettings::LaserAimModes RemoteConfigSettings::GetLaserAimMode(bool oldAimEnabled) {
  // The old aim rules the laser out. Answering before the remote read also avoids an error report
  // for a value that would not matter.
  if (oldAimEnabled) return LaserAimModes::OFF;
  const std::string text = instance().getValueString(KEY_LaserAimMode);
  if (text.empty()) return LaserAimModes::OFF;
  // Case and outer spaces do not count, so " Awarded " is read as "awarded". An unknown word such
  // as "yes" falls through to OFF.
  const std::string mode = trimLower(text);
  if (mode == "on") return LaserAimModes::ON;
  if (mode == "awarded") return LaserAimModes::AWARDED;
  return LaserAimModes::OFF;
}

bool RemoteConfigSettings::GetLaserAimEnabled(bool oldAimEnabled) {
  if (oldAimEnabled) return false;
  // The old aim is known to be off by this point, so false is passed on.
  switch (GetLaserAimMode(false)) {
    case LaserAimModes::ON:
      return true;
    case LaserAimModes::AWARDED:
      // In this mode the remote value alone does not switch the laser on; the player's own award
      // decides.
      return PlayerData::LaserAimAwarded();
    case LaserAimModes::OFF:
      return false;
  }
  // Reached only if the mode holds a value outside its enumerators. The switch has no default
  // case, which lets a compiler warn when a new mode is not handled.
  return false;
}

// Properties ----------------------------------------------------------------------------------

namespace {
// The first property read creates the settings through instance(). The int reader below narrows
// this result: 4294967301, which is 2^32 + 5, comes out as 5.
std::int64_t readLong(std::string_view key) { return RemoteConfigSettings::instance().getValueLong(key); }
// An int property keeps the low 32 bits of the 64-bit read.
std::int32_t readInt(std::string_view key) { return static_cast<std::int32_t>(readLong(key)); }
bool readBool(std::string_view key) { return RemoteConfigSettings::instance().getValueBoolean(key); }
std::string readText(std::string_view key) { return RemoteConfigSettings::instance().getValueString(key); }
}  // namespace

// The property's name and its key are separate because they can differ: MaxNumberOfRevivesInARow
// reads KEY_ReviveMaxNumInARow. The key constant decides which remote value is read, so renaming a
// property must leave its key alone.
#define ZIBBO_RC_PROPERTY(type, property, reader, key) \
  type RemoteConfigSettings::property() { return reader(KEY_##key); }
#define ZIBBO_RC_SAME(type, reader, key) ZIBBO_RC_PROPERTY(type, key, reader, key)

// These getters cache nothing, so code that needs one steady value during a game has to keep its
// own copy. A new property needs a KEY_ constant and a default whose kind fits its reader, or a
// failed read throws to the caller. readLong and readInt accept a 32-bit or 64-bit default, while
// readBool and readText need an exact match.
ZIBBO_RC_SAME(std::int64_t, readLong, InterstitialSecondsFromNowToResetConstraintsAfterInterstitialIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, InterstitialSecondsFromNowToBlockUntilAfterInterstitialIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, InterstitialNumberOfGamesToResetConstraintsAfterInterstitialIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, InterstitialNumberOfGamesToBlockUntilAfterInterstitialIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoSecondsFromNowToResetConstraintsAfterInterstitialIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoSecondsFromNowToBlockUntilAfterInterstitialIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoNumberOfGamesToResetConstraintsAfterInterstitialIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoNumberOfGamesToBlockUntilAfterInterstitialIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, InterstitialSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, InterstitialSecondsFromNowToBlockUntilAfterRewardedVideoIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, InterstitialNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, InterstitialNumberOfGamesToBlockUntilAfterRewardedVideoIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoSecondsFromNowToBlockUntilAfterRewardedVideoIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoNumberOfGamesToBlockUntilAfterRewardedVideoIsShown)

ZIBBO_RC_SAME(bool, readBool, RewardedVideoOfferOn)
ZIBBO_RC_SAME(bool, readBool, RewardedVideoOfferUsePredictions)
ZIBBO_RC_SAME(std::int64_t, readLong, RewardedVideoEventFiredTimeoutInSeconds)
ZIBBO_RC_SAME(bool, readBool, BannersActive)

ZIBBO_RC_SAME(std::int32_t, readInt, MaxLives)
ZIBBO_RC_PROPERTY(std::int32_t, SecondsToRestoreOneLife, readInt, SecToRestoreOneLife)
ZIBBO_RC_SAME(std::int32_t, readInt, CostToRefillLives)

ZIBBO_RC_SAME(bool, readBool, ReviveOfferEnabled)
ZIBBO_RC_SAME(std::int64_t, readLong, ReviveNumberOfGameLoseToBlockUntil)
ZIBBO_RC_SAME(std::int64_t, readLong, RevivePrice)
ZIBBO_RC_SAME(std::int64_t, readLong, ReviveNumberOfFreeB4Paid)
ZIBBO_RC_SAME(std::int64_t, readLong, ReviveNumberOfPaidAfterFree)
ZIBBO_RC_SAME(std::int64_t, readLong, ReviveMinNumOfLvlsViceCanGoUp)
ZIBBO_RC_SAME(std::int64_t, readLong, ReviveMaxNumOfLvlsViceCanGoUp)
ZIBBO_RC_PROPERTY(std::int32_t, MaxNumberOfRevivesInARow, readInt, ReviveMaxNumInARow)

ZIBBO_RC_SAME(bool, readBool, ShouldFlashViseGoodie)
ZIBBO_RC_SAME(bool, readBool, ShouldFlashDangerGoodie)
ZIBBO_RC_PROPERTY(std::int64_t, NumOfRowsBeforeLastRowToShowDangerGoodieFlash, readLong,
                  numOfRowsB4LastToFlashDangerGoodie)
ZIBBO_RC_PROPERTY(bool, CheckIfBoardIsSolvableWithoutBomb, readBool, ChkBrdSolvbleWoBomb)

ZIBBO_RC_SAME(bool, readBool, DefaultAimThenTap)
ZIBBO_RC_SAME(bool, readBool, OldAimEnabled)
ZIBBO_RC_PROPERTY(std::int64_t, GamesWonInARowToReceiveLaser, readLong, WinsInARowToGetLaser)
ZIBBO_RC_PROPERTY(std::int64_t, NumOfSessionsToReceiveLaser, readLong, sessionsToReceiveLaser)
ZIBBO_RC_SAME(bool, readBool, OnBoardingEnabled)

ZIBBO_RC_SAME(bool, readBool, StoryQuestEnabled)
ZIBBO_RC_PROPERTY(bool, MigrateOldUsersToStoryQuestEnabled, readBool, MigrateToStoryQuestEnabled)
ZIBBO_RC_PROPERTY(std::int64_t, LevelToUnlockClassic, readLong, LvlToUnlockClassic)
ZIBBO_RC_PROPERTY(std::int64_t, LevelToUnlockTimeAttack, readLong, LvlToUnlockTimeAttack)
ZIBBO_RC_PROPERTY(std::int64_t, LevelToUnlockGOTD, readLong, LvlToUnlockGOTD)
ZIBBO_RC_SAME(bool, readBool, GameOfTheDayOn)

ZIBBO_RC_SAME(bool, readBool, IsCloudDatabaseEnabled)
ZIBBO_RC_SAME(bool, readBool, IsGrantGoodiesFromRTDBEnabled)

ZIBBO_RC_SAME(std::int64_t, readLong, RateUsNumberOfActiveDaysBeforeShowing)
ZIBBO_RC_SAME(std::int64_t, readLong, RateUsMinimumNumberOfDaysBetweenShowing)

ZIBBO_RC_PROPERTY(std::string, Experiment1, readText, experiment1)
ZIBBO_RC_PROPERTY(std::string, Experiment2, readText, experiment2)
ZIBBO_RC_PROPERTY(std::string, Experiment3, readText, experiment3)
ZIBBO_RC_PROPERTY(std::string, Experiment4, readText, experiment4)
ZIBBO_RC_PROPERTY(std::string, Experiment5, readText, experiment5)
ZIBBO_RC_PROPERTY(std::string, EncryptionKey, readText, encryptionKey_string)

ZIBBO_RC_SAME(bool, readBool, PredictChurn)
ZIBBO_RC_SAME(bool, readBool, PredictNotChurn)
ZIBBO_RC_SAME(bool, readBool, PredictSpend)
ZIBBO_RC_SAME(bool, readBool, PredictNotSpend)
ZIBBO_RC_SAME(bool, readBool, PredictWillMakeIAP)
ZIBBO_RC_SAME(bool, readBool, PredictNotWillMakeIAP)
ZIBBO_RC_SAME(bool, readBool, PredictWatchRVToEnd)
ZIBBO_RC_SAME(bool, readBool, PredictNotWatchRVToEnd)

ZIBBO_RC_SAME(bool, readBool, CrossSellEnabled)
ZIBBO_RC_SAME(std::int64_t, readLong, CrossSellNumberOfMinutessBetweenShowing)
ZIBBO_RC_SAME(std::string, readText, CrossSellTitle)
ZIBBO_RC_SAME(std::string, readText, CrossSellDescription)
ZIBBO_RC_SAME(std::string, readText, CrossSellButtonText)
ZIBBO_RC_SAME(std::string, readText, AndroidCrossSellURL)
ZIBBO_RC_PROPERTY(std::string, AndroidFeaturesGameUrl1, readText, AndroidFeaturedGameUrl1)
ZIBBO_RC_PROPERTY(std::string, AndroidFeaturesGameUrl2, readText, AndroidFeaturedGameUrl2)

ZIBBO_RC_SAME(std::string, readText, ZibboGearUrl)
ZIBBO_RC_SAME(std::string, readText, ZibboGearUrlNew)
ZIBBO_RC_SAME(std::string, readText, StoreItems)
ZIBBO_RC_SAME(std::int32_t, readInt, MaxZibboGearCacheFiles)
ZIBBO_RC_SAME(bool, readBool, ShowStore)

ZIBBO_RC_SAME(bool, readBool, ShortAcceptanceTermsOn)
ZIBBO_RC_SAME(std::string, readText, ShortPrivacyContentText)
ZIBBO_RC_SAME(std::string, readText, AcceptanceTermsTextAndroid)
ZIBBO_RC_SAME(std::string, readText, SmallPrintTextAndroid)
ZIBBO_RC_SAME(std::string, readText, IfYouDoNotAgreeTextAndroid)
ZIBBO_RC_SAME(std::string, readText, AndroidEulaUrl)
ZIBBO_RC_SAME(std::string, readText, AndroidPrivacyPolicyUrl)

ZIBBO_RC_SAME(std::string, readText, SendGeneralInputURL)

#undef ZIBBO_RC_SAME
#undef ZIBBO_RC_PROPERTY

}  // namespace zibbo
