// Anonymous sign-in: the local one mints and keeps an id and reports only through the queue;
// the fake plays scripted results in scripted orders.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "services/FakeCloudAuth.h"
#include "services/LocalCloudAuth.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

// Writes down what reaches the main thread, in order.
struct Recorder {
  std::vector<std::string> seen;
  std::vector<CloudSignInResult> results;
  // Declared last and so destroyed first, before the vectors that its callbacks write to.
  SubscriptionBag subs;

  // The callbacks keep this and a reference to auth, so a Recorder must stay where it is and auth
  // must be alive whenever an event is delivered. The tests declare the Recorder after the auth
  // object, so it goes first.
  void watch(CloudAuth& auth) {
    subs += auth.stateChanged().subscribe([this, &auth] {
      // The user is read when the event is delivered, not when it was raised. No user and a user
      // without an id both read as "none".
      const auto user = auth.currentUser();
      seen.push_back("state:" + (user && user->userId ? *user->userId : std::string("none")));
    });
    subs += auth.tokenChanged().subscribe([this] { seen.push_back("token"); });
  }
  // Each call makes a new callback for one sign-in. Failed and cancelled sign-ins both read as
  // "failed" in seen; results keeps the difference.
  CloudAuth::SignInDone done() {
    return [this](const CloudSignInResult& r) {
      results.push_back(r);
      seen.push_back(r.succeeded() ? "done:" + *r.user.userId : "failed");
    };
  }
};

TEST(LocalCloudAuth, MintsAnIdOnceAndKeepsItAcrossARestart) {
  test::TempDir dir;
  MainThreadQueue queue;
  std::string id;
  {
    LocalCloudAuth auth(dir.path(), queue);
    EXPECT_FALSE(auth.currentUser());
    Recorder rec;
    rec.watch(auth);
    auth.signInAnonymously(rec.done());
    // The wait comes before drain() so that the result is already posted; draining too early could
    // find an empty queue and leave nothing to check.
    auth.waitForIdle();
    // Nothing reaches the game before the queue runs.
    EXPECT_TRUE(rec.seen.empty());
    queue.drain();
    ASSERT_EQ(rec.results.size(), 1u);
    ASSERT_TRUE(rec.results[0].succeeded());
    id = *rec.results[0].user.userId;
    EXPECT_EQ(id.size(), LocalCloudAuth::kUserIdLength);
    EXPECT_TRUE(LocalCloudAuth::isValidUserId(id));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"state:" + id, "token", "done:" + id}));

    // Signing in again keeps the user and reports no change.
    rec.seen.clear();
    auth.signInAnonymously(rec.done());
    auth.waitForIdle();
    queue.drain();
    EXPECT_EQ(rec.seen, std::vector<std::string>{"done:" + id});
  }
  // The first service is gone with its scope, so the id can only come from the folder. It is there
  // right after construction, without a sign-in or a drain.
  LocalCloudAuth again(dir.path(), queue);
  ASSERT_TRUE(again.currentUser());
  EXPECT_EQ(again.currentUser()->userId, id);
}

TEST(LocalCloudAuth, SignOutForgetsTheUserAndTheNextSignInMintsAnother) {
  test::TempDir dir;
  MainThreadQueue queue;
  LocalCloudAuth auth(dir.path(), queue);
  Recorder rec;
  rec.watch(auth);
  auth.signInAnonymously(rec.done());
  auth.waitForIdle();
  queue.drain();
  // Copied out, because signing out forgets this user and the comparison at the end needs the old
  // id.
  const std::string first = *auth.currentUser()->userId;

  rec.seen.clear();
  auth.signOut();
  auth.waitForIdle();
  queue.drain();
  // Signing out raises both events, state before token, and the state callback already finds no
  // user.
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"state:none", "token"}));
  EXPECT_FALSE(auth.currentUser());
  EXPECT_FALSE(std::filesystem::exists(dir / "cloud_auth.json"));
  // A second service on the same folder shows that nothing stored brings the user back.
  EXPECT_FALSE(LocalCloudAuth(dir.path(), queue).currentUser());

  auth.signInAnonymously(rec.done());
  auth.waitForIdle();
  queue.drain();
  ASSERT_TRUE(auth.currentUser());
  EXPECT_NE(*auth.currentUser()->userId, first);
}

TEST(LocalCloudAuth, ADamagedFileIsKeptAsideAndReadsAsSignedOut) {
  test::TempDir dir;
  MainThreadQueue queue;
  // Four kinds of damage: text that is no JSON, an id with a character that is not allowed, an id
  // of the wrong type, and an empty file.
  for (const std::string text : {"{not json", R"({"userId":"has/slash"})", R"({"userId":7})", ""}) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the service reads it.
    std::ofstream(dir / "cloud_auth.json") << text;
    log::Capture capture;
    LocalCloudAuth auth(dir.path(), queue);
    EXPECT_FALSE(auth.currentUser()) << text;
    EXPECT_TRUE(capture.contains("cloud_auth.json")) << text;
    EXPECT_TRUE(std::filesystem::exists(dir / "cloud_auth.json.damaged")) << text;
    // Without this, the copy from one round would satisfy the exists check of the next.
    std::filesystem::remove(dir / "cloud_auth.json.damaged");
  }
}

