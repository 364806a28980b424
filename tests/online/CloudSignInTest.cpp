// Cloud start-up and the anonymous sign-in: the backend's start with its dependency check, the
// order of a sign-in's end and its state report, the saved id across restarts, and when a
// sign-in is needed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "online/CloudWorld.h"
#include "online/cloud/CloudAppManager.h"
#include "online/cloud/CloudAuthenticationManager.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "profile/PlayerData.h"
#include "services/LocalCloudAuth.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using Auth = CloudAuthenticationManager;

// Drives the cloud start-up, sign-in and database managers against scripted fakes and checks what
// reaches the backend, the profile and analytics. Results of the fakes wait in the main-thread
// queue, so a check before pump() sees work in progress and a check after it sees the outcome. The
// fakes are scripted before a manager is first fetched with instance(), because the first state
// report is taken then; ResetHooks::resetAll() lets one test begin again from that point. Most
// sign-ins are started indirectly, by a WriteNewUser() that finds no signed-in user. The restart
// test at the end puts the local sign-in in the fake's place.
class CloudSignInTest : public test::CloudWorld {
 protected:
  CloudSignInTest() { PlayerData::PrepareDataStore(true); }
};

// --- Cloud start-up -------------------------------------------------------------------------------

struct StartCase {
  const char* name;
  bool initError;
  CloudDependencyStatus check;
  // Expected before the queue is drained, so the action must have run inside the call itself.
  bool runsAtOnce;
  // Expected only once the dependency check's result has come through the queue.
  bool runsAfterCheck;
};

