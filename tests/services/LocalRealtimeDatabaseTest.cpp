// The SQLite-backed realtime database: writes, reads, listeners, access rules, bad input,
// persistence and two instances sharing one file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Settings.h"
#include "services/FakeCloudAuth.h"
#include "services/LocalRealtimeDatabase.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Serves as both user id and path part. As a snapshot is named after the last part of its path, it
// also turns up as the key in expected texts.
constexpr const char* kMe = "Me4aBcDeFgHiJkLmNoPqRsTuVwXy";

// "error:<code>" or "<key>=<raw JSON>", so a list of reports reads as one line.
std::string describe(const DatabaseValueEvent& e) {
  // The error is looked at first, so a snapshot is described only for an event without one. A
  // location with no value has empty raw JSON and reads as "key=".
  if (e.error) return "error:" + std::string(databaseErrorCodeName(e.error->code));
  if (!e.snapshot) return "none";
  return e.snapshot->key() + "=" + e.snapshot->rawJson();
}

// For writes and removals an empty optional means success.
std::string describe(const std::optional<DatabaseError>& e) {
  return e ? "error:" + std::string(databaseErrorCodeName(e->code)) : "ok";
}

// An operation takes two steps: the database does the work in the background and queues the
// answer, and the answer reaches its callback when the test drains the queue. The helpers below
// hide this by starting one operation, settling, and returning the outcome as text, so most tests
// read as a list of calls and expected strings.
class LocalRealtimeDatabaseTest : public ::testing::Test {
 protected:
  // Every call opens the same file, so a test can hold two instances over one set of data. The
  // rule tests use this: an instance without rules prepares and inspects what the one with rules
  // may not touch.
  std::unique_ptr<LocalRealtimeDatabase> open(bool rules, std::chrono::milliseconds poll = 0ms) {
    LocalRealtimeDatabase::Options options;
    options.enforceRules = rules;
    options.pollInterval = poll;
    return std::make_unique<LocalRealtimeDatabase>(dir / "cloud.sqlite", queue, options);
  }
  // The order matters. Waiting first lets the background work finish and queue its answers, and
  // the drain then delivers them; the other way round, the drain could find nothing yet. Work that
  // a callback starts during the drain needs another settle.
  void settle(LocalRealtimeDatabase& db) {
    db.waitForIdle();
    queue.drain();
  }
  std::string set(LocalRealtimeDatabase& db, const std::string& path, const std::string& value) {
    // Stays empty if the callback never runs, which makes "no answer" distinct from success and
    // from an error. The callback writes to this local, so it has to run before the helper
    // returns, which settle sees to.
    std::optional<std::string> got;
    db.setRawJson(path, value, [&](const std::optional<DatabaseError>& e) { got = describe(e); });
    settle(db);
    return got.value_or("no answer");
  }
  std::string remove(LocalRealtimeDatabase& db, const std::string& path) {
    std::optional<std::string> got;
    db.remove(path, [&](const std::optional<DatabaseError>& e) { got = describe(e); });
    settle(db);
    return got.value_or("no answer");
  }
  std::string get(LocalRealtimeDatabase& db, const std::string& path) {
    std::optional<std::string> got;
    db.getValueOnce(path, [&](const DatabaseValueEvent& e) { got = describe(e); });
    settle(db);
    return got.value_or("no answer");
  }

  // Folder and queue belong to the fixture and the databases are locals of the tests, so each
  // database closes while both still exist.
  test::TempDir dir;
  MainThreadQueue queue;
};