TEST(LocalCloudAuth, ASignInWhoseIdCannotBeKeptFails) {
  test::TempDir dir;
  // A plain file stands where the folder should be, so no file can be created beneath it and the
  // new id cannot be stored.
  std::ofstream(dir / "not-a-folder") << "x";
  MainThreadQueue queue;
  log::Capture capture;
  LocalCloudAuth auth(dir / "not-a-folder", queue);
  Recorder rec;
  rec.watch(auth);
  auth.signInAnonymously(rec.done());
  auth.waitForIdle();
  queue.drain();
  // The failure is the only report: no state or token event comes before it, since the user never
  // changed.
  EXPECT_EQ(rec.seen, std::vector<std::string>{"failed"});
  EXPECT_FALSE(rec.results.at(0).error.empty());
  EXPECT_FALSE(auth.currentUser());
  EXPECT_TRUE(capture.contains("cannot keep"));
}

TEST(LocalCloudAuth, ResultsPostedAfterItIsGoneAreDropped) {
  test::TempDir dir;
  MainThreadQueue queue;
  bool called = false;
  {
    LocalCloudAuth auth(dir.path(), queue);
    auth.signInAnonymously([&](const CloudSignInResult&) { called = true; });
  }
  // There is no waitForIdle here: the result has to be in the queue once the destructor has
  // returned. The drain then runs an entry whose owner is gone, and the callback must not be
  // called.
  EXPECT_GT(queue.pending(), 0u);
  queue.drain();
  EXPECT_FALSE(called);
}

TEST(LocalCloudAuth, MintedIdsUseTheWholeAlphabetAndDiffer) {
  std::set<std::string> ids;
  std::set<char> letters;
  for (int i = 0; i < 200; ++i) {
    const auto id = LocalCloudAuth::mintUserId();
    ASSERT_TRUE(id);
    ASSERT_EQ(id->size(), 28u);
    ids.insert(*id);
    letters.insert(id->begin(), id->end());
  }
  EXPECT_EQ(ids.size(), 200u);
  // 62 is 26 capitals, 26 small letters and 10 digits; 5600 is 200 ids of 28 characters.
  EXPECT_EQ(letters.size(), 62u);  // 5600 draws over 62 letters miss one with odds below 1e-30
  // The cast matters because isalnum is undefined for negative values, and char may be signed.
  for (char c : letters) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
}

TEST(FakeCloudAuth, DeliversInTheScriptedOrder) {
  struct Case {
    FakeCloudAuth::SignInOrder order;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {FakeCloudAuth::SignInOrder::StateFirst, {"state:fake-user-1", "token", "done:fake-user-1"}},
      {FakeCloudAuth::SignInOrder::CompletionFirst, {"done:fake-user-1", "state:fake-user-1", "token"}},
      {FakeCloudAuth::SignInOrder::CompletionOnly, {"done:fake-user-1"}},
  };
  for (const auto& c : cases) {
    MainThreadQueue queue;
    FakeCloudAuth auth(queue);
    auth.setSignInOrder(c.order);
    Recorder rec;
    rec.watch(auth);
    auth.signInAnonymously(rec.done());
    EXPECT_TRUE(rec.seen.empty());
    queue.drain();
    EXPECT_EQ(rec.seen, c.expected) << static_cast<int>(c.order);
    // This holds for CompletionOnly too: the user changes even when no state event announces it.
    EXPECT_EQ(auth.currentUser()->userId, "fake-user-1");
  }
}

TEST(FakeCloudAuth, ScriptedFailuresLeaveTheUserAndRaiseNoEvents) {
  MainThreadQueue queue;
  FakeCloudAuth auth(queue);
  // Set before the Recorder watches, so that seen starts with the sign-ins.
  auth.setCurrentUser(CloudUser{"old", true});
  auth.pushSignInResult(CloudSignInResult::failure("offline"));
  auth.pushSignInResult(CloudSignInResult::cancelled());
  auth.pushSignInResult(CloudSignInResult::success("chosen"));
  Recorder rec;
  rec.watch(auth);
  for (int i = 0; i < 3; ++i) auth.signInAnonymously(rec.done());
  // Checked before the drain: the fake changes its user during the call, and only the reports wait
  // in the queue.
  EXPECT_EQ(auth.currentUser()->userId, "chosen");
  queue.drain();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"failed", "failed", "state:chosen", "token", "done:chosen"}));
  // seen shows "failed" for both of the first two, so the status is needed to tell a cancelled
  // sign-in from a failed one.
  EXPECT_EQ(rec.results[1].status, CloudSignInStatus::Cancelled);
  EXPECT_EQ(auth.signInCalls(), 3u);
}

TEST(FakeCloudAuth, HeldSignInsAndManualReports) {
  MainThreadQueue queue;
  FakeCloudAuth auth(queue);
  Recorder rec;
  rec.watch(auth);
  auth.setHoldSignIns(true);
  auth.signInAnonymously(rec.done());
  auth.signInAnonymously(rec.done());
  queue.drain();
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_EQ(auth.heldSignIns(), 2u);
  EXPECT_TRUE(auth.releaseSignIn());
  EXPECT_TRUE(auth.releaseSignIn());
  EXPECT_FALSE(auth.releaseSignIn());
  queue.drain();
  EXPECT_EQ(rec.results.size(), 2u);
  // Unscripted sign-ins number their users, so the second one released gets fake-user-2.
  EXPECT_EQ(*rec.results[1].user.userId, "fake-user-2");

  rec.seen.clear();
  auth.setCurrentUser(CloudUser{std::nullopt, true});
  auth.reportStateChanged();
  auth.reportTokenChanged();
  auth.signOut();
  queue.drain();
  // The first pair comes from the manual reports, the second from signOut. Both states read "none"
  // whichever user is current during the drain, because the one set above has no id.
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"state:none", "token", "state:none", "token"}));
  EXPECT_EQ(auth.signOutCalls(), 1u);
}

}  // namespace
}  // namespace zibbo
