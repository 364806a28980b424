// The backend's start: the local app is always usable; the fake scripts failures and results.
#include <gtest/gtest.h>

#include <vector>

#include "core/MainThreadQueue.h"
#include "services/FakeCloudApp.h"
#include "services/LocalCloudApp.h"

namespace zibbo {
namespace {

// Checks how two CloudApp implementations report their dependency check: the callback never runs
// inside the call but waits in a MainThreadQueue until drain(). That is why seen is first expected
// empty and filled only afterwards. The fake adds scripted errors and results, and can hold checks
// back until they are released one at a time.
TEST(LocalCloudApp, StartsAndReportsAvailableThroughTheQueue) {
  MainThreadQueue queue;
  LocalCloudApp app(queue);
  EXPECT_EQ(app.defaultApp().name, CloudApp::kDefaultAppName);
  std::vector<CloudDependencyStatus> seen;
  app.checkAndFixDependenciesAsync([&](CloudDependencyStatus s) { seen.push_back(s); });
  EXPECT_TRUE(seen.empty());
  queue.drain();
  EXPECT_EQ(seen, std::vector<CloudDependencyStatus>{CloudDependencyStatus::Available});
}

TEST(FakeCloudApp, ScriptedInitErrorAndResultsInOrder) {
  MainThreadQueue queue;
  FakeCloudApp app(queue);
  EXPECT_TRUE(app.defaultApp().valid());
  app.setInitError("no backend here");
  try {
    app.defaultApp();
    // Reached only when defaultApp() returned instead of throwing, which would otherwise pass
    // unnoticed.
    ADD_FAILURE() << "no init error";
  } catch (const CloudInitError& e) {
    EXPECT_STREQ(e.what(), "no backend here");
  }
  app.setInitError(std::nullopt);
  EXPECT_NO_THROW(app.defaultApp());
  // The call that threw is counted as well: one before the error, one during it, one after it was
  // cleared.
  EXPECT_EQ(app.defaultAppCalls(), 3u);

  app.pushDependencyResult(CloudDependencyStatus::UnavailableUpdateRequired);
  app.pushDependencyResult(CloudDependencyStatus::UnavailableOther);
  std::vector<CloudDependencyStatus> seen;
  // Two results are scripted for three checks; once the script runs out, the answer is Available.
  for (int i = 0; i < 3; ++i) app.checkAndFixDependenciesAsync([&](CloudDependencyStatus s) { seen.push_back(s); });
  EXPECT_TRUE(seen.empty());
  queue.drain();
  EXPECT_EQ(seen, (std::vector<CloudDependencyStatus>{CloudDependencyStatus::UnavailableUpdateRequired,
                                                      CloudDependencyStatus::UnavailableOther,
                                                      CloudDependencyStatus::Available}));
  EXPECT_EQ(app.dependencyCheckCalls(), 3u);
}

TEST(FakeCloudApp, HeldChecksAnswerOnlyWhenReleased) {
  MainThreadQueue queue;
  FakeCloudApp app(queue);
  app.setHoldDependencyChecks(true);
  int answered = 0;
  app.checkAndFixDependenciesAsync([&](CloudDependencyStatus) { ++answered; });
  // Adding 10 instead of 1 lets the sum tell which callback ran: 1 after the first release means
  // the oldest check is answered first, and 11 means both ran once.
  app.checkAndFixDependenciesAsync([&](CloudDependencyStatus) { answered += 10; });
  queue.drain();
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(app.heldDependencyChecks(), 2u);
  EXPECT_TRUE(app.releaseDependencyCheck());
  queue.drain();
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(app.releaseDependencyCheck());
  // With nothing left to release, the call returns false.
  EXPECT_FALSE(app.releaseDependencyCheck());
  queue.drain();
  EXPECT_EQ(answered, 11);
}

TEST(CloudDependencyStatus, HasNames) {
  EXPECT_EQ(cloudDependencyStatusName(CloudDependencyStatus::Available), "Available");
  EXPECT_EQ(cloudDependencyStatusName(CloudDependencyStatus::UnavailableOther), "UnavailableOther");
}

}  // namespace
}  // namespace zibbo
