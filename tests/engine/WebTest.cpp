// Web GET: file addresses confined to the data folder, http through the client, results only
// on the main-thread queue, the worker bound, and shutdown with requests in flight.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/DataFolder.h"
#include "engine/ImageDecoder.h"
#include "engine/Web.h"
#include "services/FakeHttpClient.h"
#include "support/TempDir.h"
#include "support/TextImageDecoder.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The parent folders are made first, since an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the text is on disk before any request reads it.
void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class WebTest : public ::testing::Test {
 protected:
  // outside.txt lies beside the data folder, not in it: it is the file the refusal tests try to
  // reach by various routes.
  WebTest() : data(temp / "data") { writeFile(temp / "outside.txt", "secret"); }

  // Takes one request from start to answer on the test's thread: waitIdle() lets the workers
  // finish, then drain() runs the callback, which fills the local result. The callback captures
  // that local by reference, so the drain has to come before the return. With no answer a failure
  // is recorded and a default WebResult comes back, so the calling test can carry on.
  WebResult fetch(const std::string& url, WebOptions options = {}) {
    std::optional<WebResult> result;
    web.get(url, options, [&](WebResult r) { result = std::move(r); });
    // Refused addresses pass through here too, so this also holds them to answering through the
    // queue and not from inside the call.
    EXPECT_FALSE(result) << "the callback ran inside get()";
    web.waitIdle();
    queue.drain();
    EXPECT_TRUE(result) << "no result for " << url;
    return result ? *result : WebResult{};
  }

  std::string fileUrl(const fs::path& p) const { return "file://" + p.string(); }

  test::TempDir temp;
  DataFolder data;
  FakeHttpClient http;
  MainThreadQueue queue;
  // Declared last because it is built from the three members above it, and so that it is destroyed
  // before them.
  Web web{http, queue, data};
};

TEST_F(WebTest, FileInsideTheDataFolderArrivesOnTheDrainingThread) {
  // The space in the name goes into the address as it is; the next test covers the escaped form.
  writeFile(temp / "data" / "cache" / "a b.png", "picture bytes");
  std::optional<WebResult> result;
  std::thread::id ranOn;
  web.get(fileUrl(data.path() / "cache" / "a b.png"), [&](WebResult r) {
    ranOn = std::this_thread::get_id();
    result = std::move(r);
  });
  // Idle means the work is finished, not delivered: the answer sits in the queue as one pending
  // entry until this thread drains it.
  web.waitIdle();
  EXPECT_FALSE(result);
  EXPECT_EQ(queue.pending(), 1u);
  queue.drain();
  ASSERT_TRUE(result);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(result->ok()) << result->error;
  EXPECT_TRUE(result->fromFile);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->text(), "picture bytes");
  EXPECT_EQ(http.requestCount(), 0u);
}

TEST_F(WebTest, OtherFormsOfFileAddress) {
  writeFile(temp / "data" / "a b.txt", "spaced");
  EXPECT_EQ(fetch("file://localhost" + (data.path() / "a b.txt").string()).text(), "spaced");
  EXPECT_EQ(fetch(fileUrl(data.path()) + "/a%20b.txt").text(), "spaced");
  EXPECT_EQ(fetch("FILE://" + (data.path() / "a b.txt").string()).text(), "spaced");
}

TEST_F(WebTest, AddressesOutsideAreRefusedAndLogged) {
  // Both links have names inside the data folder but lead out of it, one straight to the file and
  // one through its parent folder. A check on the address text alone would let them pass.
  fs::create_symlink(temp / "outside.txt", temp / "data" / "link.txt");
  fs::create_symlink(temp.path(), temp / "data" / "up");
  // The routes out are a plain outside path, parent steps written openly and percent-encoded, the
  // two links, a name standing where the host belongs, an absolute system path, schemes other than
  // file and http, and an empty address.
  const std::string escapes[] = {
      fileUrl(temp / "outside.txt"),
      fileUrl(data.path()) + "/../outside.txt",
      fileUrl(data.path()) + "/%2E%2E/outside.txt",
      fileUrl(data.path() / "link.txt"),
      fileUrl(data.path() / "up" / "outside.txt"),
      "file://outside.txt",
      "file:///etc/hostname",
      "ftp://example.com/x.png",
      "javascript:alert(1)",
      "data:text/plain,hi",
      "",
  };
  for (const auto& url : escapes) {
    SCOPED_TRACE(url);
    // A new capture for each address, so a line logged for an earlier one cannot satisfy the check
    // below.
    log::Capture capture;
    const WebResult r = fetch(url);
    EXPECT_FALSE(r.ok());
    // rfind with position 0 can match only at the start, so this tests that the error begins with
    // "refused".
    EXPECT_EQ(r.error.rfind("refused", 0), 0u) << r.error;
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_TRUE(capture.contains("Web: refused")) << url;
  }
  EXPECT_EQ(http.requestCount(), 0u);
}

