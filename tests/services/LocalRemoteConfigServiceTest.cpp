// The desktop's remote configuration: values from a file or a web address, activated and
// cached for the next run, fetch failures and throttling, and the typed conversions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "services/FakeHttpClient.h"
#include "services/LocalRemoteConfigService.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using Options = LocalRemoteConfigService::Options;

// The tests use real files in a temporary folder, while time and web answers are under their
// control. A service does its fetching on a worker thread, so every test waits for it to be idle,
// or closes it, before judging the outcome.
class LocalRemoteConfigTest : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  // One fetch, waited for; whether it activated values.
  static bool fetch(LocalRemoteConfigService& service) {
    // Starts at -1 so that a completion that never ran is told apart from a fetch that activated
    // nothing. It is atomic because the completion runs on the worker, and the wait keeps this
    // local alive until then.
    std::atomic<int> result{-1};
    service.FetchAndActivateAsync([&](bool activated) { result = activated ? 1 : 0; });
    service.waitIdle();
    EXPECT_NE(result.load(), -1);
    return result.load() == 1;
  }
  static RemoteConfigFetchStatus status(const LocalRemoteConfigService& s) { return s.Info()->lastFetchStatus; }
  static RemoteConfigFailureReason reason(const LocalRemoteConfigService& s) {
    return s.Info()->lastFetchFailureReason;
  }
  // With an empty source the service reads "remote_config.json" in the data folder.
  Options fileOptions(std::string source = {}) {
    Options options;
    options.dataFolder = dir.path();
    options.source = std::move(source);
    return options;
  }
  Options urlOptions() { return fileOptions("https://config.zibbo.test/values.json"); }

  test::TempDir dir;
  // This clock moves only when a test moves it, so times can be compared exactly.
  FakeClock clock{DateTime::fromParts(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc)};
  FakeHttpClient http;
};

TEST_F(LocalRemoteConfigTest, ValuesFromTheFileAreActivatedAndServeTheNextRunOffline) {
  write("remote_config.json", R"({"MaxLives": 7, "LaserAimMode": "on", "OldAimEnabled": true, "Nested": {"a": 1}})");
  {
    // No HTTP client is needed when the values come from a file.
    LocalRemoteConfigService service(fileOptions(), nullptr, clock);
    // Nothing waits for the completion, so the defaults have to be readable as soon as this call
    // returns.
    service.SetDefaultsAsync({{"MaxLives", std::int32_t{5}}, {"ShowStore", true}}, {});
    EXPECT_EQ(service.GetLong("MaxLives"), 5) << "defaults serve before any fetch";
    EXPECT_FALSE(service.Info()->lastFetchStatus == RemoteConfigFetchStatus::Success);
    EXPECT_TRUE(fetch(service));
    EXPECT_EQ(status(service), RemoteConfigFetchStatus::Success);
    EXPECT_EQ(service.Info()->fetchTime, clock.utcNow());
    // The fetched 7 wins over the default 5, while ShowStore, absent from the file, still gets its
    // default after the activation.
    EXPECT_EQ(service.GetLong("MaxLives"), 7);
    EXPECT_EQ(service.GetString("LaserAimMode"), "on");
    EXPECT_TRUE(service.GetBool("OldAimEnabled"));
    EXPECT_TRUE(service.GetBool("ShowStore"));
    // A nested object is served as its compact JSON text.
    EXPECT_EQ(service.GetString("Nested"), R"({"a":1})");
  }
  // With the file gone, the 7 read next can only come from what the first service cached.
  std::filesystem::remove(dir / "remote_config.json");
  LocalRemoteConfigService nextRun(fileOptions(), nullptr, clock);
  EXPECT_EQ(nextRun.GetLong("MaxLives"), 7) << "from the cache";
  // Loading the cache does not count as a fetch, so the status starts afresh in each run.
  EXPECT_EQ(nextRun.Info()->lastFetchStatus, RemoteConfigFetchStatus::NoFetchYet);
  EXPECT_FALSE(fetch(nextRun));
  EXPECT_EQ(status(nextRun), RemoteConfigFetchStatus::Failure);
  EXPECT_EQ(reason(nextRun), RemoteConfigFailureReason::Error);
  EXPECT_EQ(nextRun.GetLong("MaxLives"), 7) << "a failed fetch keeps the active values";
}

