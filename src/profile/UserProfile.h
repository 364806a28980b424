#pragma once
// The player's cloud record: one flat snapshot of the profile, a few device facts and the
// remote audience predictions, stored as a JSON object whose keys are the field names in
// declaration order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace zibbo {

class UserProfile {
 public:
  static const DateTime UnixEpoch;

  // Every field empty, zero or false.
  UserProfile() = default;

  // Fills every field from the profile, the device and the remote settings, reading each once.
  void init();

  // Whole milliseconds from UnixEpoch to now (UTC), the fraction cut off.
  static std::int64_t GetCurrentUnixTimestampMillis();

  // The device's general date-and-time text, fixed to US English so no locale changes it:
  // "5/29/1983 12:00:00 AM". The date's own calendar fields are written, with no zone mark.
  static std::string DateText(DateTime date);
  // Reads DateText's form back (the time part may be left out); the result has the
  // unspecified kind. Nothing for any other text.
  static std::optional<DateTime> ParseDateText(std::string_view text);

  // The record as compact JSON, keys in field order.
  std::string ToJson() const;

  // Calls f(name, field) for every field, in order.
  template <typename Self, typename F>
  static void forEachField(Self& self, F&& f);

  std::string InstallDateID;
  std::string UserID;
  std::string CloudAuthUserId;
  std::string AcceptedPrivacyPolicy;
  std::string LastPrivacyPolicyAcceptedDate;
  std::string LastActiveDateID;
  std::int32_t NumberOfSessions = 0;
  std::int32_t ActiveDaysCount = 0;
  std::string LastRateUsFlowDate;
  std::string LastUserProfileUpdateDateID;
  std::int64_t LastUserProfileUpdateDateInMillis = 0;
  std::string LastGameOfTheDayDateID;
  std::string SocialID;
  std::string UserName;
  std::string PushToken;
  std::int32_t CoinBalance = 0;
  std::int32_t BombBalance = 0;
  std::int32_t WildcardBalance = 0;
  std::int32_t JokerBalance = 0;
  std::int32_t BombBoosterBalance = 0;
  std::int32_t WildcardBoosterBalance = 0;
  std::int32_t JokerBoosterBalance = 0;
  std::int32_t DangerBarBalance = 0;
  std::int32_t PushRoofBalance = 0;
  std::int32_t RewardVideoCount = 0;
  std::string LastRewardVideoSuccessDate;
  std::string AppVersion;
  std::string DeviceModel;
  std::string DeviceName;
  std::string DeviceType;
  std::string OperatingSystem;
  std::string Language;
  std::int32_t UTCOffsetInMinutes = 0;
  bool PredictChurn = false;
  bool PredictNotChurn = false;
  bool PredictSpend = false;
  bool PredictNotSpend = false;
  bool PredictWillMakeIAP = false;
  bool PredictNotWillMakeIAP = false;
  bool PredictWatchRVToEnd = false;
  bool PredictNotWatchRVToEnd = false;
  bool StoryQuestMode = false;
  std::int32_t StoryQuestLvl = 0;
  bool ArcadeTimeAttackUnlocked = false;
  bool ArcadeClassicUnlocked = false;
  bool GOTDUnlocked = false;
  std::string AimMode;
  std::int32_t NumberOfLives = 0;
  bool UnlimitedLifeForTimeEnabled = false;
  std::string EndOfUnlimitedLifeDateTime;
  std::string StartWaitForLifeDateTime;
};