TEST_F(LocalRealtimeDatabaseTest, SetReadAndRemove) {
  auto db = open(false);
  // Neither "a" nor "a/b" exists yet; writing deep in the tree needs no parent made first.
  EXPECT_EQ(set(*db, "a/b", R"({"x":1,"y":[1,2],"z":{"deep":"text"}})"), "ok");
  EXPECT_EQ(get(*db, "a"), R"(a={"b":{"x":1,"y":[1,2],"z":{"deep":"text"}}})");
  EXPECT_EQ(get(*db, "a/b/x"), "x=1");
  // Empty path parts are ignored, so this reads the same place as "a/b/z".
  EXPECT_EQ(get(*db, "/a//b/z/"), R"(z={"deep":"text"})");
  // Reading a place with no value is not an error; the snapshot is just empty.
  EXPECT_EQ(get(*db, "a/b/missing"), "missing=");

  // A set replaces the whole value at its location.
  EXPECT_EQ(set(*db, "a/b", R"({"w":true})"), "ok");
  EXPECT_EQ(get(*db, "a"), R"(a={"b":{"w":true}})");
  // A leaf above a new value gives way to it, and a new leaf replaces what was below.
  EXPECT_EQ(set(*db, "a", "5"), "ok");
  EXPECT_EQ(get(*db, "a/b"), "b=");
  EXPECT_EQ(set(*db, "a/c/d", R"("x")"), "ok");
  EXPECT_EQ(get(*db, "a"), R"(a={"c":{"d":"x"}})");
  EXPECT_EQ(set(*db, "e", "2.5"), "ok");
  // The empty path is the root, whose key is empty too, hence the text starting with "=".
  EXPECT_EQ(get(*db, ""), R"(={"a":{"c":{"d":"x"}},"e":2.5})");

  EXPECT_EQ(remove(*db, "a/c"), "ok");
  // "c" was the only child of "a", so removing it makes "a" disappear as well: a parent exists
  // only through what is below it.
  EXPECT_EQ(get(*db, "a"), "a=");
  // Setting null works as a removal. "e" was the last value left, so the root is empty afterwards.
  EXPECT_EQ(set(*db, "e", "null"), "ok");
  EXPECT_EQ(get(*db, ""), "=");
  // Removing what was never there succeeds.
  EXPECT_EQ(remove(*db, "never/was"), "ok");
}

TEST_F(LocalRealtimeDatabaseTest, NothingArrivesBeforeTheQueueRuns) {
  auto db = open(false);
  int answers = 0;
  db->setRawJson("a", "1", [&](const std::optional<DatabaseError>&) { ++answers; });
  db->getValueOnce("a", [&](const DatabaseValueEvent&) { ++answers; });
  auto sub = db->addValueListener("a", [&](const DatabaseValueEvent&) { ++answers; });
  // All the work is finished after this wait, so the zero below shows that callbacks are held for
  // the queue and never run on the worker.
  db->waitForIdle();
  EXPECT_EQ(answers, 0);
  // One task for the write, one for the read and one for the listener's first report. The write
  // was asked for before the listener was added, so it brings no extra report.
  EXPECT_EQ(queue.drain(), 3u);
  EXPECT_EQ(answers, 3);
}

TEST_F(LocalRealtimeDatabaseTest, ListenerFiresOnAttachAndOnEachChangeThatTouchesIt) {
  auto db = open(false);
  std::vector<std::string> seen;
  auto sub =
      db->addValueListener("GOTDScores/20240105", [&](const DatabaseValueEvent& e) { seen.push_back(describe(e)); });
  settle(*db);
  // The first report comes even though nothing is stored there, so a listener always learns the
  // starting state.
  EXPECT_EQ(seen, std::vector<std::string>{"20240105="});

  set(*db, "GOTDScores/20240105/s1", R"({"SocialID":"s1","Score":5})");
  set(*db, "GOTDScores/20240106/s1", R"({"SocialID":"s1","Score":7})");  // another date
  set(*db, "GOTDScores/20240105/s1/Score", "5");                         // same value
  set(*db, "GOTDScores/20240105/s1/Score", "6");                         // below
  set(*db, "GOTDScores", R"({"20240105":{"s2":{"SocialID":"s2"}}})");    // above
  remove(*db, "GOTDScores/20240105/s2");
  // Five reports: one on attaching and four for the six changes. The write to the other date and
  // the one storing the same 5 again give none. Keys come out in alphabetical order, so Score
  // stands before SocialID whatever order was written.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "20240105=",
                      R"(20240105={"s1":{"Score":5,"SocialID":"s1"}})",
                      R"(20240105={"s1":{"Score":6,"SocialID":"s1"}})",
                      R"(20240105={"s2":{"SocialID":"s2"}})",
                      "20240105=",
                  }));

  sub.unsubscribe();
  set(*db, "GOTDScores/20240105/s3", R"({"SocialID":"s3"})");
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(LocalRealtimeDatabaseTest, AReportAlreadyQueuedIsDroppedAfterUnsubscribing) {
  auto db = open(false);
  int reports = 0;
  auto sub = db->addValueListener("a", [&](const DatabaseValueEvent&) { ++reports; });
  db->waitForIdle();
  // The first report is already in the queue here, so the subscription has to be checked again
  // when the report is delivered, not only when it is queued.
  sub.unsubscribe();
  queue.drain();
  EXPECT_EQ(reports, 0);
}

