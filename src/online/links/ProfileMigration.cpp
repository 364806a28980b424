/*
 * Copies profile values from a link's parameters into PlayerData. Apply first settles the promo
 * question, then applyKeys walks the keys in order, reading each through the VRXUtils readers and
 * handing what passes its range or form check to a setter, and the profile is saved last. The date
 * helpers above it build on digits(), which moves a shared cursor through the text. The install
 * date comes first because it is the one key whose bad value throws.
 */
#include "online/links/ProfileMigration.h"

#include <algorithm>
#include <array>

#include "core/Log.h"
#include "gameplay/modes/StoryQuest.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "profile/UserProfile.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {

namespace {

using V = VRXUtils;

// Pairs a link key with the PlayerData setter it feeds, so one loop serves all the balances. A new
// balance needs only a new row.
struct BalanceKey {
  std::string_view key;
  void (*set)(std::int32_t);
};

// In the order the link applies them, after the activity counters.
constexpr std::array<BalanceKey, 9> kBalances = {{
    {"CoinBalance", PlayerData::setCoinBalance},
    {"BombBalance", PlayerData::setBombBalance},
    {"WildcardBalance", PlayerData::setWildcardBalance},
    {"JokerBalance", PlayerData::setJokerBalance},
    {"BombBoosterBalance", PlayerData::setBombBoosterBalance},
    {"WildcardBoosterBalance", PlayerData::setWildcardBoosterBalance},
    {"JokerBoosterBalance", PlayerData::setJokerBoosterBalance},
    {"DangerBarBalance", PlayerData::setDangerBarBalance},
    {"PushRoofBalance", PlayerData::setPushRoofBalance},
}};

struct FlagKey {
  std::string_view key;
  void (*set)(bool);
};

constexpr std::array<FlagKey, 3> kUnlocks = {{
    {"ClassicIsUnlocked", PlayerData::setClassicIsUnlocked},
    {"TimeAttackIsUnlocked", PlayerData::setTimeAttackIsUnlocked},
    {"GotdIsUnlocked", PlayerData::setGotdIsUnlocked},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `count` digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t count) {
  // The cursor moves only after all `count` digits have been read, so a failed read leaves `at`
  // where it was.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!isDigit(text[at + i])) return std::nullopt;
    value = value * 10 + (text[at + i] - '0');
  }
  at += count;
  return value;
}

// fromParts gives the minimum date for fields out of range; only 0001-01-01 00:00 may read so.
std::optional<DateTime> calendar(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  const DateTime date = DateTime::fromParts(y, mo, d, h, mi, s);
  if (date.isMin() && !(y == 1 && mo == 1 && d == 1 && h == 0 && mi == 0 && s == 0)) return std::nullopt;
  return date;
}

// Reads from left to right with one cursor and gives up at the first character that does not fit.
// A text that ends after the day, the minutes, the seconds or the fraction is complete; without a
// zone the date keeps the kind that fromParts gave it.
std::optional<DateTime> parseIso(std::string_view text) {
  std::size_t at = 0;
  const auto year = digits(text, at, 4);
  if (!year || at >= text.size() || text[at++] != '-') return std::nullopt;
  const auto month = digits(text, at, 2);
  if (!month || at >= text.size() || text[at++] != '-') return std::nullopt;
  const auto day = digits(text, at, 2);
  if (!day) return std::nullopt;
  if (at == text.size()) return calendar(*year, *month, *day);
  if (text[at] != 'T' && text[at] != 't' && text[at] != ' ') return std::nullopt;
  ++at;
  const auto hour = digits(text, at, 2);
  if (!hour || at >= text.size() || text[at++] != ':') return std::nullopt;
  const auto minute = digits(text, at, 2);
  if (!minute) return std::nullopt;
  int second = 0;
  std::int64_t fractionTicks = 0;
  if (at < text.size() && text[at] == ':') {
    ++at;
    const auto s = digits(text, at, 2);
    if (!s) return std::nullopt;
    second = *s;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
      ++at;
      const std::size_t start = at;
      // Each digit is worth a tenth of the one before: ".25" adds two tenths and five hundredths
      // of kTicksPerSecond. Once scale has been divided down to 0, further digits are still
      // consumed but add nothing.
      std::int64_t scale = DateTime::kTicksPerSecond;
      while (at < text.size() && isDigit(text[at])) {
        scale /= 10;
        fractionTicks += (text[at] - '0') * scale;
        ++at;
      }
      // A point or comma must be followed by at least one digit.
      if (at == start) return std::nullopt;
    }
  }
  // Checked here because two digits can hold up to 99. "24:00" and a leap second of 60 are refused
  // as well.
  if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
  auto date = calendar(*year, *month, *day, *hour, *minute, second);
  if (!date) return std::nullopt;
  *date = date->addTicks(fractionTicks);
  if (at == text.size()) return date;
  if ((text[at] == 'Z' || text[at] == 'z') && at + 1 == text.size()) return date->withKind(DateTimeKind::Utc);
  if (text[at] != '+' && text[at] != '-') return std::nullopt;
  const int sign = text[at++] == '-' ? -1 : 1;
  const auto zoneHours = digits(text, at, 2);
  if (!zoneHours) return std::nullopt;
  if (at < text.size() && text[at] == ':') ++at;
  const auto zoneMinutes = digits(text, at, 2);
  // Anything left after the zone minutes makes the whole text unreadable.
  if (!zoneMinutes || at != text.size() || *zoneHours > 14 || *zoneMinutes > 59) return std::nullopt;
  // The offset is how far local time runs ahead of UTC, so it is taken away: "12:00+02:00" has an
  // offset of 7200 seconds and becomes 10:00 UTC.
  const std::int64_t offset = sign * (*zoneHours * 3600 + *zoneMinutes * 60);
  return date->addSeconds(static_cast<double>(-offset)).withKind(DateTimeKind::Utc);
}