TEST_F(WebTest, FileFailuresAreErrors) {
  writeFile(temp / "data" / "ten.txt", "0123456789");
  log::Capture capture;
  WebOptions small;
  // The cap is inclusive: the ten-byte file fails with a cap of 9 and arrives whole with a cap of
  // 10.
  small.maxBytes = 9;
  EXPECT_EQ(fetch(fileUrl(data.path() / "ten.txt"), small).error, "larger than the size cap");
  small.maxBytes = 10;
  EXPECT_EQ(fetch(fileUrl(data.path() / "ten.txt"), small).text(), "0123456789");
  const WebResult missing = fetch(fileUrl(data.path() / "missing.txt"));
  EXPECT_FALSE(missing.ok());
  EXPECT_TRUE(capture.contains("missing.txt"));
}

TEST_F(WebTest, FurtherFileRootIsReadable) {
  writeFile(temp / "game" / "boards.txt", "boards");
  // The same address is refused before its folder is added and read afterwards, so the change
  // comes from addFileRoot alone. The last check shows that adding "game" does not open its parent
  // folder.
  EXPECT_FALSE(fetch(fileUrl(temp / "game" / "boards.txt")).ok());
  web.addFileRoot(temp / "game");
  EXPECT_EQ(fetch(fileUrl(temp / "game" / "boards.txt")).text(), "boards");
  EXPECT_FALSE(fetch(fileUrl(temp / "outside.txt")).ok());
}

TEST_F(WebTest, HttpGoesThroughTheClientWithTheRequestsLimits) {
  http.respond("https://cdn.example/a.json", FakeHttpClient::answer("{}"));
  http.respond("http://cdn.example/slow", FakeHttpClient::failure(HttpFailure::Timeout, "timed out"));
  http.respond("https://cdn.example/big", FakeHttpClient::answer(std::string(2000, 'x')));

  WebOptions options;
  options.timeoutSeconds = 2.5;
  // The cap of 1000 lies between the two-byte answer and the 2000-byte one, so one set of options
  // serves both outcomes. The client is given the cap as well, as the recorded request shows.
  options.maxBytes = 1000;
  const WebResult ok = fetch("https://cdn.example/a.json", options);
  EXPECT_TRUE(ok.ok());
  EXPECT_FALSE(ok.fromFile);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.text(), "{}");
  // at() throws if nothing was sent, where indexing an empty list would be undefined. 2.5 has an
  // exact binary form, so comparing for equality is sound.
  const auto sent = http.requests().at(0);
  EXPECT_EQ(sent.timeoutSeconds, 2.5);
  EXPECT_EQ(sent.maxBytes, 1000u);

  log::Capture capture;
  EXPECT_EQ(fetch("http://cdn.example/slow", options).error, "timed out");
  EXPECT_EQ(fetch("https://cdn.example/big", options).error, "larger than the size cap");
  EXPECT_TRUE(capture.contains("Web: GET \"http://cdn.example/slow\" failed: timed out"));
}

TEST_F(WebTest, TextureRequests) {
  writeFile(temp / "data" / "pic.txt", "3x2");
  writeFile(temp / "data" / "junk.txt", "junk");
  {
    log::Capture capture;
    WebResult r;
    // No waitIdle() here: without a decoder the refusal is already queued when getTexture()
    // returns, so a drain is enough.
    web.getTexture(fileUrl(data.path() / "pic.txt"), [&](WebResult got) { r = std::move(got); });
    queue.drain();
    EXPECT_EQ(r.error, "refused: no picture decoder is registered");
    EXPECT_TRUE(capture.contains("no picture decoder"));
  }
  test::TextImageDecoder decoder;
  // Declared after the decoder it points to, so the registration ends before the decoder is
  // destroyed.
  ScopedService<ImageDecoder> registered(&decoder);
  WebOptions texture;
  texture.texture = true;
  const WebResult pic = fetch(fileUrl(data.path() / "pic.txt"), texture);
  ASSERT_TRUE(pic.ok()) << pic.error;
  EXPECT_EQ(pic.texture.width, 3);
  EXPECT_EQ(pic.texture.height, 2);
  EXPECT_EQ(pic.text(), "3x2");  // the bytes stay, for the cache
  // The file itself reads well, but a picture was asked for, so bytes that do not decode make the
  // whole request fail.
  const WebResult junk = fetch(fileUrl(data.path() / "junk.txt"), texture);
  EXPECT_FALSE(junk.ok());
  EXPECT_TRUE(junk.texture.empty());
}

