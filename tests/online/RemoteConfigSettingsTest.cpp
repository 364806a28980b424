// The remote settings as the game reads them: every key's built-in default, reads that fall
// back with an error report, the laser-aim mode, the fetch and its status reports.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>

#include "core/Log.h"
#include "core/Settings.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/PlayerData.h"
#include "profile/ProfileWorld.h"
#include "services/LocalRemoteConfigService.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using RC = RemoteConfigSettings;

// A script whose fetch puts the given texts in force as the active values. The rest of the script
// keeps its defaults.
FakeRemoteConfigService::FetchScript activating(RemoteConfigValues::Texts values) {
  FakeRemoteConfigService::FetchScript script;
  script.activate = std::move(values);
  return script;
}

class RemoteConfigTest : public test::ProfileWorld {
 protected:
  // The one "error_detected" line the capture holds, or "" when none.
  static std::string reportedError(const log::Capture& logs) {
    std::string found;
    for (const auto& line : logs.lines()) {
      // Searches for the text up to and including the opening quote, so lines of other events are
      // passed over.
      const auto at = line.find("analytics: error_detected error=\"");
      if (at == std::string::npos) continue;
      EXPECT_TRUE(found.empty()) << "more than one error report";
      // 33 is the length of the searched text, from "analytics:" through the opening quote; change
      // one and the other must follow. What remains is the message and its closing quote, which
      // has to be the last character of the line.
      found = line.substr(at + 33);
      found.pop_back();  // the closing quote
    }
    return found;
  }
  // Counts lines, not occurrences: a line holding the text twice adds one, as the comparison gives
  // 0 or 1.
  static int countOf(const log::Capture& logs, const std::string& text) {
    int n = 0;
    for (const auto& line : logs.lines()) n += line.find(text) != std::string::npos;
    return n;
  }
};