// The build's published values stand in for a missing file; a file, or a named source, wins.
TEST_F(LocalRemoteConfigTest, ThePublishedValuesServeWhenTheDataFolderHasNone) {
  Options published = fileOptions();
  published.published = R"({"LaserAimMode": "on"})";
  {
    LocalRemoteConfigService service(published, nullptr, clock);
    EXPECT_TRUE(fetch(service));
    EXPECT_EQ(service.GetString("LaserAimMode"), "on");
  }
  write("remote_config.json", R"({"LaserAimMode": "awarded"})");
  {
    LocalRemoteConfigService service(published, nullptr, clock);
    EXPECT_TRUE(fetch(service));
    EXPECT_EQ(service.GetString("LaserAimMode"), "awarded");
  }
  Options named = published;
  named.source = "elsewhere.json";
  // The folder still holds the cache from the run before, so the false below means that nothing
  // new was activated, not that there are no values.
  LocalRemoteConfigService service(named, nullptr, clock);
  EXPECT_FALSE(fetch(service));
}

TEST_F(LocalRemoteConfigTest, BrokenValuesFailTheFetchAndKeepWhatWasActive) {
  write("remote_config.json", R"({"MaxLives": 9})");
  LocalRemoteConfigService service(fileOptions(), nullptr, clock);
  // The rest of the test needs 9 to be active, hence an assertion that stops here on failure.
  ASSERT_TRUE(fetch(service));
  // The first text is cut short; the other two are valid JSON but not an object, which is refused
  // just the same.
  for (const char* broken : {"{\"MaxLives\": ", "[1, 2]", "\"text\""}) {
    write("remote_config.json", broken);
    log::Capture logs;
    EXPECT_FALSE(fetch(service)) << broken;
    EXPECT_EQ(reason(service), RemoteConfigFailureReason::Error);
    EXPECT_EQ(service.GetLong("MaxLives"), 9);
    EXPECT_TRUE(logs.contains("keeping the active ones")) << broken;
  }
}

TEST_F(LocalRemoteConfigTest, ADamagedCacheIsIgnoredWithAWarning) {
  write("remote_config_cache.json", "{ not json");
  log::Capture logs;
  LocalRemoteConfigService service(fileOptions(), nullptr, clock);
  // No default was set and the key is in no other source, so the throw shows that the damaged
  // cache supplied nothing.
  EXPECT_THROW(service.GetLong("MaxLives"), RemoteConfigError);
  EXPECT_TRUE(logs.contains("cached values"));
}

TEST_F(LocalRemoteConfigTest, ValuesFromAWebAddressAndItsFailures) {
  http.respond("https://config.zibbo.test/values.json", FakeHttpClient::answer(R"({"RevivePrice": "25"})"));
  LocalRemoteConfigService service(urlOptions(), &http, clock);
  EXPECT_TRUE(service.sourceIsUrl());
  ASSERT_TRUE(fetch(service));
  // The value is the text "25" in the JSON and is converted when read as a number.
  EXPECT_EQ(service.GetLong("RevivePrice"), 25);
  // The test sets no timeout, so these 10 seconds are what the options give by default.
  EXPECT_EQ(http.requests().front().timeoutSeconds, 10.0);

  http.respond("https://config.zibbo.test/values.json",
               FakeHttpClient::failure(HttpFailure::HttpStatus, "HTTP 500", 500));
  EXPECT_FALSE(fetch(service));
  // A plain server error brings no waiting time: the next fetch still reaches the server and gets
  // its 429.
  EXPECT_EQ(reason(service), RemoteConfigFailureReason::Error);

  http.respond("https://config.zibbo.test/values.json",
               FakeHttpClient::failure(HttpFailure::HttpStatus, "HTTP 429", 429));
  EXPECT_FALSE(fetch(service));
  EXPECT_EQ(reason(service), RemoteConfigFailureReason::Throttled);
  // After a 429 the service holds back for 900 seconds from the present moment of the clock.
  EXPECT_EQ(service.Info()->throttledEndTime, clock.utcNow().addSeconds(900));
  // Counted after the 429, so the fetch that follows must be refused without adding a request.
  const std::size_t asked = http.requestCount();
  EXPECT_FALSE(fetch(service));
  EXPECT_EQ(reason(service), RemoteConfigFailureReason::Throttled);
  EXPECT_EQ(http.requestCount(), asked) << "no request while throttled";
  // The value of the first fetch has outlived three failures: the 500, the 429 and the refusal
  // while throttled.
  EXPECT_EQ(service.GetLong("RevivePrice"), 25);
}

