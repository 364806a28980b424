// The game's use of the realtime database: the player's record at start and on going to the
// background, the goodie grants and their life in the node, and the daily game's scores.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/DeviceInfo.h"
#include "online/CloudWorld.h"
#include "online/cloud/CloudAuthenticationManager.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "profile/PlayerData.h"
#include "profile/UserProfile.h"
#include "services/FakeRemoteConfigService.h"
#include "store/PlayerPrefsEx.h"
#include "store/SqliteStore.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using DB = RealTimeDatabaseManager;

// The record's keys as the backend reads them, in order.
const std::vector<std::string> kRecordKeys = {
    "InstallDateID",
    "UserID",
    "CloudAuthUserId",
    "AcceptedPrivacyPolicy",
    "LastPrivacyPolicyAcceptedDate",
    "LastActiveDateID",
    "NumberOfSessions",
    "ActiveDaysCount",
    "LastRateUsFlowDate",
    "LastUserProfileUpdateDateID",
    "LastUserProfileUpdateDateInMillis",
    "LastGameOfTheDayDateID",
    "SocialID",
    "UserName",
    "PushToken",
    "CoinBalance",
    "BombBalance",
    "WildcardBalance",
    "JokerBalance",
    "BombBoosterBalance",
    "WildcardBoosterBalance",
    "JokerBoosterBalance",
    "DangerBarBalance",
    "PushRoofBalance",
    "RewardVideoCount",
    "LastRewardVideoSuccessDate",
    "AppVersion",
    "DeviceModel",
    "DeviceName",
    "DeviceType",
    "OperatingSystem",
    "Language",
    "UTCOffsetInMinutes",
    "PredictChurn",
    "PredictNotChurn",
    "PredictSpend",
    "PredictNotSpend",
    "PredictWillMakeIAP",
    "PredictNotWillMakeIAP",
    "PredictWatchRVToEnd",
    "PredictNotWatchRVToEnd",
    "StoryQuestMode",
    "StoryQuestLvl",
    "ArcadeTimeAttackUnlocked",
    "ArcadeClassicUnlocked",
    "GOTDUnlocked",
    "AimMode",
    "NumberOfLives",
    "UnlimitedLifeForTimeEnabled",
    "EndOfUnlimitedLifeDateTime",
    "StartWaitForLifeDateTime",
};

// ordered_json keeps the keys in the order of the text, so the result can be compared with
// kRecordKeys position by position. The plain json type would sort them and hide a changed order.
std::vector<std::string> keysOf(const nlohmann::ordered_json& json) {
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  return keys;
}

class CloudDatabaseTest : public test::CloudWorld {
 protected:
  // The player data has to be ready before any test touches the database manager, because the
  // record and the grant path are built from it.
  CloudDatabaseTest() { PlayerData::PrepareDataStore(true); }

  struct Grant {
    LinkParameters parameters;
    bool checkIfPromoExpired;
    bool checkUserID;
    bool showErrorMessage;
    // Filled in while the handler runs. Looking after the pump would not do, since the node is
    // gone by then whichever of the two came first.
    bool nodeGoneWhenRaised;
  };

  // A handler as a screen attaches it: it records each grant and whether its node was gone.
  Subscription takeGrants(std::vector<Grant>& into, const std::string& path = "goodiesToGrant/u1") {
    // The handler keeps a reference to the caller's vector but its own copy of the path. The
    // vector must outlive the subscription, so the tests declare it first.
    return DB::instance().subscribeOnRealTimeDatabaseGoodieHandleDeeplinkEvent(
        [this, &into, path](const LinkParameters& p, bool expired, bool user, bool error) {
          into.push_back({p, expired, user, error, db.value(path).is_null()});
        });
  }
};

// --- The player's record ----------------------------------------------------------------------------

