// Push messages in the running game: the notification the app was opened from pays its link;
// inbox messages arrive while the game runs, those for a topic the device lacks do not; and
// the service's side of the topics agrees with the profile's after the run; during play the
// play screen takes them itself and each pays once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Bootstrap.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/sdl/App.h"
#include "profile/PlayerData.h"
#include "services/LocalMessaging.h"
#include "services/Messaging.h"
#include "store/PlayerPrefsEx.h"
#include "store/SqliteStore.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;
using Topics = std::set<std::string>;

const char* kCoins =
    R"({"from": "1234", "messageId": "m-1", "data": {"deeplink": "https://zibbo.example/p?url_type=coins&amount=25&campaign=spring"}})";

int runGame(const std::string& args) {
  const std::string cmd = std::string(ZIBBO_EXE) + " " + args + " > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Topics savedTopics(const fs::path& dir, std::int32_t* coins = nullptr) {
  log::Capture quiet;
  auto store = SqliteStore::openInFolder(dir);
  if (coins) *coins = store->getInt(PlayerData::KEY_VC_BALANCE);
  Topics topics;
  const std::string list = store->getString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED);
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t bar = std::min(list.find('|', start), list.size());
    topics.insert(list.substr(start, bar - start));
    start = bar + 1;
  }
  return topics;
}

Topics serviceTopics(const fs::path& dir) {
  std::ifstream in(dir / LocalMessaging::kTopicsFileName);
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object() || !json.contains("topics")) return {};
  return json["topics"].get<Topics>();
}

TEST(PushRun, TheNotificationTheGameWasOpenedFromPaysAndTheTopicsAgree) {
  test::TempDir dir;
  std::ofstream(dir / "coins.json") << kCoins;
  const std::string common =
      "--headless --mode classic --frames 30 --clock 2026-01-01T10:00:00Z --data-dir " + dir.path().string();
  ASSERT_EQ(runGame(common + " --push " + (dir / "coins.json").string()), 0);
  std::int32_t coins = 0;
  const Topics topics = savedTopics(dir.path(), &coins);
  EXPECT_EQ(coins, 25);
  EXPECT_TRUE(topics.contains("Install_01012026"));
  EXPECT_TRUE(topics.contains("HasCoins"));
  EXPECT_FALSE(topics.contains("Not_HasCoins"));
  EXPECT_EQ(serviceTopics(dir.path()), topics);

  // A later run, without the message: the token is kept, the activity topics join in.
  ASSERT_EQ(runGame(common), 0);
  const Topics later = savedTopics(dir.path(), &coins);
  EXPECT_EQ(coins, 25);
  EXPECT_TRUE(later.contains("LastActive_01012026"));
  EXPECT_EQ(serviceTopics(dir.path()), later);
}

TEST(PushRun, InboxMessagesArriveWhileTheGameRunsOnlyForTopicsTheDeviceHas) {
  ResetHooks::resetAll();
  test::TempDir dir;
  std::string error;
  auto options = AppOptions::parse(
      {"--headless", "--mode", "classic", "--clock", "2026-01-01T10:00:00Z", "--data-dir", dir.path().string()}, error);
  ASSERT_TRUE(options) << error;
  {
    App app(std::move(*options));
    ASSERT_TRUE(app.init());
    bootstrap(app);
    // Frames until `done`, for at most ten seconds of the machine's time.
    auto until = [&](const std::function<bool()>& done) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!done() && std::chrono::steady_clock::now() < deadline) app.runFrame();
      return done();
    };
    ASSERT_TRUE(until([] { return PlayerData::IsSubscribedToPushTopic("Install_01012026"); }));

    const fs::path inbox = dir / "inbox" / "push";
    auto drop = [&](const std::string& name, const std::string& topic) {
      nlohmann::json message = nlohmann::json::parse(kCoins);
      message["topic"] = topic;
      message["opened"] = true;
      std::ofstream(inbox / ("." + name)) << message.dump();
      fs::rename(inbox / ("." + name), inbox / name);
    };
    drop("bombs.json", "HasGoodie_bomb");
    ASSERT_TRUE(until([&] { return !fs::exists(inbox / "bombs.json"); }));
    for (int i = 0; i < 3; ++i) app.runFrame();
    EXPECT_EQ(PlayerData::CoinBalance(), 0) << "a message for a topic the device lacks was delivered";

    // The play screen takes the message itself, once.
    EXPECT_EQ(Services::get<Messaging>().messageReceivedHandlerCount(), 1u);
    drop("install.json", "Install_01012026");
    ASSERT_TRUE(until([] { return PlayerData::CoinBalance() == 25; }));
    for (int i = 0; i < 10; ++i) app.runFrame();
    EXPECT_EQ(PlayerData::CoinBalance(), 25) << "the message paid twice";
    EXPECT_FALSE(fs::exists(dir / "inbox" / "rejected"));
  }
  ResetHooks::resetAll();
  EXPECT_EQ(serviceTopics(dir.path()), savedTopics(dir.path()));
}

}  // namespace
}  // namespace zibbo