template <typename Self, typename F>
void UserProfile::forEachField(Self& self, F&& f) {
#define ZIBBO_USER_PROFILE_FIELD(name) f(#name, self.name);
  ZIBBO_USER_PROFILE_FIELD(InstallDateID)
  ZIBBO_USER_PROFILE_FIELD(UserID)
  ZIBBO_USER_PROFILE_FIELD(CloudAuthUserId)
  ZIBBO_USER_PROFILE_FIELD(AcceptedPrivacyPolicy)
  ZIBBO_USER_PROFILE_FIELD(LastPrivacyPolicyAcceptedDate)
  ZIBBO_USER_PROFILE_FIELD(LastActiveDateID)
  ZIBBO_USER_PROFILE_FIELD(NumberOfSessions)
  ZIBBO_USER_PROFILE_FIELD(ActiveDaysCount)
  ZIBBO_USER_PROFILE_FIELD(LastRateUsFlowDate)
  ZIBBO_USER_PROFILE_FIELD(LastUserProfileUpdateDateID)
  ZIBBO_USER_PROFILE_FIELD(LastUserProfileUpdateDateInMillis)
  ZIBBO_USER_PROFILE_FIELD(LastGameOfTheDayDateID)
  ZIBBO_USER_PROFILE_FIELD(SocialID)
  ZIBBO_USER_PROFILE_FIELD(UserName)
  ZIBBO_USER_PROFILE_FIELD(PushToken)
  ZIBBO_USER_PROFILE_FIELD(CoinBalance)
  ZIBBO_USER_PROFILE_FIELD(BombBalance)
  ZIBBO_USER_PROFILE_FIELD(WildcardBalance)
  ZIBBO_USER_PROFILE_FIELD(JokerBalance)
  ZIBBO_USER_PROFILE_FIELD(BombBoosterBalance)
  ZIBBO_USER_PROFILE_FIELD(WildcardBoosterBalance)
  ZIBBO_USER_PROFILE_FIELD(JokerBoosterBalance)
  ZIBBO_USER_PROFILE_FIELD(DangerBarBalance)
  ZIBBO_USER_PROFILE_FIELD(PushRoofBalance)
  ZIBBO_USER_PROFILE_FIELD(RewardVideoCount)
  ZIBBO_USER_PROFILE_FIELD(LastRewardVideoSuccessDate)
  ZIBBO_USER_PROFILE_FIELD(AppVersion)
  ZIBBO_USER_PROFILE_FIELD(DeviceModel)
  ZIBBO_USER_PROFILE_FIELD(DeviceName)
  ZIBBO_USER_PROFILE_FIELD(DeviceType)
  ZIBBO_USER_PROFILE_FIELD(OperatingSystem)
  ZIBBO_USER_PROFILE_FIELD(Language)
  ZIBBO_USER_PROFILE_FIELD(UTCOffsetInMinutes)
  ZIBBO_USER_PROFILE_FIELD(PredictChurn)
  ZIBBO_USER_PROFILE_FIELD(PredictNotChurn)
  ZIBBO_USER_PROFILE_FIELD(PredictSpend)
  ZIBBO_USER_PROFILE_FIELD(PredictNotSpend)
  ZIBBO_USER_PROFILE_FIELD(PredictWillMakeIAP)
  ZIBBO_USER_PROFILE_FIELD(PredictNotWillMakeIAP)
  ZIBBO_USER_PROFILE_FIELD(PredictWatchRVToEnd)
  ZIBBO_USER_PROFILE_FIELD(PredictNotWatchRVToEnd)
  ZIBBO_USER_PROFILE_FIELD(StoryQuestMode)
  ZIBBO_USER_PROFILE_FIELD(StoryQuestLvl)
  ZIBBO_USER_PROFILE_FIELD(ArcadeTimeAttackUnlocked)
  ZIBBO_USER_PROFILE_FIELD(ArcadeClassicUnlocked)
  ZIBBO_USER_PROFILE_FIELD(GOTDUnlocked)
  ZIBBO_USER_PROFILE_FIELD(AimMode)
  ZIBBO_USER_PROFILE_FIELD(NumberOfLives)
  ZIBBO_USER_PROFILE_FIELD(UnlimitedLifeForTimeEnabled)
  ZIBBO_USER_PROFILE_FIELD(EndOfUnlimitedLifeDateTime)
  ZIBBO_USER_PROFILE_FIELD(StartWaitForLifeDateTime)
#undef ZIBBO_USER_PROFILE_FIELD
}

}  // namespace zibbo