TEST_F(CloudDatabaseTest, TheRecordHoldsTheProfileAndFollowsTheDevice) {
  // An offset that is not a whole number of hours: 5 h 45 min must reach the record as 345
  // minutes.
  clock.setUtcOffsetSeconds(5 * 3600 + 45 * 60);
  // Two dates chosen for their text form. Midnight must be written as 12:00:00 AM, and 23:05:09 as
  // 11:05:09 PM with two-digit minutes and seconds.
  PlayerData::setLastPrivacyPolicyAcceptedDate(DateTime::fromParts(1983, 5, 29, 0, 0, 0));
  PlayerData::setLastRateUsFlowDate(DateTime::fromParts(2025, 12, 31, 23, 5, 9));

  // The first write signs in first.
  DB::instance().WriteNewUser();
  // The write is asynchronous: the sign-in has to finish and store the id before there is a path
  // to write to. The pump runs both steps.
  pump();
  const std::string id = PlayerData::CloudAuthUserId();
  ASSERT_EQ(id, "fake-user-1");
  auto writes = setsAt("users/" + id);
  ASSERT_EQ(writes.size(), 1u);

  const auto record = nlohmann::ordered_json::parse(writes[0]);
  EXPECT_EQ(keysOf(record), kRecordKeys);
  EXPECT_EQ(record["CloudAuthUserId"], id);
  EXPECT_EQ(record["UserID"], PlayerData::userId);
  EXPECT_EQ(record["InstallDateID"], "20260310");
  EXPECT_EQ(record["AcceptedPrivacyPolicy"], "False");
  EXPECT_EQ(record["LastPrivacyPolicyAcceptedDate"], "5/29/1983 12:00:00 AM");
  EXPECT_EQ(record["LastRateUsFlowDate"], "12/31/2025 11:05:09 PM");
  // Never watched a video: the minimum date stays the minimum in a zone ahead of UTC.
  EXPECT_EQ(record["LastRewardVideoSuccessDate"], "1/1/0001 12:00:00 AM");
  EXPECT_EQ(record["UTCOffsetInMinutes"], 345);
  EXPECT_EQ(record["Language"], "English");
  EXPECT_EQ(record["DeviceType"], "Desktop");
  EXPECT_TRUE(record["NumberOfSessions"].is_number_integer());
  EXPECT_TRUE(record["PredictChurn"].is_boolean());
  // A tick is 100 nanoseconds, so 10,000 ticks make a millisecond. The difference is taken from
  // UTC time, which keeps the value independent of the zone set above.
  EXPECT_EQ(record["LastUserProfileUpdateDateInMillis"], (clock.utcNow() - UserProfile::UnixEpoch).ticks() / 10'000);

  // Later in the run, in another zone and language: the next write brings them.
  clock.advance(90);
  // A negative offset with a half hour: 3 h 30 min behind UTC is -210, so the sign has to cover
  // the minutes too.
  clock.setUtcOffsetSeconds(-(3 * 3600 + 30 * 60));
  // The lookup function takes the place of the process environment, so the result does not depend
  // on the machine. The name is a char pointer, and wrapping it in a string_view compares the text
  // and not the address.
  DeviceInfo portuguese = DeviceInfo::fromSystem(clock, [](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "LANG") return "pt_BR.UTF-8";
    return std::nullopt;
  });
  // The replacement lasts to the end of the test. It holds a pointer to portuguese, which is
  // declared earlier and therefore destroyed later.
  ScopedService<DeviceInfo> usePortuguese(&portuguese);
  DB::instance().WriteNewUser();
  pump();
  writes = setsAt("users/" + id);
  ASSERT_EQ(writes.size(), 2u);
  const auto later = nlohmann::ordered_json::parse(writes[1]);
  EXPECT_EQ(keysOf(later), kRecordKeys);
  EXPECT_EQ(later["UTCOffsetInMinutes"], -210);
  EXPECT_EQ(later["Language"], "Portuguese");
  EXPECT_GT(later["LastUserProfileUpdateDateInMillis"].get<std::int64_t>(),
            record["LastUserProfileUpdateDateInMillis"].get<std::int64_t>());

  // Both writes share one sign-in: the second finds the id that the first one saved.
  EXPECT_EQ(auth.signInCalls(), 1u);
}

