// Push messaging on the desktop: the token minted once and kept, the message the app was opened
// from, the inbox of message files (each delivered once, refused ones moved aside, topics the
// device lacks not delivered) and the topic requests kept in "push-topics.json".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "services/LocalMessaging.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed before this returns and a service
// can read it straight away. Binary mode stores the bytes exactly as given.
void write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sorted, because a directory iterator promises no order and the tests compare whole lists. With
// the error code, a folder that cannot be opened gives an empty list instead of an exception.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What a device's handlers heard, on the main thread.
struct Heard {
  std::vector<std::string> tokens;
  std::vector<PushMessage> messages;
  // Declared last, so it is destroyed before the vectors that the handlers push into.
  SubscriptionBag subscriptions;
  // Both handlers capture this, so a Heard must stay where it is, neither moved nor copied, once
  // it listens.
  void listenTo(Messaging& service) {
    subscriptions += service.subscribeTokenReceived([this](Messaging&, const std::string& t) { tokens.push_back(t); });
    subscriptions +=
        service.subscribeMessageReceived([this](Messaging&, const PushMessage& m) { messages.push_back(m); });
  }
};

// Each test makes its own services as locals over the shared folder and queue, so they are gone
// before either of those is destroyed. Making a second service on the same folder stands for the
// next start of the app.
class LocalMessagingTest : public ::testing::Test {
 protected:
  // Ten rounds, so that work queued by an earlier round gets its turn too. It does not wait for
  // other threads; a test that depends on one has to loop until the result shows up.
  void pump() {
    for (int i = 0; i < 10; ++i) queue.drain();
  }
  test::TempDir dir;
  MainThreadQueue queue;
};

TEST_F(LocalMessagingTest, TheTokenIsMintedOnceKeptAndDeliveredAfterEveryStart) {
  std::string first;
  {
    LocalMessaging push(dir.path(), queue, std::chrono::milliseconds(0));
    ASSERT_TRUE(push.token());
    first = *push.token();
    EXPECT_TRUE(LocalMessaging::isValidToken(first)) << first;
    EXPECT_EQ(first.size(), 163u);
    // Draining with no handler attached must not use the token up: the handler added next still
    // has to receive it.
    pump();
    // It waits for a handler, then comes once.
    Heard heard;
    heard.listenTo(push);
    EXPECT_TRUE(heard.tokens.empty()) << "never inside the subscribe";
    pump();
    EXPECT_EQ(heard.tokens, std::vector<std::string>{first});
    // A second handler hears nothing, so the token is delivered once for each service object, not
    // once for each handler.
    Heard later;
    later.listenTo(push);
    pump();
    EXPECT_TRUE(later.tokens.empty());
  }
  {
    // The first service is gone by now, so the same token can only have come from the folder.
    LocalMessaging again(dir.path(), queue, std::chrono::milliseconds(0));
    Heard heard;
    heard.listenTo(again);
    pump();
    EXPECT_EQ(heard.tokens, std::vector<std::string>{first});
  }
  // A damaged token file is kept aside and a new token made.
  write(dir / "push-token.json", R"({"token": "short"})");
  // Capturing starts before the service is made, so nothing logged while it reads the token file
  // is missed.
  log::Capture logged;
  LocalMessaging fresh(dir.path(), queue, std::chrono::milliseconds(0));
  ASSERT_TRUE(fresh.token());
  EXPECT_NE(*fresh.token(), first);
  EXPECT_TRUE(fs::exists(dir / "push-token.json.damaged"));
  EXPECT_TRUE(logged.contains("push-token.json holds no token"));
  // Two mints differ, so only the stored file keeps a token the same between starts.
  EXPECT_NE(*LocalMessaging::mintToken(), *LocalMessaging::mintToken());
}