// The 95 keys with their kinds and, where the game fixes it, their values.
struct Expected {
  const char* key;
  char kind;          // i int32, l int64, b bool, t text
  const char* value;  // nullptr: the value is ours to choose
};
// Values are written as text and compared through toText(), so a boolean is "true" and a number
// its digits. The kind is checked apart because text alone cannot tell an int32 5 from an int64 5,
// and the kind decides which reads a default can serve.
constexpr Expected kExpected[] = {
    {"InterstitialSecondsFromNowToResetConstraintsAfterInterstitialIsShown", 'i', "600"},
    {"InterstitialSecondsFromNowToBlockUntilAfterInterstitialIsShown", 'i', "-1"},
    {"InterstitialNumberOfGamesToResetConstraintsAfterInterstitialIsShown", 'i', "-1"},
    {"InterstitialNumberOfGamesToBlockUntilAfterInterstitialIsShown", 'i', "-1"},
    {"RewardedVideoSecondsFromNowToResetConstraintsAfterInterstitialIsShown", 'i', "180"},
    {"RewardedVideoSecondsFromNowToBlockUntilAfterInterstitialIsShown", 'i', "-1"},
    {"RewardedVideoNumberOfGamesToResetConstraintsAfterInterstitialIsShown", 'i', "-1"},
    {"RewardedVideoNumberOfGamesToBlockUntilAfterInterstitialIsShown", 'i', "-1"},
    {"InterstitialSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown", 'i', "600"},
    {"InterstitialSecondsFromNowToBlockUntilAfterRewardedVideoIsShown", 'i', "-1"},
    {"InterstitialNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown", 'i', "-1"},
    {"InterstitialNumberOfGamesToBlockUntilAfterRewardedVideoIsShown", 'i', "-1"},
    {"RewardedVideoSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown", 'i', "43200"},
    {"RewardedVideoSecondsFromNowToBlockUntilAfterRewardedVideoIsShown", 'i', "-1"},
    {"RewardedVideoNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown", 'i', "-1"},
    {"RewardedVideoNumberOfGamesToBlockUntilAfterRewardedVideoIsShown", 'i', "-1"},
    {"RewardedVideoOfferOn", 'b', "true"},
    {"RewardedVideoOfferUsePredictions", 'b', "true"},
    {"RewardedVideoEventFiredTimeoutInSeconds", 'l', "1"},
    {"BannersActive", 'b', "true"},
    {"MaxLives", 'i', "5"},
    {"SecToRestoreOneLife", 'i', "1800"},
    {"CostToRefillLives", 'i', "100"},
    {"ReviveOfferEnabled", 'b', "true"},
    {"ReviveNumberOfGameLoseToBlockUntil", 'l', "0"},
    {"RevivePrice", 'l', "10"},
    {"ReviveNumberOfFreeB4Paid", 'l', "1"},
    {"ReviveNumberOfPaidAfterFree", 'l', "1"},
    {"ReviveMinNumOfLvlsViceCanGoUp", 'l', "0"},
    {"ReviveMaxNumOfLvlsViceCanGoUp", 'l', "4"},
    {"ReviveMaxNumInARow", 'l', "3"},
    {"ShouldFlashViseGoodie", 'b', "true"},
    {"ShouldFlashDangerGoodie", 'b', "true"},
    {"numOfRowsB4LastToFlashDangerGoodie", 'l', "5"},
    {"ChkBrdSolvbleWoBomb", 'b', "true"},
    {"DefaultAimThenTap", 'b', "true"},
    {"OldAimEnabled", 'b', "false"},
    {"LaserAimMode", 't', "off"},
    {"WinsInARowToGetLaser", 'i', "2"},
    {"sessionsToReceiveLaser", 'i', "2"},
    {"OnBoardingEnabled", 'b', "true"},
    {"StoryQuestEnabled", 'b', "true"},
    {"MigrateToStoryQuestEnabled", 'b', "false"},
    {"LvlToUnlockClassic", 'l', "40"},
    {"LvlToUnlockTimeAttack", 'l', "60"},
    {"LvlToUnlockGOTD", 'l', "90"},
    {"GameOfTheDayOn", 'b', "true"},
    {"IsCloudDatabaseEnabled", 'b', "true"},
    {"IsGrantGoodiesFromRTDBEnabled", 'b', "true"},
    {"RateUsNumberOfActiveDaysBeforeShowing", 'i', "3"},
    {"RateUsMinimumNumberOfDaysBetweenShowing", 'i', "180"},
    {"experiment1", 't', "None"},
    {"experiment2", 't', "None"},
    {"experiment3", 't', "None"},
    {"experiment4", 't', "None"},
    {"experiment5", 't', "None"},
    {"encryptionKey_string", 't', nullptr},
    {"PredictChurn", 'b', "false"},
    {"PredictNotChurn", 'b', "false"},
    {"PredictSpend", 'b', "false"},
    {"PredictNotSpend", 'b', "false"},
    {"PredictWillMakeIAP", 'b', "false"},
    {"PredictNotWillMakeIAP", 'b', "false"},
    {"PredictWatchRVToEnd", 'b', "false"},
    {"PredictNotWatchRVToEnd", 'b', "false"},
    {"CrossSellEnabled", 'b', "false"},
    {"CrossSellNumberOfMinutessBetweenShowing", 'i', "1440"},
    {"CrossSellTitle", 't', "New Game!"},
    {"CrossSellDescription", 't',
     "Try out Zibbo Original that you know and love. \rAvailable for phones and Tablets on iOS and Android"},
    {"CrossSellButtonText", 't', "INSTALL"},
    {"AndroidCrossSellURL", 't', nullptr},
    {"AndroidFeaturedGameUrl1", 't', nullptr},
    {"AndroidFeaturedGameUrl2", 't', nullptr},
    {"ZibboGearUrl", 't', nullptr},
    {"ZibboGearUrlNew", 't', nullptr},
    {"StoreItems", 't', nullptr},
    {"MaxZibboGearCacheFiles", 'i', "20"},
    {"ShowStore", 'b', "true"},
    {"ShortAcceptanceTermsOn", 'b', "true"},
    {"ShortPrivacyContentText", 't', nullptr},
    {"AcceptanceTermsTextAndroid", 't', nullptr},
    {"SmallPrintTextAndroid", 't', nullptr},
    {"IfYouDoNotAgreeTextAndroid", 't', "If you do not agree or are under age 16, please exit this application"},
    {"AndroidEulaUrl", 't', nullptr},
    {"AndroidPrivacyPolicyUrl", 't', nullptr},
    {"SendGeneralInputURL", 't', nullptr},
    {"SaveUserProfileOnCloudTable", 'b', "false"},
    {"IosCrossSellURL", 't', nullptr},
    {"IosFeaturedGameUrl1", 't', nullptr},
    {"IosFeaturedGameUrl2", 't', nullptr},
    {"AcceptanceTermsTextIos", 't', nullptr},
    {"SmallPrintTextIos", 't', nullptr},
    {"IfYouDoNotAgreeTextIos", 't', "If you do not agree or are under age 16, please exit this application"},
    {"IosEulaUrl", 't', nullptr},
    {"IosPrivacyPolicyUrl", 't', nullptr},
};