TEST_F(LocalRealtimeDatabaseTest, RefusesBadKeysAndBadJsonAndKeepsWhatWasThere) {
  auto db = open(false);
  set(*db, "users/x", R"({"kept":1})");
  // Four rows have a forbidden character in the path, three have one in a key inside the value, at
  // the top or nested, and three are not valid JSON, the empty text among them.
  const struct {
    const char* path;
    const char* value;
    const char* result;
  } cases[] = {
      {"users/a.b", "1", "error:InvalidKey"},
      {"users/a#b", "1", "error:InvalidKey"},
      {"users/$b", "1", "error:InvalidKey"},
      {"users/[b]", "1", "error:InvalidKey"},
      {"users/x", R"({"ok":1,"bad/key":2})", "error:InvalidKey"},
      {"users/x", R"({"a":{"b.c":2}})", "error:InvalidKey"},
      {"users/x", R"({"a":{"b]":2}})", "error:InvalidKey"},
      {"users/x", "{not json", "error:InvalidJson"},
      {"users/x", "", "error:InvalidJson"},
      {"users/x", R"({"a":1} trailing)", "error:InvalidJson"},
  };
  for (const auto& c : cases) {
    // A new capture for each row, so a line logged for an earlier row cannot satisfy this one.
    log::Capture capture;
    EXPECT_EQ(set(*db, c.path, c.value), c.result) << c.path << " " << c.value;
    EXPECT_TRUE(capture.contains("cloud database")) << c.path << " " << c.value;
  }
  // One read after all ten refusals: none of them wrote anything, not even the valid "ok" beside a
  // bad key.
  EXPECT_EQ(get(*db, "users"), R"(users={"x":{"kept":1}})");
  EXPECT_EQ(get(*db, "users/a.b"), "error:InvalidKey");
  EXPECT_EQ(remove(*db, "users/a$b"), "error:InvalidKey");
  std::vector<std::string> seen;
  // A listener on a bad path gets its refusal as an event through the queue, like any other
  // report.
  auto sub = db->addValueListener("a[0]", [&](const DatabaseValueEvent& e) { seen.push_back(describe(e)); });
  settle(*db);
  EXPECT_EQ(seen, std::vector<std::string>{"error:InvalidKey"});

  // Deeper than the database holds.
  std::string deep = "1";
  // Each pass wraps the text in one more object, so the 1 ends up 40 levels below "users/x". The
  // check asks only for a failure, not for a particular error.
  for (int i = 0; i < 40; ++i) deep = R"({"k":)" + deep + "}";
  EXPECT_NE(set(*db, "users/x", deep), "ok");
  EXPECT_EQ(get(*db, "users/x"), R"(x={"kept":1})");
}

