// The database fake: real paths and listener reports, recorded calls, scripted errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MainThreadQueue.h"
#include "services/FakeRealtimeDatabase.h"

namespace zibbo {
namespace {

// An error wins over a snapshot. A missing value has empty raw JSON and reads "key=", while a
// stored string keeps its JSON quotes.
std::string describe(const DatabaseValueEvent& e) {
  if (e.error) return "error:" + e.error->message;
  if (!e.snapshot) return "none";
  return e.snapshot->key() + "=" + e.snapshot->rawJson();
}

TEST(FakeRealtimeDatabase, ListenersHearSeedsAndWritesThroughTheQueue) {
  MainThreadQueue queue;
  FakeRealtimeDatabase db(queue);
  db.seed("goodiesToGrant/u1", R"("url_type=coins&amount=5")");
  std::vector<std::string> seen;
  auto sub = db.reference("goodiesToGrant").child("u1").addValueListener([&](const DatabaseValueEvent& e) {
    seen.push_back(describe(e));
  });
  // Registering reports nothing by itself; the first value waits in the queue until it is drained.
  EXPECT_TRUE(seen.empty());
  queue.drain();
  EXPECT_EQ(seen, std::vector<std::string>{R"(u1="url_type=coins&amount=5")"});
  EXPECT_EQ(db.listenerCount("goodiesToGrant/u1"), 1u);

  bool removed = false;
  db.reference("goodiesToGrant/u1").remove([&](const std::optional<DatabaseError>& e) { removed = !e; });
  // A write on another branch, which must not reach the listener: it has heard two reports in all,
  // the seed and the removal.
  db.setRawJson("users/u1", R"({"a":1})");
  queue.drain();
  EXPECT_TRUE(removed);
  EXPECT_EQ(seen.back(), "u1=");
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(db.removes(), std::vector<std::string>{"goodiesToGrant/u1"});
  // Only the setRawJson call is recorded; the seed is not counted as a write.
  ASSERT_EQ(db.sets().size(), 1u);
  EXPECT_EQ(db.sets()[0].path, "users/u1");
  EXPECT_EQ(db.value("users/u1/a"), 1);

  sub.unsubscribe();
  EXPECT_EQ(db.listenerCount(), 0u);
}

TEST(FakeRealtimeDatabase, ScriptedErrorsAndReports) {
  MainThreadQueue queue;
  FakeRealtimeDatabase db(queue);
  // The scripted error is used up by the next call, so the first listener fails and the second one
  // works.
  db.pushError({DatabaseErrorCode::Disconnected, "offline"});
  std::vector<std::string> seen;
  auto failed =
      db.addValueListener("GOTDScores/20240105", [&](const DatabaseValueEvent& e) { seen.push_back(describe(e)); });
  auto sub =
      db.addValueListener("GOTDScores/20240106", [&](const DatabaseValueEvent& e) { seen.push_back(describe(e)); });
  queue.drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"error:offline", "20240106="}));
  // A listener whose registration failed is not kept.
  EXPECT_EQ(db.listenerCount("GOTDScores/20240105"), 0u);

  seen.clear();
  // The event is passed on as given and the listener stays registered, so it also hears the empty
  // event that follows.
  db.reportToListeners("GOTDScores/20240106",
                       {DatabaseError{DatabaseErrorCode::PermissionDenied, "denied"}, std::nullopt});
  db.reportToListeners("GOTDScores/20240106", {});
  queue.drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"error:denied", "none"}));

  std::optional<DatabaseError> result;
  db.setRawJson("users/a.b", "1", [&](const std::optional<DatabaseError>& e) { result = e; });
  queue.drain();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->code, DatabaseErrorCode::InvalidKey);
  db.setRawJson("users/x", "{broken", [&](const std::optional<DatabaseError>& e) { result = e; });
  queue.drain();
  // result still holds the previous InvalidKey error, so this passes only if the second callback
  // has replaced it.
  EXPECT_EQ(result->code, DatabaseErrorCode::InvalidJson);
  // Refused writes are recorded as calls, but store nothing.
  EXPECT_EQ(db.sets().size(), 2u);
  EXPECT_TRUE(db.value("users").is_null());
}

}  // namespace
}  // namespace zibbo