// One remote switch covers the record, the scores and the score listeners. The score is complete,
// so an empty list of writes can only come from the switch. No sign-in happens either, since
// nothing needs the id.
TEST_F(CloudDatabaseTest, TheDatabaseSwitchStopsEveryWriteAndTheSignIn) {
  remote.setActiveValue("IsCloudDatabaseEnabled", "false");
  DB::instance().WriteNewUser();
  GameOfTheDayScores score{"20260310", "s1", "Ann", 10};
  DB::instance().SaveGOTDScore(&score);
  DB::instance().SubscribeToGotdScores("20260310");
  pump();
  EXPECT_TRUE(db.sets().empty());
  EXPECT_EQ(db.listenerCount(), 0u);
  EXPECT_EQ(auth.signInCalls(), 0u);
}

// --- Grants ---------------------------------------------------------------------------------------------

TEST_F(CloudDatabaseTest, AGrantPresentAtStartRunsOnceItsNodeIsGoneAndTheGoodsAreFlushed) {
  // The id must be known before the first use of the manager in a run, because it is part of the
  // path that is listened to.
  signedInAs("u1");
  // The node holds a JSON string, so the inner quotes belong to the value. Its text has the form
  // of a link's query, with pairs joined by & and split at =.
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=coins&amount=25")"));
  std::vector<Grant> grants;
  auto handler = takeGrants(grants);
  const int flushesBefore = memory.flushes;
  pump();
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].parameters, (LinkParameters{{"amount", "25"}, {"url_type", "coins"}}));
  // The node is removed before the handler runs. In the other order, an app that stopped in
  // between would find the grant again and hand out the goods twice.
  EXPECT_TRUE(grants[0].nodeGoneWhenRaised);
  EXPECT_FALSE(grants[0].showErrorMessage);
  EXPECT_TRUE(db.value("goodiesToGrant/u1").is_null());
  EXPECT_EQ(db.removes(), std::vector<std::string>{"goodiesToGrant/u1"});
  // The goods must be on disk by the end of the pump, so at least one more flush than before is
  // required. The exact number is left open.
  EXPECT_GT(memory.flushes, flushesBefore);

  // A restart finds the node empty.
  handler.unsubscribe();
  // The reset stands for a new process: the state in memory goes while the saved values and the
  // database stay, so the data has to be prepared again.
  ResetHooks::resetAll();
  PlayerData::PrepareDataStore(true);
  auto again = takeGrants(grants);
  pump();
  EXPECT_EQ(grants.size(), 1u);
  EXPECT_EQ(db.removes().size(), 1u);
}

TEST_F(CloudDatabaseTest, AGrantWrittenWhileNothingListensWaitsForAHandler) {
  signedInAs("u1");
  // The listener can be attached without any handler. A grant seen in this state stays in its
  // node, because removing it would leave nobody to receive it.
  DB::instance().Init();
  pump();
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=goodies&productid=bomb&productcount=2")"));
  pump();
  EXPECT_FALSE(db.value("goodiesToGrant/u1").is_null());
  EXPECT_TRUE(db.removes().empty());

  std::vector<Grant> grants;
  auto handler = takeGrants(grants);
  // Subscribing must not call back at once, since the caller may still be setting itself up. The
  // grant arrives with the next pump.
  EXPECT_TRUE(grants.empty()) << "raised inside the subscription";
  pump();
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].parameters.at("productid"), "bomb");
  EXPECT_TRUE(grants[0].nodeGoneWhenRaised);
  EXPECT_TRUE(db.value("goodiesToGrant/u1").is_null());

  // A second screen attaching later gets nothing more.
  std::vector<Grant> later;
  // The grant was consumed by the first handler, so a later one sees nothing, and the first is not
  // called again.
  auto second = takeGrants(later);
  pump();
  EXPECT_TRUE(later.empty());
  EXPECT_EQ(grants.size(), 1u);
}

TEST_F(CloudDatabaseTest, AGrantWhoseHandlerLeavesDuringTheRemovalWaitsForTheNext) {
  signedInAs("u1");
  std::vector<Grant> grants;
  auto handler = takeGrants(grants);
  pump();
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=coins&amount=5")"));
  // Only the queue is drained here, not the full pump, which stops the flow between the start and
  // the end of the removal. That gap is the subject of the test.
  queue.drain();  // the report: the removal starts
  handler.unsubscribe();
  pump();  // the removal ends with nobody to take it
  EXPECT_TRUE(db.value("goodiesToGrant/u1").is_null());
  EXPECT_TRUE(grants.empty());
  // The node is already empty, so the grant can only come from what the manager kept when the
  // removal ended.
  auto next = takeGrants(grants);
  pump();
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].parameters.at("amount"), "5");
}