TEST_F(LocalRealtimeDatabaseTest, AccessRulesForTheSignedInUser) {
  // Opened without rules to store what the user under test may not write: a grant for each of two
  // users and another player's score.
  auto backend = open(false);
  set(*backend, std::string("goodiesToGrant/") + kMe, R"("url_type=coins&amount=50")");
  set(*backend, "goodiesToGrant/other", R"("url_type=coins&amount=5")");
  set(*backend, "GOTDScores/20240105/s9", R"({"SocialID":"s9","Score":1})");

  auto db = open(true);
  const std::string me = kMe;
  // Signed out: nothing at all.
  EXPECT_EQ(set(*db, "users/" + me, R"({"coins":1})"), "error:PermissionDenied");
  // Any signed-in user may read this list, as a row below shows, so the refusal here comes from
  // being signed out.
  EXPECT_EQ(get(*db, "GOTDScores/20240105"), "error:PermissionDenied");

  db->setSignedInUserId(me);
  // The rows run in order and build on each other: the score of 11 read back was set a few rows
  // earlier, and the user's own grant must be read before it is removed. Users write their own
  // record but cannot read it. A score entry must carry its own key as SocialID, so "s1/Score"
  // passes where "s3/Score", with no stored entry, does not. A grant can be read and removed by
  // its user but not set.
  const struct {
    const char* op;
    std::string path;
    const char* value;
    std::string result;
  } cases[] = {
      {"set", "users/" + me, R"({"coins":100,"name":"Ann"})", "ok"},
      {"set", "users/" + me + "/coins", "120", "ok"},
      {"set", "users/other", R"({"coins":1})", "error:PermissionDenied"},
      {"get", "users/" + me, "", "error:PermissionDenied"},
      {"set", "GOTDScores/20240105/s1", R"({"Date":"20240105","SocialID":"s1","Score":10})", "ok"},
      {"set", "GOTDScores/20240105/s1/Score", "11", "ok"},
      {"set", "GOTDScores/20240105/s1/SocialID", R"("s2")", "error:PermissionDenied"},
      {"set", "GOTDScores/20240105/s2", R"({"SocialID":"s1","Score":99})", "error:PermissionDenied"},
      {"set", "GOTDScores/20240105/s3/Score", "5", "error:PermissionDenied"},
      {"set", "GOTDScores/20240105", R"({"s4":{"SocialID":"s4"}})", "error:PermissionDenied"},
      {"remove", "GOTDScores/20240105/s1", "", "error:PermissionDenied"},
      {"get", "GOTDScores/20240105", "",
       R"(20240105={"s1":{"Date":"20240105","Score":11,"SocialID":"s1"},"s9":{"Score":1,"SocialID":"s9"}})"},
      {"get", "GOTDScores", "", "error:PermissionDenied"},
      {"get", "goodiesToGrant/" + me, "", kMe + std::string(R"(="url_type=coins&amount=50")")},
      {"get", "goodiesToGrant/other", "", "error:PermissionDenied"},
      {"set", "goodiesToGrant/" + me, R"("url_type=coins&amount=5000")", "error:PermissionDenied"},
      {"remove", "goodiesToGrant/other", "", "error:PermissionDenied"},
      {"remove", "goodiesToGrant/" + me, "", "ok"},
      {"get", "", "", "error:PermissionDenied"},
      {"set", "", R"({"users":{}})", "error:PermissionDenied"},
  };
  for (const auto& c : cases) {
    const std::string op = c.op;
    // The value is used by "set" alone, which is why the other rows leave it empty.
    const std::string got = op == "set"   ? set(*db, c.path, c.value)
                            : op == "get" ? get(*db, c.path)
                                          : remove(*db, c.path);
    EXPECT_EQ(got, c.result) << op << " " << c.path;
  }
  // What was refused left the data as it was.
  EXPECT_EQ(get(*backend, "users"), std::string(R"(users={")") + kMe + R"(":{"coins":120,"name":"Ann"}})");
  EXPECT_EQ(get(*backend, "goodiesToGrant"), R"(goodiesToGrant={"other":"url_type=coins&amount=5"})");
}

TEST_F(LocalRealtimeDatabaseTest, ARefusedListenerReportsTheErrorAndNothingAfter) {
  auto db = open(true);
  db->setSignedInUserId(kMe);
  std::vector<std::string> seen;
  auto sub = db->addValueListener(std::string("users/") + kMe,
                                  [&](const DatabaseValueEvent& e) { seen.push_back(describe(e)); });
  // The refusal reaches the listener's own callback here, as an event.
  settle(*db);
  set(*db, std::string("users/") + kMe, R"({"coins":1})");
  // The write above is allowed and does change the place listened to, so the silence after it
  // shows that the refused listener is finished, not that nothing happened.
  EXPECT_EQ(seen, std::vector<std::string>{"error:PermissionDenied"});
}

TEST_F(LocalRealtimeDatabaseTest, GrantListenerSeesTheRecordAndItsRemoval) {
  auto backend = open(false);
  set(*backend, std::string("goodiesToGrant/") + kMe, R"("url_type=coins&amount=50")");
  auto db = open(true);
  db->setSignedInUserId(kMe);
  std::vector<std::string> seen;
  // The callback calls the database from inside a report, which has to work without blocking.
  auto sub = db->addValueListener(std::string("goodiesToGrant/") + kMe, [&](const DatabaseValueEvent& e) {
    seen.push_back(describe(e));
    // The removal is itself reported, with a snapshot that has no value. Without the exists check
    // the callback would ask for another removal then.
    if (e.snapshot && e.snapshot->exists()) db->remove(std::string("goodiesToGrant/") + kMe);
  });
  // Delivers the record, whose callback asks for the removal; the second settle lets that finish
  // and delivers the empty report.
  settle(*db);
  settle(*db);
  EXPECT_EQ(seen,
            (std::vector<std::string>{std::string(kMe) + R"(="url_type=coins&amount=50")", std::string(kMe) + "="}));
}

TEST_F(LocalRealtimeDatabaseTest, FollowsTheSignedInUserOfTheAuth) {
  auto db = open(true);
  FakeCloudAuth auth(queue);
  db->followSignedInUser(auth);
  // Following an auth where nobody is signed in gives an empty id.
  EXPECT_EQ(db->signedInUserId(), "");
  auth.signInAnonymously({});
  // The sign-in is completed through the queue, so the id is known only after this drain.
  queue.drain();
  EXPECT_EQ(db->signedInUserId(), "fake-user-1");
  EXPECT_EQ(set(*db, "users/fake-user-1", R"({"a":1})"), "ok");
  auth.signOut();
  queue.drain();
  // The same path was writable a moment ago, so the database has followed the sign-out too.
  EXPECT_EQ(set(*db, "users/fake-user-1", R"({"a":2})"), "error:PermissionDenied");
}

TEST_F(LocalRealtimeDatabaseTest, KeepsItsDataAcrossAReopen) {
  {
    auto db = open(false);
    // No wait follows these two writes, so the reads after reopening find them only if the
    // destructor finishes pending work.
    db->setRawJson("users/u1", R"({"coins":7,"themes":["a","b"]})");
    db->setRawJson("GOTDScores/20240105/s1", R"({"SocialID":"s1"})");
    // Going away finishes what was asked for.
  }
  auto db = open(false);
  EXPECT_EQ(get(*db, "users/u1"), R"(u1={"coins":7,"themes":["a","b"]})");
  EXPECT_EQ(get(*db, "GOTDScores/20240105/s1/SocialID"), R"(SocialID="s1")");
}

TEST_F(LocalRealtimeDatabaseTest, TwoInstancesShareOneFile) {
  // Both instances look for foreign changes every 10 ms, and both report through the same queue.
  auto a = open(false, 10ms);
  auto b = open(false, 10ms);
  std::vector<std::string> seen;
  auto sub =
      b->addValueListener("GOTDScores/20240105", [&](const DatabaseValueEvent& e) { seen.push_back(describe(e)); });
  // The first report must be in before the other instance writes; otherwise it could already
  // contain the new score.
  settle(*b);
  ASSERT_EQ(seen, std::vector<std::string>{"20240105="});

  EXPECT_EQ(set(*a, "GOTDScores/20240105/s1", R"({"SocialID":"s1","Score":3})"), "ok");
  // Every operation reads the file afresh.
  EXPECT_EQ(get(*b, "GOTDScores/20240105/s1/Score"), "Score=3");
  EXPECT_EQ(set(*b, "GOTDScores/20240105/s2", R"({"SocialID":"s2","Score":4})"), "ok");
  EXPECT_EQ(get(*a, "GOTDScores/20240105/s2/Score"), "Score=4");

  // The other instance's write reaches the listener at its next poll.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    queue.drain();
  }
  // How many reports arrive depends on whether a poll falls between the two writes, so only a
  // minimum is asked for. The last one has to hold both scores.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.back(), R"(20240105={"s1":{"Score":3,"SocialID":"s1"},"s2":{"Score":4,"SocialID":"s2"}})");
}