TEST_F(CloudSignInTest, ActionsRunOnceTheBackendIsUsable) {
  const StartCase cases[] = {
      {"starts at once", false, CloudDependencyStatus::Available, true, false},
      {"repaired by the check", true, CloudDependencyStatus::Available, false, true},
      {"not repairable", true, CloudDependencyStatus::UnavailableMissing, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs managers that have not started yet; the start of the row before would
    // otherwise decide this one.
    ResetHooks::resetAll();
    app.setInitError(c.initError ? std::optional<std::string>("no backend") : std::nullopt);
    // The row that starts at once is expected to need no check, so a result is scripted for the
    // other two only.
    if (c.initError) app.pushDependencyResult(c.check);
    int runs = 0;
    CloudAppManager::InitializeCloudAsyncWorkaround([&] { ++runs; });
    EXPECT_EQ(runs, c.runsAtOnce ? 1 : 0);
    pump();
    // The total stays at 1 for the row that ran at once: draining the queue must not run its
    // action again. The row "repaired by the check" goes from 0 to 1 here, and "not repairable"
    // stays at 0.
    EXPECT_EQ(runs, (c.runsAtOnce || c.runsAfterCheck) ? 1 : 0);
    EXPECT_EQ(CloudAppManager::instance().dependencyStatus(), c.initError ? c.check : CloudDependencyStatus::Available);
    // An action that ran does not imply a valid app: the repaired row expects one run and still no
    // valid app().
    EXPECT_EQ(CloudAppManager::instance().app().valid(), !c.initError);
  }
}

TEST_F(CloudSignInTest, AnActionThatCannotStartTheBackendRunsAgainAfterTheCheck) {
  int runs = 0;
  CloudAppManager::InitializeCloudAsyncWorkaround([&] {
    // The count goes up before the throw, so the failed try is counted too: run 1 throws, the
    // check follows, and run 2 returns normally, which gives the 2 expected below.
    if (++runs == 1) throw CloudInitError("not yet");
  });
  pump();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(app.dependencyCheckCalls(), 1u);
  // Any other failure is the caller's.
  EXPECT_THROW(CloudAppManager::InitializeCloudAsyncWorkaround([] { throw std::runtime_error("boom"); }),
               std::runtime_error);
}

// --- Sign-in ---------------------------------------------------------------------------------------------

TEST_F(CloudSignInTest, AUserInTheFirstReportIsKeptWithoutSigningIn) {
  // Set before instance() is called, so that the manager's very first report already carries this
  // user. No pump() is needed before the checks that follow.
  auth.setCurrentUser(CloudUser{"backend-user", true});
  Auth& manager = Auth::instance();
  EXPECT_TRUE(manager.gotSignedInState());
  EXPECT_FALSE(manager.NeedsToSignIn());
  EXPECT_EQ(PlayerData::CloudAuthUserId(), "backend-user");
  EXPECT_EQ(analytics.userId(), "backend-user");
  // With a user already reported, the request must end without reaching the backend, hence zero
  // sign-in calls even after the queue has run.
  manager.AuthenticateWithCloud(false);
  pump();
  EXPECT_EQ(auth.signInCalls(), 0u);
}

// However the backend orders the end of a sign-in and the report of its user, one sign-in
// serves, and the record write that asked for it follows once, under the new id.
TEST_F(CloudSignInTest, OneSignInWhicheverComesFirstItsEndOrItsStateReport) {
  for (auto order : {FakeCloudAuth::SignInOrder::StateFirst, FakeCloudAuth::SignInOrder::CompletionFirst}) {
    SCOPED_TRACE(order == FakeCloudAuth::SignInOrder::StateFirst ? "state first" : "end first");
    auth.setCurrentUser(std::nullopt);
    PlayerData::setCloudAuthUserId("");
    // Done after the user and the saved id are cleared, so that the new manager's first report has
    // no user and the second pass starts as signed out as the first.
    ResetHooks::resetAll();
    PlayerData::PrepareDataStore(true);
    db.clearCalls();
    // The fake keeps counting across both passes, so each pass compares with the count at its own
    // start.
    const std::size_t before = auth.signInCalls();
    auth.setSignInOrder(order);

    RealTimeDatabaseManager::instance().WriteNewUser();
    // The backend's answer is still in the queue at this point; the request alone has to mark the
    // sign-in as pending.
    EXPECT_TRUE(Auth::instance().signInPending());
    pump();

    EXPECT_EQ(auth.signInCalls() - before, 1u);
    const std::string id = PlayerData::CloudAuthUserId();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(auth.currentUser()->userId, id);
    EXPECT_EQ(setsAt("users/" + id).size(), 1u);
    // Together with the check above, this shows that the single write went to the new id's path
    // and that none went to any other path.
    EXPECT_EQ(db.sets().size(), 1u);
    EXPECT_FALSE(Auth::instance().signInPending());
    EXPECT_FALSE(Auth::instance().NeedsToSignIn());
  }
}

TEST_F(CloudSignInTest, WhileASignInIsPendingNoOtherStartsAndAWriteWaitsForIt) {
  // The backend reports the new user only when the test says so.
  auth.setSignInOrder(FakeCloudAuth::SignInOrder::CompletionOnly);
  // A held sign-in gets no answer until releaseSignIn(), which leaves room to make further
  // requests while it is pending.
  auth.setHoldSignIns(true);
  Auth& manager = Auth::instance();
  manager.AuthenticateWithCloud(false);
  RealTimeDatabaseManager::instance().WriteNewUser();  // asks for a write meanwhile
  manager.AuthenticateWithCloud(false);
  RealTimeDatabaseManager::instance().WriteNewUser();
  // Two direct requests and two record writes have been made by now, and they share one backend
  // call.
  EXPECT_EQ(auth.signInCalls(), 1u);

  ASSERT_TRUE(auth.releaseSignIn());
  // The end comes first: the id is saved, but the write waits for the report of the user.
  pump();
  EXPECT_EQ(PlayerData::CloudAuthUserId(), "fake-user-1");
  // The saved id alone does not finish a sign-in: it stays pending until the backend reports the
  // user.
  EXPECT_TRUE(manager.signInPending());
  EXPECT_TRUE(db.sets().empty());
  // Asked for when an id is already saved but no user is reported yet; it must neither write at
  // once nor start another sign-in.
  RealTimeDatabaseManager::instance().WriteNewUser();
  EXPECT_EQ(auth.signInCalls(), 1u);

  auth.reportStateChanged();
  pump();
  EXPECT_FALSE(manager.signInPending());
  // The record write was asked for three times while waiting, but the requests merge into one
  // write.
  EXPECT_EQ(setsAt("users/fake-user-1").size(), 1u);
  EXPECT_EQ(auth.signInCalls(), 1u);
}

TEST_F(CloudSignInTest, ASignInWhoseUserIsNeverReportedStartsNoSecond) {
  auth.setSignInOrder(FakeCloudAuth::SignInOrder::CompletionOnly);
  RealTimeDatabaseManager::instance().WriteNewUser();
  pump();
  EXPECT_EQ(PlayerData::CloudAuthUserId(), "fake-user-1");
  // The clock is not moved, so the first sign-in stays within its 30 s and each of these requests
  // has to wait for it.
  for (int i = 0; i < 3; ++i) RealTimeDatabaseManager::instance().WriteNewUser();
  pump();
  EXPECT_EQ(auth.signInCalls(), 1u);
  EXPECT_TRUE(db.sets().empty());
}

// A sign-in that never hears back blocks the next one for 30 s only; then a new one starts, the
// record write asked for meanwhile follows it, and the late end of the first changes nothing.
TEST_F(CloudSignInTest, ASilentSignInIsGivenUpAfterThirtySecondsAndTheNextWritesTheRecord) {
  auth.setHoldSignIns(true);
  RealTimeDatabaseManager::instance().WriteNewUser();
  ASSERT_TRUE(Auth::instance().signInPending());
  // Just short of the limit: at 29.9 s a new request must still join the pending sign-in.
  clock.advance(29.9);
  RealTimeDatabaseManager::instance().WriteNewUser();
  pump();
  EXPECT_EQ(auth.signInCalls(), 1u) << "still within its time";

  // Affects the sign-ins that start from here on; the first stays held until it is released at the
  // end of the test.
  auth.setHoldSignIns(false);
  // 29.9 + 0.1 makes 30 s, so the limit already counts as reached at 30 s and not only past it.
  clock.advance(0.1);
  log::Capture logs;
  // This one request both gives up the silent sign-in, which is logged, and starts the second.
  RealTimeDatabaseManager::instance().WriteNewUser();
  EXPECT_TRUE(logs.contains("30 s"));
  pump();
  EXPECT_EQ(auth.signInCalls(), 2u);
  EXPECT_FALSE(Auth::instance().signInPending());
  const std::string id = PlayerData::CloudAuthUserId();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(setsAt("users/" + id).size(), 1u);
  EXPECT_EQ(db.sets().size(), 1u);

  // The first one ends at last: no second write, no third sign-in.
  auth.setSignInOrder(FakeCloudAuth::SignInOrder::CompletionOnly);
  // True only if the first sign-in was still held, so the late answer really is delivered. It
  // arrives without a state report, and the id of the second sign-in must stay in place.
  ASSERT_TRUE(auth.releaseSignIn());
  pump();
  EXPECT_EQ(PlayerData::CloudAuthUserId(), id);
  EXPECT_EQ(db.sets().size(), 1u);
  EXPECT_EQ(auth.signInCalls(), 2u);
}

TEST_F(CloudSignInTest, AFailedSignInSavesNothingAndTheNextOccasionTriesAgain) {
  // Scripts one failure; the sign-in after it succeeds as usual.
  auth.pushSignInResult(CloudSignInResult::failure("offline"));
  RealTimeDatabaseManager::instance().WriteNewUser();
  pump();
  EXPECT_TRUE(PlayerData::CloudAuthUserId().empty());
  EXPECT_TRUE(Auth::instance().NeedsToSignIn());
  EXPECT_FALSE(Auth::instance().signInPending());
  // The id is optional, so its text is looked at only if there is one. An id of another kind would
  // be accepted here; only one from the fake sign-in must be absent.
  EXPECT_FALSE(analytics.userId() && analytics.userId()->starts_with("fake-user"));
  EXPECT_TRUE(db.sets().empty());

  RealTimeDatabaseManager::instance().WriteNewUser();
  pump();
  EXPECT_EQ(auth.signInCalls(), 2u);
  // Two calls were made, but the failed one used up no id, so the first success is still user 1.
  EXPECT_EQ(setsAt("users/fake-user-1").size(), 1u);
}

TEST_F(CloudSignInTest, BeforeAnyStateReportNothingStartsAndTheWriteIsDropped) {
  app.setInitError("no backend yet");
  // The start fails and the check that could repair it never answers, so the manager stays without
  // a state report for the whole test.
  app.setHoldDependencyChecks(true);
  Auth& manager = Auth::instance();
  EXPECT_FALSE(manager.gotSignedInState());
  RealTimeDatabaseManager::instance().WriteNewUser();
  pump();
  EXPECT_EQ(auth.signInCalls(), 0u);
  EXPECT_TRUE(db.sets().empty());
  // The request is not kept for later: without a report it leaves no pending sign-in behind.
  EXPECT_FALSE(manager.signInPending());
}

TEST_F(CloudSignInTest, ASignedOutReportKeepsTheSavedIdUntilTheNextSignIn) {
  signedInAs("first");
  Auth& manager = Auth::instance();
  auth.signOut();
  pump();
  // The manager's id follows the backend and is gone after the sign-out, while the profile's id is
  // a separate copy that lasts until a new sign-in replaces it.
  EXPECT_EQ(manager.CloudAuthUserID(), std::nullopt);
  EXPECT_EQ(PlayerData::CloudAuthUserId(), "first");
  EXPECT_TRUE(manager.NeedsToSignIn());
  manager.AuthenticateWithCloud(false);
  pump();
  EXPECT_EQ(PlayerData::CloudAuthUserId(), "fake-user-1");
  EXPECT_EQ(analytics.userId(), "fake-user-1");
}

// One combination of the inputs to NeedsToSignIn(). The first four rows each differ from the
// "signed in" row in a single field, so each shows that one condition is enough to need a sign-in.
struct NeedsCase {
  const char* name;
  bool stateHandled;
  std::optional<CloudUser> user;
  std::string savedId;
  bool needs;
};

TEST_F(CloudSignInTest, NeedsToSignInForEachOfItsConditions) {
  const NeedsCase cases[] = {
      {"no state handled yet", false, CloudUser{"u1", true}, "u1", true},
      {"no user", true, std::nullopt, "u1", true},
      {"a user without an id", true, CloudUser{std::nullopt, true}, "u1", true},
      {"no saved id", true, CloudUser{"u1", true}, "", true},
      {"signed in", true, CloudUser{"u1", true}, "u1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetHooks::resetAll();
    // Nothing is pumped in this test, so anything an earlier row posted is dropped here before it
    // can reach this row's manager.
    queue.clear();
    app.setInitError(c.stateHandled ? std::nullopt : std::optional<std::string>("not yet"));
    app.setHoldDependencyChecks(!c.stateHandled);
    auth.setCurrentUser(c.user);
    PlayerData::setCloudAuthUserId("u1");
    Auth& manager = Auth::instance();
    // Set again after instance(), because the first report saves the user's id. In the row "no
    // saved id", an empty id set earlier would be replaced by "u1" and the row would no longer
    // test its condition.
    PlayerData::setCloudAuthUserId(c.savedId);
    EXPECT_EQ(manager.gotSignedInState(), c.stateHandled);
    EXPECT_EQ(manager.NeedsToSignIn(), c.needs);
  }
}

// The local sign-in keeps its user in the data folder, and the profile keeps the id: a restart
// finds the same user at once and signs in no more.
class SignInRestartTest : public test::CloudWorld {};

TEST_F(SignInRestartTest, TheIdSurvivesARestart) {
  test::TempDir dir;
  // The preferences live in a file beside the sign-in's own data, so both can be read again after
  // the restart.
  useFile(dir / "prefs.sqlite");
  std::string firstId;
  {
    LocalCloudAuth local(dir.path(), queue);
    ScopedService<CloudAuth> use(&local);
    PlayerData::PrepareDataStore(true);
    RealTimeDatabaseManager::instance().WriteNewUser();
    // pump() stops as soon as the queue is empty, so the local sign-in must first finish its own
    // work and post the result.
    local.waitForIdle();
    pump();
    firstId = PlayerData::CloudAuthUserId();
    ASSERT_EQ(firstId.size(), LocalCloudAuth::kUserIdLength);
    EXPECT_EQ(setsAt("users/" + firstId).size(), 1u);
    PlayerData::Save();
    // The managers hold subscriptions to the sign-in service, so they must go while `local` still
    // exists; it is destroyed at the end of this block.
    ResetHooks::resetAll();
  }
  restart();
  LocalCloudAuth local(dir.path(), queue);
  ScopedService<CloudAuth> use(&local);
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(PlayerData::CloudAuthUserId(), firstId);
  EXPECT_FALSE(Auth::instance().NeedsToSignIn());
  // No pump() follows: with the user known from the start, the write goes out within the call.
  RealTimeDatabaseManager::instance().WriteNewUser();
  // The fake database keeps its record across the restart, so this is one write from each run.
  EXPECT_EQ(setsAt("users/" + firstId).size(), 2u);
  EXPECT_FALSE(Auth::instance().signInPending());
  ResetHooks::resetAll();
}

}  // namespace
}  // namespace zibbo