TEST_F(LocalRemoteConfigTest, TooManyFetchesAreThrottledUntilTheOldestAgesOut) {
  write("remote_config.json", R"({"MaxLives": 6})");
  Options options = fileOptions();
  options.maxFetchesPerWindow = 3;
  options.throttleWindowSeconds = 600;
  LocalRemoteConfigService service(options, nullptr, clock);
  const DateTime first = clock.utcNow();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(fetch(service)) << i;
    // The fetches start at 0, 10 and 20 seconds, and the fourth is tried at 30. It is refused
    // until the first leaves the window, at 0 + 600.
    clock.advance(10);
  }
  EXPECT_FALSE(fetch(service));
  EXPECT_EQ(status(service), RemoteConfigFetchStatus::Failure);
  EXPECT_EQ(reason(service), RemoteConfigFailureReason::Throttled);
  EXPECT_EQ(service.Info()->throttledEndTime, first.addSeconds(600));
  // Exactly 600 seconds after the first fetch it no longer counts, so the end of the window is
  // already free. The other two still count, which leaves room for one.
  clock.setUtcNow(first.addSeconds(600));
  EXPECT_TRUE(fetch(service));
}

TEST_F(LocalRemoteConfigTest, CompletionsRunOnTheWorkerInOrder) {
  // There is no values file, so the fetches activate nothing, but their completions must run all
  // the same.
  LocalRemoteConfigService service(fileOptions(), nullptr, clock);
  std::vector<int> order;
  std::thread::id worker;
  service.SetDefaultsAsync({}, [&] {
    order.push_back(1);
    worker = std::this_thread::get_id();
    service.FetchAndActivateAsync([&](bool) { order.push_back(3); });
  });
  service.FetchAndActivateAsync([&](bool) { order.push_back(2); });
  // The wait has to cover the fetch asked for inside a completion too. Only after it may this
  // thread read the vector, which has no lock.
  service.waitIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // Completions run on the service's thread, not the caller's, so what they touch must allow for
  // that.
  EXPECT_NE(worker, std::this_thread::get_id());
}