TEST_F(LocalRealtimeDatabaseTest, WritesFromManyThreadsAllLand) {
  auto db = open(false);
  std::vector<std::thread> threads;
  // Four threads write 25 values each to paths of their own, "t0/i0" to "t3/i24", so no write
  // replaces another and all 100 must be there at the end.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&db, t] {
      for (int i = 0; i < 25; ++i)
        db->setRawJson("t" + std::to_string(t) + "/i" + std::to_string(i), std::to_string(i));
    });
  // Joined before settling, so every write has been asked for by the time the wait for idle
  // begins.
  for (auto& th : threads) th.join();
  settle(*db);
  std::optional<DatabaseValueEvent> root;
  // Calls the database directly, not through the helper, as counting children needs the snapshot
  // and not its text.
  db->getValueOnce("", [&](const DatabaseValueEvent& e) { root = e; });
  settle(*db);
  ASSERT_TRUE(root && root->snapshot);
  EXPECT_EQ(root->snapshot->childrenCount(), 4u);
  for (const auto& thread : root->snapshot->children()) EXPECT_EQ(thread.childrenCount(), 25u);
}

TEST_F(LocalRealtimeDatabaseTest, AnUnusableFileFailsEachOperationAndIsLoggedOnce) {
  std::filesystem::create_directories(dir / "cloud.sqlite");  // a folder where the file should be
  // Starts before the database is opened, so the message is counted whether it comes from opening
  // or from the first operation.
  log::Capture capture;
  // Opening must not throw on an unusable file; the trouble appears as an error from each
  // operation.
  auto db = open(false);
  EXPECT_EQ(set(*db, "a", "1"), "error:StorageFailure");
  EXPECT_EQ(get(*db, "a"), "error:StorageFailure");
  EXPECT_EQ(remove(*db, "a"), "error:StorageFailure");
  std::size_t errors = 0;
  for (const auto& line : capture.lines())
    if (line.find("cannot use") != std::string::npos) ++errors;
  // Three operations failed, but the log holds a single line about it.
  EXPECT_EQ(errors, 1u);
}

TEST(LocalRealtimeDatabaseFile, ComesFromTheSettingsOrTheDataFolder) {
  const std::filesystem::path data = "/data/zibbo";
  Settings settings;
  EXPECT_EQ(LocalRealtimeDatabase::fileFor(data, settings), data / "cloud.sqlite");
  settings.loadFromText(R"({"cloudDatabasePath":"shared/cloud.sqlite"})");
  // A relative path in the settings is taken from the data folder.
  EXPECT_EQ(LocalRealtimeDatabase::fileFor(data, settings), data / "shared/cloud.sqlite");
  settings.loadFromText(R"({"cloudDatabasePath":"/srv/zibbo/cloud.sqlite"})");
  // An absolute path is used as it stands, and the data folder plays no part.
  EXPECT_EQ(LocalRealtimeDatabase::fileFor(data, settings), "/srv/zibbo/cloud.sqlite");
}

}  // namespace
}  // namespace zibbo