char kindOf(const RemoteConfigValue& v) {
  if (std::holds_alternative<std::int32_t>(v)) return 'i';
  if (std::holds_alternative<std::int64_t>(v)) return 'l';
  if (std::holds_alternative<bool>(v)) return 'b';
  // Whatever is none of the three kinds above counts as text.
  return 't';
}

TEST(RemoteConfigDefaults, HoldExactlyTheNinetyFiveKeysWithTheirKindsAndValues) {
  const RemoteConfigDefaults defaults = RC::getRemoteConfigDefaultsDict();
  // The sizes turn the loop into an exact match: 95 different keys all found among 95 defaults
  // leave no room for an extra one. A new key therefore needs a row here, a default and a new
  // kKeyCount.
  ASSERT_EQ(std::size(kExpected), 95u);
  EXPECT_EQ(defaults.size(), 95u);
  EXPECT_EQ(RC::kKeyCount, 95u);
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.key);
    auto it = defaults.find(e.key);
    // Stops this test on a missing key, since the lines below read through the iterator.
    ASSERT_NE(it, defaults.end());
    EXPECT_EQ(kindOf(it->second), e.kind);
    if (e.value) {
      EXPECT_EQ(RemoteConfigValues::toText(it->second), e.value);
    } else {
      EXPECT_FALSE(RemoteConfigValues::toText(it->second).empty());
    }
  }
}

