/*
 * Builds the player's cloud record and turns it into JSON. init copies the current values of the
 * profile, device and remote settings into plain fields, and ToJson later writes those fields as
 * they stand, so init has to run first and again whenever fresh values are wanted. Dates are
 * stored as text through DateText, and ParseDateText reads that text back to the whole second.
 * Both work without a locale, so the record looks the same on every device.
 */
#include "profile/UserProfile.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/Enums.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/DeviceInfo.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "profile/PlayerData.h"

namespace zibbo {

const DateTime UserProfile::UnixEpoch = DateTime::fromTicks(DateTime::kUnixEpochTicks, DateTimeKind::Utc);

namespace {

// AcceptedPrivacyPolicy is a string field, so its JSON value is the quoted text "True" or "False",
// unlike the record's bool fields, which become JSON booleans.
std::string boolText(bool value) { return value ? "True" : "False"; }

// Pads with zeros on the left: year 1 becomes "0001", so the minimum date reads "1/1/0001 12:00:00
// AM".
std::string fourDigits(int year) {
  std::string text = std::to_string(year);
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return text;
}

// Reads 1 to maxDigits decimal digits at `at`.
std::optional<int> readNumber(std::string_view text, std::size_t& at, std::size_t maxDigits) {
  std::size_t start = at;
  int value = 0;
  while (at < text.size() && at - start < maxDigits && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  // Fails when there was no digit, or when one more digit follows the allowed number. With a limit
  // of 2, "123" is refused instead of being read as 12 with a stray 3. The limits of 2 and 4 used
  // below also keep value far from overflowing.
  if (at == start || (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))) return std::nullopt;
  return value;
}

// Steps over c only when it is the next character; at the end of the text or on another character
// the position stays put.
bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

void UserProfile::init() {
  const Clock& clock = Services::get<Clock>();
  // The device service may be absent, and each use below checks for that; the clock is required.
  const DeviceInfo* device = Services::find<DeviceInfo>();
  // The device's offset wins over the clock's. One value serves both the reward video date and
  // UTCOffsetInMinutes, so the two agree within a record.
  const std::int64_t offsetSeconds = device ? device->utcOffsetSeconds() : clock.utcOffsetSeconds();

  InstallDateID = DailyGameLeaderboard::GetDateAsString(PlayerData::installDate);
  UserID = PlayerData::userId;
  CloudAuthUserId = PlayerData::CloudAuthUserId();
  AcceptedPrivacyPolicy = boolText(PlayerData::AcceptedPrivacyPolicy());
  LastPrivacyPolicyAcceptedDate = DateText(PlayerData::LastPrivacyPolicyAcceptedDate());
  LastActiveDateID = PlayerData::LastActiveDateID();
  NumberOfSessions = PlayerData::NumberOfSessions();
  ActiveDaysCount = PlayerData::ActiveDaysCount();
  LastRateUsFlowDate = DateText(PlayerData::LastRateUsFlowDate());
  LastUserProfileUpdateDateID = DailyGameLeaderboard::GetTodaysUTCDateAsString();
  LastUserProfileUpdateDateInMillis = GetCurrentUnixTimestampMillis();
  LastGameOfTheDayDateID = PlayerData::LastGameOfTheDayDateID();
  SocialID = PlayerData::SocialID();
  UserName = PlayerData::SocialUsername();
  PushToken = PlayerData::fcmToken();
  CoinBalance = PlayerData::CoinBalance();
  BombBalance = PlayerData::BombBalance();
  WildcardBalance = PlayerData::WildcardBalance();
  JokerBalance = PlayerData::JokerBalance();
  BombBoosterBalance = PlayerData::BombBoosterBalance();
  WildcardBoosterBalance = PlayerData::WildcardBoosterBalance();
  JokerBoosterBalance = PlayerData::JokerBoosterBalance();
  DangerBarBalance = PlayerData::DangerBarBalance();
  PushRoofBalance = PlayerData::PushRoofBalance();
  RewardVideoCount = PlayerData::RewardVideoCount();
  // Saved in local time; the minimum date stays the minimum in a zone ahead of UTC.
  LastRewardVideoSuccessDate = DateText(PlayerData::LastRewardVideoSuccessDate().toUniversalTime(offsetSeconds));
  AppVersion = DeviceInfo::appVersion();
  DeviceModel = device ? device->deviceModel() : std::string();
  DeviceName = device ? device->deviceName() : std::string();
  // Without a device, type and language read "Unknown", while the model, name and operating system
  // stay empty.
  DeviceType = device ? std::string(device->deviceType()) : std::string("Unknown");
  OperatingSystem = device ? device->operatingSystem() : std::string();
  Language = device ? device->systemLanguage() : std::string("Unknown");
  // Local time minus UTC, cut towards zero.
  UTCOffsetInMinutes = static_cast<std::int32_t>(offsetSeconds / 60);
  PredictChurn = RemoteConfigSettings::PredictChurn();
  PredictNotChurn = RemoteConfigSettings::PredictNotChurn();
  PredictSpend = RemoteConfigSettings::PredictSpend();
  PredictNotSpend = RemoteConfigSettings::PredictNotSpend();
  PredictWillMakeIAP = RemoteConfigSettings::PredictWillMakeIAP();
  PredictNotWillMakeIAP = RemoteConfigSettings::PredictNotWillMakeIAP();
  PredictWatchRVToEnd = RemoteConfigSettings::PredictWatchRVToEnd();
  PredictNotWatchRVToEnd = RemoteConfigSettings::PredictNotWatchRVToEnd();
  StoryQuestMode = PlayerData::UsingStoryQuestMode();
  StoryQuestLvl = PlayerData::StoryQuestLevel();
  ArcadeTimeAttackUnlocked = PlayerData::TimeAttackIsUnlocked();
  ArcadeClassicUnlocked = PlayerData::ClassicIsUnlocked();
  GOTDUnlocked = PlayerData::GotdIsUnlocked();
  // Stored as the enum member's name, not its number, so renaming a member changes what the record
  // holds.
  AimMode = std::string(enumName(PlayerData::controlScheme()));
  NumberOfLives = PlayerData::NumberOfLives();
  UnlimitedLifeForTimeEnabled = PlayerData::UnlimitedLifeForTimeEnabled();
  EndOfUnlimitedLifeDateTime = DateText(PlayerData::EndOfUnlimitedLifeDateTime());
  StartWaitForLifeDateTime = DateText(PlayerData::StartWaitForLifeDateTime());
}

// Both ends of the subtraction are UTC, so the device's time zone has no part in the result.
std::int64_t UserProfile::GetCurrentUnixTimestampMillis() {
  const TimeSpan sinceEpoch = Services::get<Clock>().utcNow() - UnixEpoch;
  return sinceEpoch.ticks() / DateTime::kTicksPerMillisecond;
}

std::string UserProfile::DateText(DateTime date) {
  // Hours 0 and 12 are both written as 12, and the suffix tells them apart; 15 becomes 3 with PM.
  const int hour12 = date.hour() % 12 == 0 ? 12 : date.hour() % 12;
  // Month, day and hour go out without padding, while minutes and seconds take two digits.
  return std::to_string(date.month()) + "/" + std::to_string(date.day()) + "/" + fourDigits(date.year()) + " " +
         std::to_string(hour12) + ":" + TextFormat::twoDigits(date.minute()) + ":" +
         TextFormat::twoDigits(date.second()) + (date.hour() < 12 ? " AM" : " PM");
}

// Moves one position through the trimmed text from left to right and gives up at the first part
// that doesn't fit. "5/29/1983 3:07:09 PM" gives hour 15, and so does "5/29/1983 15:07:09", since
// a time without a suffix is read on the 24-hour clock.
std::optional<DateTime> UserProfile::ParseDateText(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::size_t at = 0;
  const auto month = readNumber(text, at, 2);
  if (!month || !expect(text, at, '/')) return std::nullopt;
  const auto day = readNumber(text, at, 2);
  if (!day || !expect(text, at, '/')) return std::nullopt;
  const auto year = readNumber(text, at, 4);
  if (!year) return std::nullopt;
  int hour = 0, minute = 0, second = 0;
  // When the text ends after the year, the time stays at midnight.
  if (at < text.size()) {
    if (!expect(text, at, ' ')) return std::nullopt;
    const auto h = readNumber(text, at, 2);
    if (!h || !expect(text, at, ':')) return std::nullopt;
    const auto m = readNumber(text, at, 2);
    if (!m || !expect(text, at, ':')) return std::nullopt;
    const auto s = readNumber(text, at, 2);
    // The hour isn't checked yet, because its range depends on whether AM or PM follows: 1 to 12
    // with a suffix, 0 to 23 without.
    if (!s || *m > 59 || *s > 59) return std::nullopt;
    hour = *h;
    minute = *m;
    second = *s;
    if (at < text.size()) {
      // expect has already moved past the space when the length is compared, so exactly two
      // characters must remain. This also refuses anything after the suffix.
      if (!expect(text, at, ' ') || text.size() - at != 2) return std::nullopt;
      const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
      const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
      if ((a != 'A' && a != 'P') || b != 'M' || hour < 1 || hour > 12) return std::nullopt;
      // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM
      // gives 12 and 3 PM gives 15.
      hour = hour % 12 + (a == 'P' ? 12 : 0);
    } else if (hour > 23) {
      return std::nullopt;
    }
  }
  // Year, month and day have had no range check so far. A month of 13 comes back from here as the
  // minimum date and is then refused.
  const DateTime parsed = DateTime::fromParts(*year, *month, *day, hour, minute, second);
  // fromParts gives the minimum date for fields out of range; only 1/1/0001 may read as that.
  if (parsed.isMin() && !(*year == 1 && *month == 1 && *day == 1 && hour == 0 && minute == 0 && second == 0))
    return std::nullopt;
  return parsed;
}

std::string UserProfile::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // ordered_json keeps keys in the order they are inserted, where the library's default object
  // type would sort them by name. Each field's C++ type picks its JSON type: string, number or
  // boolean.
  forEachField(*this, [&](const char* name, const auto& value) { json[name] = value; });
  // Device and social names come from outside; a broken byte must not lose the record.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zibbo
