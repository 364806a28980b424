// The cloud snapshot of the profile: its fields from the profile, the device and the remote
// settings, the general date text, and the JSON object by field name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Services.h"
#include "engine/DeviceInfo.h"
#include "profile/PlayerData.h"
#include "profile/ProfileWorld.h"
#include "profile/UserProfile.h"
#include "store/KeyValueStore.h"

namespace zibbo {
namespace {

// Takes UserProfile snapshots and checks their fields, date text and JSON. Tests put data in
// through PlayerData's setters, the store, the fake remote configuration or the clock, then call
// snapshot(), which reads what these sources hold at that moment. PrepareDataStore comes first
// wherever profile fields are checked. The clock of ProfileWorld starts at noon UTC on 10 March
// 2026, which fixes the expected dates. The fixture adds the one service the base does not
// provide, the DeviceInfo.
class UserProfileTest : public test::ProfileWorld {
 protected:
  // The base class is built first, so the clock already exists when the device is made from it.
  UserProfileTest() : device(DeviceInfo::headless(clock)) { Services::provide<DeviceInfo>(&device); }
  // Withdraws the pointer while the member is still alive; the base destructor, which tears down
  // the world, runs after the member is gone.
  ~UserProfileTest() override { Services::provide<DeviceInfo>(nullptr); }

  static UserProfile snapshot() {
    UserProfile profile;
    profile.init();
    return profile;
  }