TEST(RemoteConfigDefaults, PrivacyTextsLinkTheirPagesAndTheFeedbackFormHasFourPlaceholders) {
  const std::string t1(RC::DEFAULT_ShortPrivacyContentText);
  // The address is taken from the default for the policy page, so changing that page without the
  // text that links to it fails here.
  EXPECT_EQ(t1, "To start saving Zibbos you must read and accept our <color=#3C78FFFF><u><link=\"" +
                    std::string(RC::DEFAULT_AndroidPrivacyPolicyUrl) + "\">Privacy Policy</link></u></color>");
  const std::string t3(RC::DEFAULT_SmallPrintTextAndroid);
  EXPECT_TRUE(t3.starts_with("By pressing the \u201cPLAY\u201d button below, I confirm I am 16 years old or older."));
  EXPECT_TRUE(t3.ends_with("<link=\"{1}\">Privacy Policy</link></u></color>"));
  const std::string t2(RC::DEFAULT_AcceptanceTermsTextAndroid);
  std::vector<std::string> lines;
  for (std::size_t from = 0;;) {
    // For the last line find() gives npos, and substr() cuts the huge length down to what is left.
    // Text after the final '\n' thus becomes a line too, even when empty.
    const auto nl = t2.find('\n', from);
    lines.push_back(t2.substr(from, nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(lines[2].starts_with("<margin-left=1em>\u2022<indent=3em >"));
  for (int i = 3; i <= 5; ++i) EXPECT_TRUE(lines[i].starts_with("\u2022<indent=3em >")) << i;
  for (int i = 2; i <= 5; ++i) EXPECT_TRUE(lines[i].ends_with("</indent>")) << i;
  EXPECT_TRUE(lines[6].empty());
  EXPECT_TRUE(lines[7].starts_with("</margin>We may also use it"));
  const std::string form(RC::DEFAULT_SendGeneralInputURL);
  // The placeholders run backwards, from {3} down to {0}, so the order of the arguments differs
  // from the order of the fields in the address. Renumbering them would put answers into the wrong
  // fields.
  EXPECT_NE(form.find("?usp=pp_url&entry.1591633300={3}&entry.485428648={2}&entry.879531967={1}&entry.213458693={0}"),
            std::string::npos);
}

TEST(RemoteConfigDefaults, TheLinkPassphraseHasItsFormAndSettingsCanReplaceIt) {
  const std::string built = RC::builtInLinkPassphrase();
  ASSERT_EQ(built.size(), 10u);
  int upper = 0, lower = 0, digit = 0, punct = 0;
  // The ctype functions take values in the range of unsigned char; a negative plain char would be
  // undefined behaviour.
  for (unsigned char c : built) {
    // These functions return some nonzero number for yes, not necessarily 1, so the comparison
    // makes each character count once.
    upper += std::isupper(c) != 0;
    lower += std::islower(c) != 0;
    digit += std::isdigit(c) != 0;
    punct += std::ispunct(c) != 0;
  }
  EXPECT_GT(upper, 0);
  EXPECT_GT(lower, 0);
  EXPECT_GT(digit, 0);
  EXPECT_EQ(punct, 1);
  EXPECT_EQ(std::get<std::string>(RC::getRemoteConfigDefaultsDict().at("encryptionKey_string")), built);

  Settings settings;
  ASSERT_TRUE(settings.loadFromText(R"({"linkPassphrase": "Deploy#Key1"})"));
  // The passphrase was already read above without these settings. Seeing the new one now shows
  // that it is worked out at each call, for the defaults table too, and not kept from the first.
  ScopedService<Settings> installed(&settings);
  EXPECT_EQ(RC::builtInLinkPassphrase(), "Deploy#Key1");
  EXPECT_EQ(std::get<std::string>(RC::getRemoteConfigDefaultsDict().at("encryptionKey_string")), "Deploy#Key1");
}

TEST_F(RemoteConfigTest, AnOfflineFirstStartReadsEveryDefault) {
  test::TempDir dir;
  LocalRemoteConfigService::Options options;
  options.dataFolder = dir.path();
  LocalRemoteConfigService offline(options, nullptr, clock);
  // Takes the place of the fixture's scripted service until the test ends, so the reads below go
  // through the real local one.
  ScopedService<RemoteConfigService> installed(&offline);
  log::Capture logs;
  RC::instance().FetchDataWithTimeOut();
  // Two waits in this order: the service finishes its background work, which queues the
  // completion, and then the main queue runs it. Draining first could find the queue empty and
  // leave RemoteConfigIsDone false.
  offline.waitIdle();
  queue.drain();
  EXPECT_TRUE(RC::instance().RemoteConfigIsDone);
  EXPECT_EQ(countOf(logs, "fetch_status=\"Failure_Error\""), 1);

// The property and the key are separate arguments since some names differ, as
// SecondsToRestoreOneLife does from SecToRestoreOneLife. The property's name is added to the
// failure, because the expansion would otherwise be hard to place.
#define EXPECT_DEFAULT(property, key) EXPECT_EQ(RC::property(), RC::DEFAULT_##key) << #property
#define EXPECT_SAME(key) EXPECT_DEFAULT(key, key)
  EXPECT_SAME(InterstitialSecondsFromNowToResetConstraintsAfterInterstitialIsShown);
  EXPECT_SAME(InterstitialSecondsFromNowToBlockUntilAfterInterstitialIsShown);
  EXPECT_SAME(InterstitialNumberOfGamesToResetConstraintsAfterInterstitialIsShown);
  EXPECT_SAME(InterstitialNumberOfGamesToBlockUntilAfterInterstitialIsShown);
  EXPECT_SAME(RewardedVideoSecondsFromNowToResetConstraintsAfterInterstitialIsShown);
  EXPECT_SAME(RewardedVideoSecondsFromNowToBlockUntilAfterInterstitialIsShown);
  EXPECT_SAME(RewardedVideoNumberOfGamesToResetConstraintsAfterInterstitialIsShown);
  EXPECT_SAME(RewardedVideoNumberOfGamesToBlockUntilAfterInterstitialIsShown);
  EXPECT_SAME(InterstitialSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown);
  EXPECT_SAME(InterstitialSecondsFromNowToBlockUntilAfterRewardedVideoIsShown);
  EXPECT_SAME(InterstitialNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown);
  EXPECT_SAME(InterstitialNumberOfGamesToBlockUntilAfterRewardedVideoIsShown);
  EXPECT_SAME(RewardedVideoSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown);
  EXPECT_SAME(RewardedVideoSecondsFromNowToBlockUntilAfterRewardedVideoIsShown);
  EXPECT_SAME(RewardedVideoNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown);
  EXPECT_SAME(RewardedVideoNumberOfGamesToBlockUntilAfterRewardedVideoIsShown);
  EXPECT_SAME(RewardedVideoOfferOn);
  EXPECT_SAME(RewardedVideoOfferUsePredictions);
  EXPECT_SAME(RewardedVideoEventFiredTimeoutInSeconds);
  EXPECT_SAME(BannersActive);
  EXPECT_SAME(MaxLives);
  EXPECT_DEFAULT(SecondsToRestoreOneLife, SecToRestoreOneLife);
  EXPECT_SAME(CostToRefillLives);
  EXPECT_SAME(ReviveOfferEnabled);
  EXPECT_SAME(ReviveNumberOfGameLoseToBlockUntil);
  EXPECT_SAME(RevivePrice);
  EXPECT_SAME(ReviveNumberOfFreeB4Paid);
  EXPECT_SAME(ReviveNumberOfPaidAfterFree);
  EXPECT_SAME(ReviveMinNumOfLvlsViceCanGoUp);
  EXPECT_SAME(ReviveMaxNumOfLvlsViceCanGoUp);
  EXPECT_DEFAULT(MaxNumberOfRevivesInARow, ReviveMaxNumInARow);
  EXPECT_SAME(ShouldFlashViseGoodie);
  EXPECT_SAME(ShouldFlashDangerGoodie);
  EXPECT_DEFAULT(NumOfRowsBeforeLastRowToShowDangerGoodieFlash, numOfRowsB4LastToFlashDangerGoodie);
  EXPECT_DEFAULT(CheckIfBoardIsSolvableWithoutBomb, ChkBrdSolvbleWoBomb);
  EXPECT_SAME(DefaultAimThenTap);
  EXPECT_SAME(OldAimEnabled);
  EXPECT_DEFAULT(GamesWonInARowToReceiveLaser, WinsInARowToGetLaser);
  EXPECT_DEFAULT(NumOfSessionsToReceiveLaser, sessionsToReceiveLaser);
  EXPECT_SAME(OnBoardingEnabled);
  EXPECT_SAME(StoryQuestEnabled);
  EXPECT_DEFAULT(MigrateOldUsersToStoryQuestEnabled, MigrateToStoryQuestEnabled);
  EXPECT_DEFAULT(LevelToUnlockClassic, LvlToUnlockClassic);
  EXPECT_DEFAULT(LevelToUnlockTimeAttack, LvlToUnlockTimeAttack);
  EXPECT_DEFAULT(LevelToUnlockGOTD, LvlToUnlockGOTD);
  EXPECT_SAME(GameOfTheDayOn);
  EXPECT_SAME(IsCloudDatabaseEnabled);
  EXPECT_SAME(IsGrantGoodiesFromRTDBEnabled);
  EXPECT_SAME(RateUsNumberOfActiveDaysBeforeShowing);
  EXPECT_SAME(RateUsMinimumNumberOfDaysBetweenShowing);
  EXPECT_DEFAULT(Experiment1, experiment1);
  EXPECT_DEFAULT(Experiment2, experiment2);
  EXPECT_DEFAULT(Experiment3, experiment3);
  EXPECT_DEFAULT(Experiment4, experiment4);
  EXPECT_DEFAULT(Experiment5, experiment5);
  // Compared with the function instead of a DEFAULT_ constant, as the passphrase can come from the
  // settings.
  EXPECT_EQ(RC::EncryptionKey(), RC::builtInLinkPassphrase());
  EXPECT_SAME(PredictChurn);
  EXPECT_SAME(PredictNotChurn);
  EXPECT_SAME(PredictSpend);
  EXPECT_SAME(PredictNotSpend);
  EXPECT_SAME(PredictWillMakeIAP);
  EXPECT_SAME(PredictNotWillMakeIAP);
  EXPECT_SAME(PredictWatchRVToEnd);
  EXPECT_SAME(PredictNotWatchRVToEnd);
  EXPECT_SAME(CrossSellEnabled);
  EXPECT_SAME(CrossSellNumberOfMinutessBetweenShowing);
  EXPECT_SAME(CrossSellTitle);
  EXPECT_SAME(CrossSellDescription);
  EXPECT_SAME(CrossSellButtonText);
  EXPECT_SAME(AndroidCrossSellURL);
  EXPECT_DEFAULT(AndroidFeaturesGameUrl1, AndroidFeaturedGameUrl1);
  EXPECT_DEFAULT(AndroidFeaturesGameUrl2, AndroidFeaturedGameUrl2);
  EXPECT_SAME(ZibboGearUrl);
  EXPECT_SAME(ZibboGearUrlNew);
  EXPECT_SAME(StoreItems);
  EXPECT_SAME(MaxZibboGearCacheFiles);
  EXPECT_SAME(ShowStore);
  EXPECT_SAME(ShortAcceptanceTermsOn);
  EXPECT_SAME(ShortPrivacyContentText);
  EXPECT_SAME(AcceptanceTermsTextAndroid);
  EXPECT_SAME(SmallPrintTextAndroid);
  EXPECT_SAME(IfYouDoNotAgreeTextAndroid);
  EXPECT_SAME(AndroidEulaUrl);
  EXPECT_SAME(AndroidPrivacyPolicyUrl);
  EXPECT_SAME(SendGeneralInputURL);
#undef EXPECT_SAME
#undef EXPECT_DEFAULT
  // The default word "off" read as a mode, with the old aim not in use.
  EXPECT_EQ(RC::GetLaserAimMode(false), RC::LaserAimModes::OFF);
  // The capture has been open since before the fetch, so it covers all the reads above. Equal
  // values alone would not show this: a failed read returns the default as well, but reports an
  // error.
  EXPECT_TRUE(reportedError(logs).empty()) << "no read needed a fallback";
}

TEST_F(RemoteConfigTest, AFailedReadFallsBackToItsDefaultAndReportsACutMessage) {
  // Long enough to need cutting: with its prefix the message would be 223 characters.
  remote.failReads("MaxLives", std::string(200, 'x'));
  log::Capture logs;
  EXPECT_EQ(RC::MaxLives(), 5);
  const std::string report = reportedError(logs);
  // The limit of 100 covers the whole report. "getValueLong(MaxLives) " takes 23 characters, which
  // leaves 77 of the 200. The prefix names getValueLong although MaxLives is an int, because int
  // properties are read as longs and then narrowed.
  EXPECT_EQ(report, "getValueLong(MaxLives) " + std::string(100 - 23, 'x'));
  EXPECT_EQ(report.size(), 100u);
}

TEST_F(RemoteConfigTest, RemoteTextsThatDoNotConvertFallBackForEachKind) {
  // Both texts are delivered without trouble and fail at conversion, the other way into the
  // fallback besides a read that fails in the service.
  remote.setActiveValue("SecToRestoreOneLife", "soon");
  remote.setActiveValue("ShowStore", "maybe");
  {
    // Each read gets its own capture in its own scope, because reportedError() expects no more
    // than one report in it.
    log::Capture logs;
    EXPECT_EQ(RC::SecondsToRestoreOneLife(), 1800);
    EXPECT_EQ(reportedError(logs), "getValueLong(SecToRestoreOneLife) the value is not a 64-bit integer");
  }
  {
    log::Capture logs;
    EXPECT_TRUE(RC::ShowStore());
    EXPECT_EQ(reportedError(logs), "getValueBoolean(ShowStore) the value is not a boolean");
  }
  remote.failReads("CrossSellTitle", "");
  log::Capture logs;
  EXPECT_EQ(RC::CrossSellTitle(), "New Game!");
  // An empty failure message still leaves the prefix with its trailing space.
  EXPECT_EQ(reportedError(logs), "getValueString(CrossSellTitle) ");
}

TEST_F(RemoteConfigTest, AReadWithoutADefaultOfItsKindPassesTheErrorOn) {
  // ShowStore does have a default, but a boolean one, which cannot stand in for a long. NoSuchKey
  // has none at all. In both cases there is nothing to return, so the caller gets the exception.
  remote.failReads("ShowStore", "broken");
  remote.failReads("NoSuchKey", "missing");
  EXPECT_THROW(RC::instance().getValueLong("ShowStore"), RemoteConfigError);
  EXPECT_THROW(RC::instance().getValueString("NoSuchKey"), RemoteConfigError);
  remote.failReads("MaxLives", "broken");
  EXPECT_EQ(RC::instance().getValueLong("MaxLives"), 5) << "an int32 default serves a long read";
}

TEST_F(RemoteConfigTest, IntPropertiesKeepTheLowThirtyTwoBits) {
  remote.setActiveValue("MaxLives", "4294967303");             // 2^32 + 7
  // The default of this key is an int64, yet its property is an int, so it is narrowed like
  // MaxLives. Being -(2^32) + 1, it keeps 1 in its low 32 bits and even changes sign; values are
  // cut, not clamped to the int range.
  remote.setActiveValue("ReviveMaxNumInARow", "-4294967295");  // -(2^32) + 1
  remote.setActiveValue("RevivePrice", "4294967303");
  EXPECT_EQ(RC::MaxLives(), 7);
  EXPECT_EQ(RC::MaxNumberOfRevivesInARow(), 1);
  EXPECT_EQ(RC::RevivePrice(), 4294967303LL) << "long properties keep all 64 bits";
}

TEST_F(RemoteConfigTest, LaserAimModeComesFromTheRemoteWordUnlessTheOldAimIsOn) {
  struct Case {
    const char* text;
    RC::LaserAimModes mode;
  };
  // Spaces and tabs around the word and its case do not matter. An empty text or an unknown word
  // means OFF, and "true" is such a word: this setting is not a boolean.
  const Case cases[] = {{"  AWARDED \t", RC::LaserAimModes::AWARDED},
                        {"On", RC::LaserAimModes::ON},
                        {"off", RC::LaserAimModes::OFF},
                        {"", RC::LaserAimModes::OFF},
                        {"true", RC::LaserAimModes::OFF}};
  for (const Case& c : cases) {
    remote.setActiveValue("LaserAimMode", c.text);
    EXPECT_EQ(RC::GetLaserAimMode(false), c.mode) << c.text;
    // The argument tells whether the old aim is on, and it wins over any word, even AWARDED and
    // ON.
    EXPECT_EQ(RC::GetLaserAimMode(true), RC::LaserAimModes::OFF) << c.text;
    EXPECT_FALSE(RC::GetLaserAimEnabled(true)) << c.text;
  }
  remote.setActiveValue("LaserAimMode", "on");
  EXPECT_TRUE(RC::GetLaserAimEnabled(false));
  remote.setActiveValue("LaserAimMode", "awarded");
  // AWARDED is a mode of its own: the laser stays off until the profile records the award, so the
  // same remote word gives both answers here.
  EXPECT_FALSE(RC::GetLaserAimEnabled(false));
  PlayerData::setLaserAimAwarded(true);
  EXPECT_TRUE(RC::GetLaserAimEnabled(false));
}

TEST_F(RemoteConfigTest, EachFetchStatusIsReportedAsTheGameNamesIt) {
  using Fake = FakeRemoteConfigService;
  RemoteConfigInfo pending;
  pending.lastFetchStatus = RemoteConfigFetchStatus::Pending;
  struct Case {
    const char* name;
    // An empty optional means the service has no information to give, unlike a default
    // RemoteConfigInfo, which is information about a fetch that has not happened. Neither leads to
    // a report.
    std::optional<RemoteConfigInfo> info;
    const char* report;  // nullptr: no status report
  };
  // With the offset of two hours set below, 13:30:05 UTC becomes 15:30:05 local time and is
  // reported as "3/10/2026 3:30:05 PM".
  const DateTime throttleEnd = DateTime::fromParts(2026, 3, 10, 13, 30, 5, 0, DateTimeKind::Utc);
  const Case cases[] = {
      {"success", Fake::success(), "fetch_status=\"Success\" fetch_extra_data=\"\""},
      {"pending", pending, "fetch_status=\"Pending\" fetch_extra_data=\"\""},
      {"throttled", Fake::failure(RemoteConfigFailureReason::Throttled, throttleEnd),
       "fetch_status=\"Failure_Throttled\" fetch_extra_data=\"3/10/2026 3:30:05 PM\""},
      {"error", Fake::failure(RemoteConfigFailureReason::Error),
       "fetch_status=\"Failure_Error\" fetch_extra_data=\"\""},
      {"other reason", Fake::failure(RemoteConfigFailureReason::Other), nullptr},
      {"no fetch yet", RemoteConfigInfo{}, nullptr},
      {"no information", std::nullopt, nullptr},
  };
  clock.setUtcOffsetSeconds(2 * 3600);  // the throttle's end shows in local time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRemoteConfigService::FetchScript script;
    script.info = c.info;
    remote.scriptFetches(script);
    // Opened anew for each case, so a status reported earlier cannot be counted again.
    log::Capture logs;
    RC::instance().FetchDataWithTimeOut();
    // From the second case on, the flag was left true by the case before, so this also shows that
    // a new fetch clears it.
    EXPECT_FALSE(RC::instance().RemoteConfigIsDone) << "the completion waits for the main thread";
    queue.drain();
    EXPECT_TRUE(RC::instance().RemoteConfigIsDone);
    // Counted by event name, so that a status without a report is caught under whatever text it
    // might appear.
    EXPECT_EQ(countOf(logs, "analytics: RC_fetch_status"), c.report ? 1 : 0);
    if (c.report) {
      EXPECT_EQ(countOf(logs, c.report), 1);
    }
  }
}

TEST_F(RemoteConfigTest, TheMenusWaitFlagFollowsTheLatestFetch) {
  // Held fetches stay open until completeHeldFetches(), which lets the second one start before the
  // first has ended.
  remote.holdFetches(true);
  RemoteConfigSettings& settings = RC::instance();
  settings.FetchDataWithTimeOut();
  settings.FetchDataWithTimeOut();
  queue.drain();
  EXPECT_FALSE(settings.RemoteConfigIsDone);
  EXPECT_GE(remote.setDefaultsCalls(), 2);
  // The second call does not join the first: each sends its own fetch.
  EXPECT_EQ(remote.fetchCalls(), 2);
  EXPECT_EQ(remote.completeHeldFetches(), 2u);
  // The service has finished both, but their completions still wait in the queue; the flag changes
  // on the main thread.
  EXPECT_FALSE(settings.RemoteConfigIsDone);
  // One completion for each fetch. Both run in this one call, so the flag between them is not
  // looked at.
  EXPECT_EQ(queue.drain(), 2u);
  EXPECT_TRUE(settings.RemoteConfigIsDone);

  EXPECT_EQ(RC::RemoteConfigFetchTimeoutInSeconds(true), 10.0f);
  EXPECT_EQ(RC::RemoteConfigFetchTimeoutInSeconds(false), 0.0f);
}

TEST_F(RemoteConfigTest, WithoutAServiceAFetchEndsAtOnceAndReadsGiveDefaults) {
  ScopedService<RemoteConfigService> none(nullptr);
  log::Capture logs;
  bool done = false;
  // The callback runs before this call returns, without the queue being drained. Code that passes
  // one must be ready for it to run at once when there is no service.
  RC::instance().InitializeRemoteConfig([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(RC::instance().RemoteConfigIsDone);
  EXPECT_EQ(RC::MaxLives(), 5);
  // No service means no status to tell, so the fetch ends without even a failure report.
  EXPECT_EQ(countOf(logs, "RC_fetch_status"), 0);
}

TEST_F(RemoteConfigTest, FetchedValuesAreActiveForTheNextRead) {
  remote.scriptFetches(activating(RemoteConfigValues::Texts{{"LvlToUnlockGOTD", "12"}}));
  // Scripting a fetch changes nothing yet; the default of 90 holds until one has run and its
  // completion has been drained.
  EXPECT_EQ(RC::LevelToUnlockGOTD(), 90);
  RC::instance().FetchDataWithTimeOut();
  queue.drain();
  EXPECT_EQ(RC::LevelToUnlockGOTD(), 12);
}

TEST_F(RemoteConfigTest, AChangedPredictionIsSavedAndReportedOnce) {
  remote.scriptFetches(activating(RemoteConfigValues::Texts{{"PredictChurn", "true"}}));
  log::Capture logs;
  RC::instance().FetchDataWithTimeOut();
  queue.drain();
  EXPECT_TRUE(PlayerData::PredictChurn());
  // The prediction is still true after this fetch. The count of one below shows that the report
  // follows a change in the saved value, not each fetch.
  RC::instance().FetchDataWithTimeOut();
  queue.drain();
  EXPECT_EQ(countOf(logs, "analytics: churn_predicted"), 1);
  // With no active text for the key, the read gives its default of false, so a prediction that
  // disappears is cancelled just like one sent as false.
  remote.scriptFetches(activating(RemoteConfigValues::Texts{}));
  RC::instance().FetchDataWithTimeOut();
  queue.drain();
  EXPECT_FALSE(PlayerData::PredictChurn());
  EXPECT_EQ(countOf(logs, "analytics: churn_prediction_canceled"), 1);
  // Unlike the prediction, the experiment's user property is set again after each of the three
  // fetches, although its value stays "None".
  EXPECT_EQ(countOf(logs, "user property Experiment1=\"None\""), 3);
}

TEST_F(RemoteConfigTest, ThePassphraseIsNeverLogged) {
  const std::string secret = RC::builtInLinkPassphrase();
  log::Capture logs;
  // Forces the path that reports an error, where the value could most easily slip into the text.
  // The read must still return the passphrase from its default.
  remote.failReads("encryptionKey_string", "broken");
  EXPECT_EQ(RC::EncryptionKey(), secret);
  RC::instance().FetchDataWithTimeOut();
  queue.drain();
  // A long read has no default to use here, since this key's default is a text, so its error goes
  // to the caller. Together with the failed read and the fetch, that makes three paths whose log
  // lines are searched below.
  EXPECT_THROW(RC::instance().getValueLong("encryptionKey_string"), RemoteConfigError);
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
}  // namespace zibbo