TEST_F(LocalMessagingTest, TheMessageTheAppWasOpenedFromCountsAsOpened) {
  LocalMessaging push(dir.path(), queue, std::chrono::milliseconds(0));
  // There is no "opened" field here, yet the message must count as opened; the next file shows
  // that an explicit false is respected.
  write(dir / "opened.json",
        R"({"from": "1234", "collapseKey": "k", "messageId": "m-1", "data": {"deeplink": "https://a.example/?x=1"}})");
  write(dir / "unopened.json", R"({"opened": false, "data": {}})");
  // Data values must be texts, so the number 7 makes the whole file refused.
  write(dir / "broken.json", R"({"data": {"deeplink": 7}})");
  // True means the file was accepted, not delivered. Both messages wait until a handler is
  // attached and the queue is drained.
  EXPECT_TRUE(push.openedFromNotification(dir / "opened.json"));
  EXPECT_TRUE(push.openedFromNotification(dir / "unopened.json"));
  {
    log::Capture logged;
    EXPECT_FALSE(push.openedFromNotification(dir / "broken.json"));
    EXPECT_FALSE(push.openedFromNotification(dir / "missing.json"));
    EXPECT_TRUE(logged.contains("the data value of \"deeplink\" is not a text"));
  }
  Heard heard;
  heard.listenTo(push);
  pump();
  // Two of the four calls were accepted, and their messages arrive in the order of the calls.
  ASSERT_EQ(heard.messages.size(), 2u);
  const PushMessage& m = heard.messages[0];
  EXPECT_TRUE(m.notificationOpened);
  EXPECT_EQ(m.from, "1234");
  EXPECT_EQ(m.collapseKey, "k");
  EXPECT_EQ(m.messageId, "m-1");
  EXPECT_EQ(*m.value("deeplink"), "https://a.example/?x=1");
  EXPECT_FALSE(heard.messages[1].notificationOpened);
  // The player's own files stay where they are.
  EXPECT_TRUE(fs::exists(dir / "opened.json"));
  // A refused file given by path stays in place, unlike a refused file in the inbox.
  EXPECT_TRUE(fs::exists(dir / "broken.json"));
}

TEST_F(LocalMessagingTest, InboxFilesArriveOnceAndTheRestMoveAside) {
  LocalMessaging push(dir.path(), queue, std::chrono::milliseconds(0));
  push.SubscribeAsync("HasCoins");
  const fs::path inbox = push.pushInbox();
  // The leading numbers matter: the expected ids follow the order of the file names.
  write(inbox / "1 plain.json", R"({"messageId": "plain", "data": {"title": "Hi"}})");
  write(inbox / "2 opened.json", R"({"messageId": "opened", "opened": true})");
  write(inbox / "3 topic.json", R"({"messageId": "topic", "topic": "HasCoins"})");
  write(inbox / "4 other topic.json", R"({"messageId": "other", "topic": "HasGoodie_bomb"})");
  // From here on the names have no extension, and the scan still has to pick them up and refuse
  // them.
  write(inbox / "broken", R"({"data": )");
  write(inbox / "number", R"({"data": {"amount": 25}})");
  write(inbox / "list", R"([1, 2])");
  write(inbox / "opened text", R"({"opened": "yes"})");
  write(inbox / "bad topic", R"({"topic": "a b"})");
  // The text alone is as long as the limit, so the JSON around it takes the file over. It is
  // otherwise well formed, which leaves size as the reason for refusal.
  write(inbox / "large", R"({"data": {"x": ")" + std::string(LocalMessaging::kMaxPushFileBytes, 'a') + "\"}}");
  // A name starting with a dot is passed over, so a writer can finish the file under it and then
  // rename it.
  write(inbox / ".partial", R"({"messageId": "later"})");

  // Nothing is taken while nobody listens.
  EXPECT_EQ(push.scanInbox(), 0u);
  Heard heard;
  heard.listenTo(push);
  log::Capture logged;
  // Ten files are visible: the six refused ones are not counted, while the one for the topic this
  // device lacks is, giving 4 although only three messages arrive.
  EXPECT_EQ(push.scanInbox(), 4u);
  pump();
  std::vector<std::string> ids;
  for (const auto& m : heard.messages) ids.push_back(m.messageId);
  EXPECT_EQ(ids, (std::vector<std::string>{"plain", "opened", "topic"}));
  EXPECT_FALSE(heard.messages[0].notificationOpened);
  EXPECT_TRUE(heard.messages[1].notificationOpened);
  EXPECT_EQ(*heard.messages[0].value("title"), "Hi");
  EXPECT_TRUE(logged.contains("HasGoodie_bomb, which this device is not subscribed to"));
  // The file for the other topic has left the inbox too, without landing among the rejected ones.
  EXPECT_EQ(namesIn(inbox), std::vector<std::string>{".partial"});
  EXPECT_EQ(namesIn(push.rejectedFolder()),
            (std::vector<std::string>{"bad topic", "broken", "large", "list", "number", "opened text"}));

  // Each once: a second look finds nothing new.
  EXPECT_EQ(push.scanInbox(), 0u);
  fs::rename(inbox / ".partial", inbox / "5 later.json");
  EXPECT_EQ(push.scanInbox(), 1u);
  pump();
  EXPECT_EQ(heard.messages.back().messageId, "later");
}