  DeviceInfo device;
};

TEST_F(UserProfileTest, AFreshInstallAfterPreparation) {
  PlayerData::PrepareDataStore(true);
  const UserProfile p = snapshot();
  // Date ids are year, month and day without separators, here the day the fake clock starts on.
  EXPECT_EQ(p.InstallDateID, "20260310");
  EXPECT_EQ(p.UserID, PlayerData::userId);
  // The length of a UUID in text form: 32 hex digits and four hyphens.
  EXPECT_EQ(p.UserID.size(), 36u);
  EXPECT_EQ(p.CloudAuthUserId, "");
  EXPECT_EQ(p.SocialID, "");
  EXPECT_EQ(p.UserName, "");
  EXPECT_EQ(p.PushToken, "");
  EXPECT_EQ(p.NumberOfSessions, 1);
  EXPECT_EQ(p.ActiveDaysCount, 1);
  EXPECT_EQ(p.LastActiveDateID, "20260310");
  // A date that was never set is the minimum date, 1 January of year 1, in the same eight digits.
  EXPECT_EQ(p.LastGameOfTheDayDateID, "00010101");
  EXPECT_EQ(p.LastUserProfileUpdateDateID, "20260310");
  EXPECT_EQ(p.AimMode, "TAP_AND_DRAG");  // the remote default scheme
  EXPECT_EQ(p.NumberOfLives, 5);         // the remote maximum
  // This flag is held as text, "True" or "False", while StoryQuestMode below is a real bool.
  EXPECT_EQ(p.AcceptedPrivacyPolicy, "False");
  EXPECT_EQ(p.LastPrivacyPolicyAcceptedDate, "1/1/0001 12:00:00 AM");
  EXPECT_EQ(p.LastRewardVideoSuccessDate, "1/1/0001 12:00:00 AM");
  // No lives keys yet: both dates are the moment of the snapshot, in UTC.
  EXPECT_EQ(p.EndOfUnlimitedLifeDateTime, "3/10/2026 12:00:00 PM");
  EXPECT_EQ(p.StartWaitForLifeDateTime, "3/10/2026 12:00:00 PM");
  EXPECT_EQ(p.AppVersion, DeviceInfo::appVersion());
  EXPECT_EQ(p.DeviceType, "Desktop");
  EXPECT_EQ(p.Language, "English");
  EXPECT_FALSE(p.StoryQuestMode);
  // The mode reads store what they found.
  for (auto key :
       {PlayerData::KEY_STORY_QUEST_MODE, PlayerData::KEY_TIME_ATTACK_IS_UNLOCKED, PlayerData::KEY_CLASSIC_IS_UNLOCKED,
        PlayerData::KEY_GOTD_ATTACK_IS_UNLOCKED, PlayerData::KEY_CONTROLS})
    EXPECT_TRUE(store().hasKey(key)) << key;
}

TEST_F(UserProfileTest, AnOldPlayerWithoutAnInstallDateIsFromMay1983) {
  // The user id has to be in the store before the preparation: an id without an install date marks
  // an old player, while an empty store gives today's date as in the test above.
  store().setString(PlayerData::KEY_USER_ID, "0b9e7c35-7f0c-4c43-9a51-3f3b8c7f2a11");
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(snapshot().InstallDateID, "19830529");
}

TEST_F(UserProfileTest, TheProfileAndTheRemotePredictionsAsTheyAreNow) {
  PlayerData::PrepareDataStore(true);
  PlayerData::setAcceptedPrivacyPolicy(true);
  PlayerData::setLastPrivacyPolicyAcceptedDate(DateTime::fromParts(2026, 3, 1, 9, 7, 5));
  PlayerData::setCloudAuthUserId("cloud-7");
  PlayerData::setSocialID("fb-1");
  PlayerData::setSocialUsername("Ann");
  PlayerData::setFcmToken("token");
  PlayerData::setCoinBalance(120);
  PlayerData::setJokerBoosterBalance(3);
  PlayerData::setControlScheme(Controls::ONE_TAP);
  PlayerData::setStoryQuestLevel(17);
  // The saved prediction says no; the remote one says yes, and counts.
  PlayerData::setPredictChurn(false);
  remote.setActiveValue("PredictChurn", "true");
  const UserProfile p = snapshot();
  EXPECT_EQ(p.AcceptedPrivacyPolicy, "True");
  // Month, day and hour are written without a leading zero, minutes and seconds with one.
  EXPECT_EQ(p.LastPrivacyPolicyAcceptedDate, "3/1/2026 9:07:05 AM");
  EXPECT_EQ(p.CloudAuthUserId, "cloud-7");
  EXPECT_EQ(p.SocialID, "fb-1");
  EXPECT_EQ(p.UserName, "Ann");
  EXPECT_EQ(p.PushToken, "token");
  EXPECT_EQ(p.CoinBalance, 120);
  EXPECT_EQ(p.JokerBoosterBalance, 3);
  EXPECT_EQ(p.AimMode, "ONE_TAP");
  EXPECT_EQ(p.StoryQuestLvl, 17);
  EXPECT_TRUE(p.PredictChurn);
  EXPECT_FALSE(p.PredictNotChurn);
}

// One time zone with its expected results. The offset is local time minus UTC, so the UTC text is
// 08:00 minus the offset.
struct OffsetCase {
  std::int64_t offsetSeconds;
  std::int32_t minutes;
  const char* lastVideoUtc;  // a video watched at 08:00 local time
};

TEST_F(UserProfileTest, TheUtcOffsetAndTheVideoDateFollowTheZone) {
  PlayerData::PrepareDataStore(true);
  // 5 h 45 min is 20,700 s, or 345 minutes, and 08:00 becomes 02:15 UTC. In the third case -12,630
  // s is -210.5 minutes, cut towards zero to -210, yet the date keeps the half minute and reads
  // 11:30:30.
  const OffsetCase cases[] = {
      {5 * 3600 + 45 * 60, 345, "3/10/2026 2:15:00 AM"},
      {-(3 * 3600 + 30 * 60), -210, "3/10/2026 11:30:00 AM"},
      {-(3 * 3600 + 30 * 60 + 30), -210, "3/10/2026 11:30:30 AM"},
      {0, 0, "3/10/2026 8:00:00 AM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offsetSeconds);
    // Set before both the setter and the snapshot, so that the two work in the same zone.
    clock.setUtcOffsetSeconds(c.offsetSeconds);
    PlayerData::setLastRewardVideoSuccessDate(DateTime::fromParts(2026, 3, 10, 8, 0, 0));
    const UserProfile p = snapshot();
    EXPECT_EQ(p.UTCOffsetInMinutes, c.minutes);
    EXPECT_EQ(p.LastRewardVideoSuccessDate, c.lastVideoUtc);
  }
  // Never watched, in a zone ahead of UTC: still the minimum date.
  clock.setUtcOffsetSeconds(14 * 3600);
  // Taking 14 hours off the minimum date would fall before the first date that can be held, so the
  // conversion has to stop there.
  PlayerData::setLastRewardVideoSuccessDate(DateTime());
  EXPECT_EQ(snapshot().LastRewardVideoSuccessDate, "1/1/0001 12:00:00 AM");
}

TEST_F(UserProfileTest, TheLanguageIsTheDevicesByName) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Covers a locale with region and encoding, one without encoding, the plain "C" locale, and a
  // language code that has no name.
  const Case cases[] = {{"pt_BR.UTF-8", "Portuguese"}, {"de_DE", "German"}, {"C", "English"}, {"xx_XX", "Unknown"}};
  PlayerData::PrepareDataStore(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // The lambda stands in for the environment: only LANG has a value, so the variables of the
    // machine running the test cannot change the result.
    DeviceInfo here = DeviceInfo::fromSystem(clock, [&](const char* name) -> std::optional<std::string> {
      if (std::string_view(name) == "LANG") return std::string(c.locale);
      return std::nullopt;
    });
    // Declared after the device, hence destroyed before it at the end of each pass.
    ScopedService<DeviceInfo> use(&here);
    EXPECT_EQ(snapshot().Language, c.language);
  }
}

TEST_F(UserProfileTest, MillisecondsSinceTheEpochCutTheFraction) {
  // One day after the epoch is 86,400 s, or 86,400,000 ms; the 9,000 extra ticks are less than a
  // millisecond and must vanish.
  clock.setUtcNow(
      DateTime::fromTicks(DateTime::kUnixEpochTicks + 86'400 * DateTime::kTicksPerSecond + 9'000, DateTimeKind::Utc));
  EXPECT_EQ(UserProfile::GetCurrentUnixTimestampMillis(), 86'400'000);
  EXPECT_EQ(UserProfile::UnixEpoch.ticks(), DateTime::kUnixEpochTicks);
  EXPECT_EQ(UserProfile::UnixEpoch.kind(), DateTimeKind::Utc);
}

TEST_F(UserProfileTest, DateTextIsUsEnglishAndReadsBack) {
  struct Case {
    DateTime date;
    const char* text;
  };
  // On the 12-hour clock hour 0 is written as 12 AM and hour 12 as 12 PM, while 13 becomes 1 PM.
  // The dates have whole seconds because the text carries no fraction, and they must read back
  // equal.
  const Case cases[] = {
      {DateTime::fromParts(1983, 5, 29), "5/29/1983 12:00:00 AM"},
      {DateTime(), "1/1/0001 12:00:00 AM"},
      {DateTime::fromParts(2026, 12, 31, 12, 0, 0), "12/31/2026 12:00:00 PM"},
      {DateTime::fromParts(2026, 1, 2, 13, 5, 9), "1/2/2026 1:05:09 PM"},
      {DateTime::fromParts(2026, 1, 2, 0, 59, 59), "1/2/2026 12:59:59 AM"},
      {DateTime::fromParts(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UserProfile::DateText(c.date), c.text);
    EXPECT_EQ(UserProfile::ParseDateText(c.text), c.date);
  }
  // Reading is more lenient than writing: spaces around the text, a missing time (midnight), a
  // lower-case marker and a 24-hour time without a marker are accepted.
  EXPECT_EQ(UserProfile::ParseDateText(" 5/29/1983 "), DateTime::fromParts(1983, 5, 29));
  EXPECT_EQ(UserProfile::ParseDateText("5/29/1983 1:02:03 pm"), DateTime::fromParts(1983, 5, 29, 13, 2, 3));
  EXPECT_EQ(UserProfile::ParseDateText("5/29/1983 23:02:03"), DateTime::fromParts(1983, 5, 29, 23, 2, 3));
  // With a marker the hour must lie in 1 to 12, so both 13 PM and 0 AM fail. Dates that do not
  // exist, a fifth year digit and the ISO form fail too.
  for (const char* bad : {"", "garbage", "13/1/2026", "2/30/2026", "5/29/1983 13:00:00 PM", "5/29/1983 0:00:00 AM",
                          "5/29/1983 1:60:00 AM", "5/29/1983 1:00:00 XM", "5/29/19830", "2026-03-10T12:00:00"})
    EXPECT_FALSE(UserProfile::ParseDateText(bad)) << bad;
}

TEST_F(UserProfileTest, TheJsonObjectHoldsEveryFieldInOrderWithItsKind) {
  PlayerData::PrepareDataStore(true);
  // The byte 0xFF never occurs in valid UTF-8, so ToJson must cope with it for the parse below to
  // succeed.
  PlayerData::setSocialUsername("Ann \xff");
  const UserProfile p = snapshot();
  // ordered_json keeps the keys in the order of the text; the plain json type sorts them, and the
  // order check would be lost.
  const auto json = nlohmann::ordered_json::parse(p.ToJson());
  ASSERT_TRUE(json.is_object());
  std::vector<std::pair<std::string, nlohmann::ordered_json>> items;
  for (const auto& item : json.items()) items.emplace_back(item.key(), item.value());
  std::size_t index = 0;
  // Walks the fields and the parsed items in step. The lambda is instantiated per field type, and
  // if constexpr picks the matching JSON kind.
  UserProfile::forEachField(p, [&](const char* name, const auto& value) {
    SCOPED_TRACE(name);
    // Guards the indexing below. A failed ASSERT leaves only this lambda, so the walk itself goes
    // on.
    ASSERT_LT(index, items.size());
    const auto& [key, item] = items[index];
    EXPECT_EQ(key, name);
    using V = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<V, std::string>) {
      EXPECT_TRUE(item.is_string());
      // The broken byte does not come back unchanged, so this one value is checked by its start
      // further down.
      if (std::string_view(name) != "UserName") {
        EXPECT_EQ(item, value);
      }
    } else if constexpr (std::is_same_v<V, bool>) {
      EXPECT_TRUE(item.is_boolean());
      EXPECT_EQ(item.get<bool>(), value);
    } else {
      EXPECT_TRUE(item.is_number_integer());
      EXPECT_EQ(item.get<std::int64_t>(), value);
    }
    ++index;
  });
  // The first count is of fields visited, the second of keys in the text; together they rule out
  // an extra on either side.
  EXPECT_EQ(index, 51u);
  EXPECT_EQ(json.size(), 51u);
  // A broken byte in an outside name does not lose the record.
  EXPECT_TRUE(json["UserName"].get<std::string>().starts_with("Ann "));
  // Compares raw text: a profile without init() writes empty strings rather than null, and no
  // spaces between the tokens.
  EXPECT_TRUE(UserProfile().ToJson().starts_with(R"({"InstallDateID":"","UserID":"","CloudAuthUserId":"",)"));
}

}  // namespace
}  // namespace zibbo