// The install date a date id names, or nothing when its digits are no calendar day.
std::optional<DateTime> installDateOf(std::int32_t dateId) {
  // A minus sign would count as a character below: -2024011 is eight characters long but has only
  // seven digits.
  if (dateId < 0) return std::nullopt;
  const std::string text = std::to_string(dateId);
  // Eight characters, all digits by now, are what lets the three reads below be dereferenced
  // without a check.
  if (text.size() != 8) return std::nullopt;
  std::size_t at = 0;
  const int year = *digits(text, at, 4), month = *digits(text, at, 2), day = *digits(text, at, 2);
  const auto date = calendar(year, month, day);
  if (!date) return std::nullopt;
  return date->withKind(DateTimeKind::Utc);
}

bool isActiveDateId(std::int32_t id) {
  // A range check on year, month and day, without regard to the length of the month. For 20240315,
  // dividing by 100 gives 202403, whose last two digits are month 3; the remainder of the id is
  // day 15.
  if (id < 19000101 || id > 22000101) return false;
  const int month = (id / 100) % 100, day = id % 100;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

void applyKeys(const LinkParameters& p) {
  std::int32_t number = 0;
  bool flag = false;
  std::string text;

  // Must stay ahead of the other keys: the throw below leaves applyKeys before any PlayerData
  // value has been changed. A missing or unreadable number only skips the block.
  if (V::UpdateIntPlayerDataFromDeeplink(p, "InstallDateID", number)) {
    const auto date = installDateOf(number);
    if (!date) throw ProfileMigration::InvalidInstallDate();
    PlayerData::installDate = *date;
    PlayerPrefsEx::SetDateTime(PlayerData::KEY_INSTALL_DATE, *date);
  }
  if (V::UpdateStringPlayerDataFromDeeplink(p, "UserID", text)) {
    if (ProfileMigration::IsPlayerIdForm(text))
      PlayerData::userId = text;
    else
      log::warning("migrateuser: \"UserID\" is not a player id; kept the device's");
  }
  if (V::UpdateBoolPlayerDataFromDeeplink(p, "AcceptedPrivacyPolicy", flag)) PlayerData::setAcceptedPrivacyPolicy(flag);
  if (V::UpdateStringPlayerDataFromDeeplink(p, "LastPrivacyPolicyAcceptedDate", text)) {
    if (const auto date = ProfileMigration::ParseAcceptedDate(text))
      PlayerData::setLastPrivacyPolicyAcceptedDate(*date);
    else
      log::warning("migrateuser: \"LastPrivacyPolicyAcceptedDate\" is no date; skipped");
  }
  // The key is read twice: as text, which is what gets stored, and as a number, which is what gets
  // checked.
  if (V::UpdateStringPlayerDataFromDeeplink(p, "LastActiveDateID", text)) {
    std::int32_t id = 0;
    if (V::UpdateIntPlayerDataFromDeeplink(p, "LastActiveDateID", id) && isActiveDateId(id))
      PlayerData::setLastActiveDateID(text);
    else
      log::warning("migrateuser: \"LastActiveDateID\" is no date id; skipped");
  }
  if (V::UpdateIntPlayerDataFromDeeplink(p, "NumberOfSessions", number)) PlayerData::setNumberOfSessions(number);
  if (V::UpdateIntPlayerDataFromDeeplink(p, "ActiveDaysCount", number)) PlayerData::setActiveDaysCount(number);
  for (const BalanceKey& balance : kBalances)
    if (V::UpdateIntPlayerDataFromDeeplink(p, balance.key, number)) {
      // A negative balance would read as a debt nothing can pay.
      if (number < 0) log::warning("migrateuser: \"" + std::string(balance.key) + "\" is negative; stored as 0");
      // The clamp turns a link value of -5 into 0, after the warning above.
      balance.set(std::max(0, number));
    }
  if (V::UpdateBoolPlayerDataFromDeeplink(p, "UsingStoryQuestMode", flag)) PlayerData::setUsingStoryQuestMode(flag);
  if (V::UpdateIntPlayerDataFromDeeplink(p, "StoryQuestLevel", number)) {
    // Both ends count: level 0 and the quest's last level are accepted.
    if (number >= 0 && number <= StoryQuest::Instance().LastLevel())
      PlayerData::setStoryQuestLevel(number);
    else
      log::warning("migrateuser: \"StoryQuestLevel\" is outside the quest; skipped");
  }
  // A count below 1 or above the configured maximum is skipped without a log line, and the device
  // keeps its own.
  if (V::UpdateIntPlayerDataFromDeeplink(p, "NumberOfLives", number) && number >= 1 &&
      number <= RemoteConfigSettings::MaxLives())
    PlayerData::setNumberOfLives(number);
  if (V::UpdateBoolPlayerDataFromDeeplink(p, "UnlimitedLifeForTimeEnabled", flag))
    PlayerData::setUnlimitedLifeForTimeEnabled(flag);
  // Zero or negative seconds leave the current unlimited-life state alone.
  if (V::UpdateIntPlayerDataFromDeeplink(p, "secondsOfUnlimitedLife", number) && number > 0) {
    if (LifeMechanism* lives = Singleton<LifeMechanism>::Instance())
      lives->SetUnlimitedLife(static_cast<float>(number));
    else
      log::warning("migrateuser: no lives here; \"secondsOfUnlimitedLife\" skipped");
  }
  for (const FlagKey& unlock : kUnlocks)
    if (V::UpdateBoolPlayerDataFromDeeplink(p, unlock.key, flag)) unlock.set(flag);
}

}  // namespace