TEST_F(LocalMessagingTest, TopicRequestsAreKeptInOrderAcrossRuns) {
  {
    LocalMessaging push(dir.path(), queue, std::chrono::milliseconds(0));
    for (const char* topic : {"Install_01012026", "NeverPlayedGOD", "HasCoins"}) push.SubscribeAsync(topic);
    push.UnsubscribeAsync("NeverPlayedGOD");
    push.UnsubscribeAsync("NeverSubscribed");
    // Asking again for a topic already held neither adds it twice nor changes its place.
    push.SubscribeAsync("HasCoins");
    log::Capture logged;
    // The refusal is logged during the call itself, as the check comes before any wait.
    push.SubscribeAsync("has|bar");
    EXPECT_TRUE(logged.contains("no topic name"));
    // Requests are finished in the background, so the file is complete only after this wait.
    push.waitForIdle();
    const auto kept = nlohmann::json::parse(readAll(dir / "push-topics.json"));
    EXPECT_EQ(kept["topics"], nlohmann::json::array({"Install_01012026", "HasCoins"}));
  }
  LocalMessaging again(dir.path(), queue, std::chrono::milliseconds(0));
  EXPECT_EQ(again.topics(), (std::vector<std::string>{"Install_01012026", "HasCoins"}));

  // A damaged record is kept aside; the device starts subscribed to none.
  write(dir / "push-topics.json", "{\"topics\": 3}");
  // The record is valid JSON of the wrong shape, a number where a list belongs, and still counts
  // as damaged.
  LocalMessaging damaged(dir.path(), queue, std::chrono::milliseconds(0));
  EXPECT_TRUE(damaged.topics().empty());
  EXPECT_TRUE(fs::exists(dir / "push-topics.json.damaged"));
}

TEST_F(LocalMessagingTest, ItsWatcherFindsAFileDroppedWhileTheGameRuns) {
  // This test never calls scanInbox, so the message can only come from the service's own watcher,
  // looking every 10 ms.
  LocalMessaging push(dir.path(), queue, std::chrono::milliseconds(10));
  Heard heard;
  heard.listenTo(push);
  // Written under a dot name and then renamed, so the watcher cannot pick up a half-written file.
  write(push.pushInbox() / ".dropped", R"({"messageId": "dropped"})");
  fs::rename(push.pushInbox() / ".dropped", push.pushInbox() / "dropped.json");
  // The limit only bounds a failing run; a passing one leaves the loop at the first message.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (heard.messages.empty() && std::chrono::steady_clock::now() < deadline) {
    // The handlers run inside this drain, on the test's thread, so the vector needs no lock.
    queue.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(heard.messages.size(), 1u);
  EXPECT_EQ(heard.messages[0].messageId, "dropped");
  EXPECT_FALSE(fs::exists(push.pushInbox() / "dropped.json"));
}

}  // namespace
}  // namespace zibbo