// A grant taken from its node lives in the saved values until its handler has run: an app
// killed before that raises it after the next start, once, and a later start raises nothing.
TEST_F(CloudDatabaseTest, AGrantRemovedBeforeAKillIsRaisedOnceAfterTheRestart) {
  test::TempDir dir;
  // The store must be a real file here, since the test closes it and opens it again. It is in
  // place before the preparation, so that all saved values land in it.
  useFile(dir / "prefs.sqlite");
  PlayerData::PrepareDataStore(true);
  signedInAs("u1");
  // The id is written out now. Otherwise the simulated kill could lose it for a reason that has
  // nothing to do with the grant.
  store().flush();
  std::vector<Grant> grants;
  auto handler = takeGrants(grants);
  pump();
  // The note tests the saved form. %7C and %26 decode to | and &, characters that a simple joined
  // text could mistake for separators, and %FF gives a byte that is not valid UTF-8 and so cannot
  // go into JSON text as it is.
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=coins&amount=5&note=a%7Cb%26%FF")"));
  queue.drain();  // the report: the removal starts
  handler.unsubscribe();
  pump();  // the removal ends with nobody to take it
  ASSERT_TRUE(db.value("goodiesToGrant/u1").is_null());
  ASSERT_TRUE(grants.empty());

  // Killed: what was not flushed is gone with the process.
  ASSERT_TRUE(file->waitForWrites());
  // The order matters: the state in memory goes first, then the old store is closed, and only then
  // is the file opened again. The new store has to be provided as the service before the data is
  // prepared, since the old pointer is no longer valid.
  ResetHooks::resetAll();
  file.reset();
  file = SqliteStore::open(filePath);
  Services::provide<KeyValueStore>(file.get());
  PlayerData::PrepareDataStore(true);
  bool keptWhileRaised = false;
  auto next = DB::instance().subscribeOnRealTimeDatabaseGoodieHandleDeeplinkEvent(
      [&](const LinkParameters& p, bool, bool, bool) {
        grants.push_back({p, false, false, false, true});
        // The saved copy must still exist while the handler runs, so that a kill in the middle of
        // it does not lose the grant. It is cleared only afterwards.
        keptWhileRaised = !PlayerPrefsEx::GetString(DB::KEY_REMOVED_GRANTS).empty();
      });
  pump();
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].parameters, (LinkParameters{{"amount", "5"}, {"note", "a|b&\xFF"}, {"url_type", "coins"}}));
  EXPECT_TRUE(keptWhileRaised);
  EXPECT_TRUE(PlayerPrefsEx::GetString(DB::KEY_REMOVED_GRANTS).empty());

  next.unsubscribe();
  restart();
  PlayerData::PrepareDataStore(true);
  auto later = takeGrants(grants);
  pump();
  EXPECT_EQ(grants.size(), 1u);
}

TEST_F(CloudDatabaseTest, ASavedListOfRemovedGrantsThatCannotBeReadIsIgnoredWithALogLine) {
  // Three kinds of damage: text that does not parse, an object where a list is expected, and a
  // list whose entries have the wrong types. Each must be logged and dropped without raising a
  // grant.
  for (const char* text : {"not json", R"({"a": "1"})", R"([{"amount": 5}, "x"])"}) {
    SCOPED_TRACE(text);
    ResetHooks::resetAll();
    PlayerData::PrepareDataStore(true);
    PlayerPrefsEx::SetString(DB::KEY_REMOVED_GRANTS, text);
    log::Capture logs;
    std::vector<Grant> grants;
    auto handler = takeGrants(grants);
    pump();
    EXPECT_TRUE(grants.empty());
    EXPECT_TRUE(logs.contains("removed grant"));
  }
}