// The promo check has to come before applyKeys, since a refused link must leave the profile
// untouched. Passing true also makes HasPromoExpired record the code as used, so the same link is
// refused next time. InvalidInstallDate passes through to the caller, and then neither the save
// nor the message below is reached.
void ProfileMigration::Apply(const LinkParameters& parameters, bonusCongrats* congratsPanel, bool checkIfPromoExpired,
                             bool showErrorMessage) {
  if (checkIfPromoExpired) {
    bool used = false;
    if (V::HasPromoExpired(parameters, true, used)) {
      V::drawExpiredMessage(congratsPanel, used, showErrorMessage);
      return;
    }
  }
  const std::string* show = nullptr;
  if (auto it = parameters.find(V::PARAM_SHOW_MESSAGE); it != parameters.end()) show = &it->second;
  const bool showMessage = show && *show == "1";
  applyKeys(parameters);
  PlayerData::Save();
  log::info("migrateuser: the profile was copied from the link");
  if (showMessage) V::drawCongratsMessage(parameters, congratsPanel);
}

std::optional<DateTime> ProfileMigration::ParseAcceptedDate(std::string_view text) {
  // The ISO form is tried first; text that does not fit it goes on to the cloud record's parser.
  if (auto iso = parseIso(text)) return iso;
  return UserProfile::ParseDateText(text);
}

bool ProfileMigration::IsPlayerIdForm(std::string_view text) {
  // 32 hexadecimal digits and four dashes; the groups of 8, 4, 4 and 4 put the dashes at indexes
  // 8, 13, 18 and 23. Upper-case digits are refused.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!isDigit(c) && !(c >= 'a' && c <= 'f')) {
      return false;
    }
  }
  return true;
}

}  // namespace zibbo