// Mistakes by the caller are thrown at once from the call, unlike refusals and failed downloads,
// which reach the callback. They are a null callback, a timeout of zero and a worker count of
// zero.
TEST_F(WebTest, ImpossibleArgumentsThrow) {
  EXPECT_THROW(web.get("https://a/", nullptr), std::logic_error);
  WebOptions options;
  options.timeoutSeconds = 0;
  EXPECT_THROW(web.get("https://a/", options, [](WebResult) {}), std::logic_error);
  EXPECT_THROW(Web(http, queue, data, 0), std::logic_error);
}

// Holds every request until released, counting how many run at once.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  // The mutex guards this and the two fields below, since the workers and the test's thread both
  // use them.
  int active = 0;
  int most = 0;
  bool open = false;

  // Runs on the worker that makes the request and keeps it there. Waiting gives up the mutex, so
  // other workers can enter and be counted. Once the gate is open the request is answered with its
  // own address, even if it was cancelled too; otherwise it leaves as cancelled.
  HttpResponse pass(const HttpRequest& request) {
    std::unique_lock lock(mutex);
    ++active;
    most = std::max(most, active);
    changed.notify_all();
    // The cancel flag is a plain atomic, so look at it now and then.
    while (!open && !(request.cancel && request.cancel->load())) changed.wait_for(lock, 5ms);
    --active;
    if (!open) return FakeHttpClient::failure(HttpFailure::Cancelled, "cancelled");
    return FakeHttpClient::answer(request.url);
  }
  // Gives up after ten seconds and returns false, so workers that do not start fail the test
  // instead of hanging it.
  bool waitActive(int n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return active == n; });
  }
  // The gate stays open, so requests that start later go through without waiting.
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

TEST(WebWorkers, NoMoreRunAtOnceThanTheWorkers) {
  test::TempDir temp;
  DataFolder data(temp.path());
  FakeHttpClient http;
  Gate gate;
  http.setHandler([&](const HttpRequest& r) { return gate.pass(r); });
  MainThreadQueue queue;
  Web web(http, queue, data, 2);
  std::vector<std::string> arrived;
  // The callbacks run in drain() on this thread, so they can append to arrived without a lock.
  for (int i = 0; i < 5; ++i)
    web.get("https://a/" + std::to_string(i), [&](WebResult r) { arrived.push_back(r.text()); });
  ASSERT_TRUE(gate.waitActive(2));
  // Busy counts waiting requests as well as running ones: 2 held at the gate and 3 behind them.
  EXPECT_EQ(web.busy(), 5u);
  gate.release();
  web.waitIdle();
  queue.drain();
  EXPECT_EQ(gate.most, 2);
  EXPECT_EQ(arrived.size(), 5u);
}

TEST(WebWorkers, TooManyWaitingFailAtOnce) {
  test::TempDir temp;
  DataFolder data(temp.path());
  FakeHttpClient http;
  Gate gate;
  http.setHandler([&](const HttpRequest& r) { return gate.pass(r); });
  MainThreadQueue queue;
  Web web(http, queue, data, 1);
  int ok = 0;
  std::vector<std::string> errors;
  // push_back returns void, so the increment is cast to void to give both arms of the conditional
  // the same type.
  auto done = [&](WebResult r) { r.ok() ? void(++ok) : errors.push_back(r.error); };
  web.get("https://a/running", done);
  // The first request must be running before the others are added. Were it still waiting it would
  // take one of the kMaxWaiting places, and the refusal would come one request early.
  ASSERT_TRUE(gate.waitActive(1));
  for (std::size_t i = 0; i < Web::kMaxWaiting; ++i) web.get("https://a/" + std::to_string(i), done);
  log::Capture capture;
  web.get("https://a/one-too-many", done);
  // The gate is still shut, so the refusal is the only answer that can be in the queue.
  queue.drain();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "refused: too many requests at once");
  gate.release();
  web.waitIdle();
  queue.drain();
  EXPECT_EQ(ok, static_cast<int>(Web::kMaxWaiting) + 1);
}

TEST(WebWorkers, DestroyingCancelsWhatIsInFlight) {
  test::TempDir temp;
  DataFolder data(temp.path());
  FakeHttpClient http;
  Gate gate;
  http.setHandler([&](const HttpRequest& r) { return gate.pass(r); });
  MainThreadQueue queue;
  bool called = false;
  {
    // The inner scope destroys Web while one request is held and one waits. The gate is not
    // released, so the cancel flag is the held request's only way out.
    Web web(http, queue, data, 1);
    web.get("https://a/held", [&](WebResult) { called = true; });
    web.get("https://a/waiting", [&](WebResult) { called = true; });
    ASSERT_TRUE(gate.waitActive(1));
  }
  EXPECT_EQ(queue.drain(), 0u);
  EXPECT_FALSE(called);
  // The waiting request was dropped before it reached the client, so just the held one was
  // counted.
  EXPECT_EQ(http.requestCount(), 1u);
}

}  // namespace
}  // namespace zibbo