TEST_F(CloudDatabaseTest, AGrantWhoseRemovalFailsIsNotRaised) {
  signedInAs("u1");
  std::vector<Grant> grants;
  auto handler = takeGrants(grants);
  pump();
  // The first report has already been pumped, so the queued error meets the removal that the next
  // grant starts.
  db.pushError({DatabaseErrorCode::Disconnected, "offline"});
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=coins&amount=5")"));
  log::Capture logs;
  pump();
  EXPECT_TRUE(grants.empty());
  // A failed removal leaves the node as it was, and raising the grant anyway would hand it out
  // again on the next report.
  EXPECT_FALSE(db.value("goodiesToGrant/u1").is_null());
  EXPECT_TRUE(logs.contains("could not be removed"));
  // Its next report raises it.
  ASSERT_TRUE(db.seed("goodiesToGrant/u1", R"("url_type=coins&amount=6")"));
  pump();
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].parameters.at("amount"), "6");
}

struct GrantCase {
  const char* name;
  const char* json;
  LinkParameters parameters;
  bool checkIfPromoExpired;
  bool checkUserID;
};

// The parameters decide the checks: a userID asks for the check of the user, an expirationDate for
// the check of the date, and a promocode alone for neither. A node that holds no text still raises
// a grant, with no parameters, and is still removed.
TEST_F(CloudDatabaseTest, TheGrantsSwitchesFollowItsParameters) {
  const GrantCase cases[] = {
      {"user and code, no date",
       R"("userID=u1&promocode=X&url_type=bonuspack")",
       {{"promocode", "X"}, {"url_type", "bonuspack"}, {"userID", "u1"}},
       false,
       true},
      {"code and date",
       R"("promocode=X&expirationDate=20260401")",
       {{"expirationDate", "20260401"}, {"promocode", "X"}},
       true,
       false},
      {"a map instead of text", R"({"url_type":"coins"})", {}, false, false},
      {"a number", "42", {}, false, false},
  };
  signedInAs("u1");
  std::vector<Grant> grants;
  auto handler = takeGrants(grants);
  pump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row must add exactly one grant, so those of the row before are dropped.
    grants.clear();
    ASSERT_TRUE(db.seed("goodiesToGrant/u1", c.json));
    pump();
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].parameters, c.parameters);
    EXPECT_EQ(grants[0].checkIfPromoExpired, c.checkIfPromoExpired);
    EXPECT_EQ(grants[0].checkUserID, c.checkUserID);
    EXPECT_FALSE(grants[0].showErrorMessage);
    EXPECT_TRUE(db.value("goodiesToGrant/u1").is_null());
  }
}

TEST_F(CloudDatabaseTest, NoGrantListenerWithoutAnIdOrWithGrantsSwitchedOff) {
  // The id arrives with this run's sign-in: the listener waits for the next run.
  DB::instance().WriteNewUser();
  pump();
  EXPECT_FALSE(PlayerData::CloudAuthUserId().empty());
  EXPECT_EQ(db.listenerCount(), 0u);
  EXPECT_FALSE(DB::instance().grantPath());

  ResetHooks::resetAll();
  // The id was saved by the first half of the test, so the switch is the only reason left for the
  // missing listener.
  remote.setActiveValue("IsGrantGoodiesFromRTDBEnabled", "false");
  PlayerData::PrepareDataStore(true);
  DB::instance().Init();
  pump();
  EXPECT_EQ(db.listenerCount(), 0u);
}

// --- Daily-game scores ------------------------------------------------------------------------------------

class GotdScoresTest : public CloudDatabaseTest {
 protected:
  // One call of the handler: the date and a copy of the whole score map. The handler receives
  // references, so the copy keeps the values for checks after the pump.
  struct Change {
    std::string date;
    DB::GotdScores scores;
  };
  Subscription watch(std::vector<Change>& into) {
    return DB::instance().subscribeGotdScoresChanged([&into](const std::string& date, const DB::GotdScores& scores) {
      into.push_back({date, scores});
    });
  }
};