// Closing the service during a download cancels it: the download sees the cancel, the fetch in
// flight reports that nothing was activated, a fetch still waiting never runs, and nothing is
// cached.
TEST_F(LocalRemoteConfigTest, ClosingDuringADownloadCancelsIt) {
  // These flags and the two below are declared before the service, because its completions may
  // still write to them while it closes.
  std::atomic<bool> started{false}, sawCancel{false};
  // Runs on the worker and holds the download open until the cancel flag is set. Only closing the
  // service sets it, so without that the test would not end.
  http.setHandler([&](const HttpRequest& request) {
    started = true;
    while (!request.cancel->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawCancel = true;
    return FakeHttpClient::failure(HttpFailure::Cancelled, "cancelled");
  });
  // The -1 separates a fetch that never reported from one that reported false.
  std::atomic<int> inFlight{-1};
  std::atomic<bool> waitingRan{false};
  {
    LocalRemoteConfigService service(urlOptions(), &http, clock);
    service.FetchAndActivateAsync([&](bool activated) { inFlight = activated ? 1 : 0; });
    // Queued while the first fetch is held in its download, so it is still waiting when the
    // service closes.
    service.FetchAndActivateAsync([&](bool) { waitingRan = true; });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Checked after the scope has ended, when the destructor has stopped the worker and nothing can
  // change these values.
  EXPECT_TRUE(sawCancel);
  EXPECT_EQ(inFlight.load(), 0);
  EXPECT_FALSE(waitingRan);
  EXPECT_FALSE(std::filesystem::exists(dir / std::string(LocalRemoteConfigService::kCacheFileName)));
}

TEST_F(LocalRemoteConfigTest, TheSourceComesFromSettings) {
  Settings settings;
  ASSERT_TRUE(settings.loadFromText(R"({"remoteConfigSource": "https://config.zibbo.test/v.json"})"));
  const Options options = LocalRemoteConfigService::optionsFromSettings(settings, dir.path());
  EXPECT_EQ(options.source, "https://config.zibbo.test/v.json");
  EXPECT_EQ(options.dataFolder, dir.path());

  write("mine.json", R"({"MaxLives": 2})");
  // A source that is not a web address is a file name, looked up in the data folder.
  LocalRemoteConfigService named(fileOptions("mine.json"), nullptr, clock);
  ASSERT_TRUE(fetch(named));
  EXPECT_EQ(named.GetLong("MaxLives"), 2);
}

TEST(RemoteConfigValuesTest, ConvertTextsAsTheGameReadsThem) {
  RemoteConfigValues values;
  // The shifted value does not fit in 32 bits, so it shows that a long default is kept at full
  // width.
  values.setDefaults({{"i", std::int32_t{-3}}, {"l", std::int64_t{1} << 40}, {"b", false}, {"t", std::string("x")}});
  EXPECT_EQ(values.getLong("i"), -3);
  EXPECT_EQ(values.getLong("l"), std::int64_t{1} << 40);
  EXPECT_FALSE(values.getBool("b"));
  EXPECT_EQ(values.getString("t"), "x");
  // A boolean default is not readable as a number.
  EXPECT_THROW(values.getLong("b"), RemoteConfigError);
  EXPECT_THROW(values.getString("absent"), RemoteConfigError);

  struct Case {
    const char* text;
    int asBool;  // -1: not a boolean
    bool isLong;
  };
  // Letter case is ignored, the empty text is false but no number, and spaces or a plus sign
  // around a number are accepted. " 42 " is a number but not a boolean, since only "1" and "0" are
  // both. The last text is one more than the largest signed 64-bit value and has to be refused,
  // not wrapped round.
  const Case cases[] = {{"true", 1, false}, {"TRUE", 1, false}, {"1", 1, true},     {"yes", 1, false},
                        {"off", 0, false},  {"0", 0, true},     {"", 0, false},     {" 42 ", -1, true},
                        {"+7", -1, true},   {"4.5", -1, false}, {"abc", -1, false}, {"9223372036854775808", -1, false}};
  for (const Case& c : cases) {
    // The same key is given a new text in each round.
    values.setActive({{"k", c.text}});
    if (c.asBool < 0) {
      EXPECT_THROW(values.getBool("k"), RemoteConfigError) << c.text;
    } else {
      EXPECT_EQ(values.getBool("k"), c.asBool == 1) << c.text;
    }
    if (c.isLong) {
      EXPECT_NO_THROW(values.getLong("k")) << c.text;
    } else {
      EXPECT_THROW(values.getLong("k"), RemoteConfigError) << c.text;
    }
  }
  try {
    values.setActive({{"secret", "Zq7Lm3Rx!4"}});
    values.getLong("secret");
    // Reached only if the text, which is no number, was converted without an error.
    FAIL();
  } catch (const RemoteConfigError& e) {
    // The message is searched for the beginning of the value, so quoting it cut short after that
    // part would fail as well.
    EXPECT_EQ(std::string(e.what()).find("Zq7Lm3Rx"), std::string::npos) << "errors never quote the value";
  }
}

}  // namespace
}  // namespace zibbo