TEST_F(GotdScoresTest, OneListenerPerDate) {
  std::vector<Change> changes;
  auto handler = watch(changes);
  EXPECT_TRUE(DB::instance().GotdScoresChangedSubscribed());
  DB::instance().SubscribeToGotdScores("20260310");
  DB::instance().SubscribeToGotdScores("20260310");
  DB::instance().SubscribeToGotdScores("20260309");
  pump();
  EXPECT_EQ(db.listenerCount("GOTDScores/20260310"), 1u);
  EXPECT_EQ(db.listenerCount("GOTDScores/20260309"), 1u);
  // The repeated date adds neither a listener nor an entry, so three calls leave two. Each
  // listener reports its still empty node once, which makes two changes.
  EXPECT_EQ(DB::instance().dateStringToGotdDatabaseReference().size(), 2u);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(GotdScoresTest, AnEmptyNodeGivesAnEmptyMapAndALaterDuplicateWins) {
  std::vector<Change> changes;
  auto handler = watch(changes);
  DB::instance().SubscribeToGotdScores("20260310");
  pump();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].date, "20260310");
  EXPECT_TRUE(changes[0].scores.empty());

  // The map is keyed by SocialID and filled in the order of the nodes. Entry c therefore replaces
  // a under s1, giving 120 and the newer name, and d is left out because it has no SocialID.
  ASSERT_TRUE(db.seed("GOTDScores/20260310", R"({
      "a": {"Date": "20260310", "SocialID": "s1", "Name": "Ann", "Score": 100},
      "b": {"Date": "20260310", "SocialID": "s2", "Name": "Bob", "Score": 50},
      "c": {"Date": "20260310", "SocialID": "s1", "Name": "Ann again", "Score": 120},
      "d": {"Date": "20260310", "Name": "nobody", "Score": 7}})"));
  pump();
  ASSERT_EQ(changes.size(), 2u);
  const auto& scores = changes[1].scores;
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores.at("s1"), (GameOfTheDayScores{"20260310", "s1", "Ann again", 120}));
  EXPECT_EQ(scores.at("s2").Score, 50);
}

TEST_F(GotdScoresTest, BadReportsRaiseNothing) {
  std::vector<Change> changes;
  auto handler = watch(changes);
  DB::instance().SubscribeToGotdScores("20260310");
  pump();
  // The first report of the empty node is expected and is dropped here, so that any change found
  // at the end comes from a bad report.
  changes.clear();
  log::Capture logs;
  db.reportToListeners("GOTDScores/20260310", {DatabaseError{DatabaseErrorCode::PermissionDenied, "denied"}, {}});
  DB::instance().handleValueChangedOnGotdScoreByDate(nullptr);
  ASSERT_TRUE(db.seed("GOTDScores/20260310", R"({"a": {"SocialID": "s1", "Score": "lots"}})"));
  // One unreadable entry discards the whole report: "a" is valid here, but "b" is text, and no
  // partial map may reach the handler.
  ASSERT_TRUE(db.seed("GOTDScores/20260310", R"({"a": {"SocialID": "s1", "Score": 1}, "b": "text"})"));
  pump();
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(logs.contains("handleValueChangedOnGotdScoreByDate: denied"));
  EXPECT_TRUE(logs.contains("handleValueChangedOnGotdScoreByDate:args is null"));
}

TEST_F(GotdScoresTest, AScoreIsStoredUnderItsDateAndSocialIdOnly) {
  const GameOfTheDayScores score{"20260310", "s1", "Ann", 1200};
  DB::instance().SaveGOTDScore(&score);
  // No pump is needed: with the id already in the score and the date in the path, the write is
  // issued during the call itself.
  const auto written = setsAt("GOTDScores/20260310/s1");
  ASSERT_EQ(written.size(), 1u);
  // The text is compared as a whole, which also fixes the order of the fields and the score as a
  // number without quotes.
  EXPECT_EQ(written[0], R"({"Date":"20260310","SocialID":"s1","Name":"Ann","Score":1200})");

  // The date and the social id form the path, so a score that lacks either has nowhere to go. An
  // empty id counts the same as an absent one, and a null score is ignored; the number of writes
  // stays at 1.
  const GameOfTheDayScores noSocialId{"20260310", "", "Ann", 5};
  const GameOfTheDayScores absentSocialId{"20260310", std::nullopt, "Ann", 5};
  const GameOfTheDayScores noDate{std::nullopt, "s1", "Ann", 5};
  DB::instance().SaveGOTDScore(&noSocialId);
  DB::instance().SaveGOTDScore(&absentSocialId);
  DB::instance().SaveGOTDScore(&noDate);
  DB::instance().SaveGOTDScore(nullptr);
  EXPECT_EQ(db.sets().size(), 1u);
}

}  // namespace
}  // namespace zibbo
