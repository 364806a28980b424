// The libcurl client against a small HTTP server on the loopback, and the fake's scripting.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "services/CurlHttpClient.h"
#include "services/FakeHttpClient.h"

namespace zibbo {
namespace {

using namespace std::chrono_literals;

// Serves a few fixed paths on 127.0.0.1, one connection at a time, until destroyed.
class LoopbackServer {
 public:
  // Far above the 1000-byte cap of the size test, and used there as the exact cap too.
  static constexpr std::size_t kBigSize = 100'000;

  // The socket is bound and listening before the thread starts, so a client may connect as soon as
  // the constructor returns and waits in the backlog until it is accepted.
  LoopbackServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_ < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back; parallel test
    // runs do not collide on a fixed number.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 8) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("bind");
    port_ = ntohs(addr.sin_port);
    // Started last, because serve() uses listen_ right away.
    thread_ = std::thread([this] { serve(); });
  }

  ~LoopbackServer() {
    // The order matters: raise the flag, wait for the thread, then close the socket. Closing first
    // would leave the thread polling a descriptor that is closed or already reused.
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      // Waiting in slices of 50 ms lets the loop notice stop_; a blocking accept could keep the
      // destructor's join waiting forever.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int conn = ::accept(listen_, nullptr, nullptr);
      if (conn < 0) continue;
      // Runs on the server's only thread, so another client waits until this one is done. The
      // connection is closed here however handle() returns.
      handle(conn);
      ::close(conn);
    }
  }

  // Waits up to `limit` for the client to hang up (or the server to stop).
  bool holdOpen(int conn, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      pollfd p{conn, POLLIN, 0};
      // Short slices again, so that a stop does not have to wait for the full limit.
      if (::poll(&p, 1, 20) > 0) {
        char buf[256];
        // Zero means the client hung up and a negative result is an error. Bytes that do arrive
        // are read and dropped.
        if (::recv(conn, buf, sizeof buf, 0) <= 0) return false;
      }
    }
    // True only when the limit ran out with the client still connected and the server still
    // running.
    return !stop_;
  }

  // One send may take only part of the data, so it repeats from the first unsent byte.
  // MSG_NOSIGNAL turns writing to a client that has left into an error; otherwise SIGPIPE could
  // end the whole test process, for example when the size cap cuts /big short.
  static bool sendAll(int conn, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = ::send(conn, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  // extra holds whole header lines, each with its own line ending. Without a length the body ends
  // where the connection closes, so the client cannot know its size in advance.
  static std::string reply(const std::string& status, const std::string& body, const std::string& extra = {},
                           bool withLength = true) {
    std::string r = "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + extra;
    if (withLength) r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return r + "\r\n" + body;
  }

  // Reads until the blank line that ends the headers, with bounds on size and time so that a
  // silent client cannot block the server. A request without two spaces in it gets no reply.
  void handle(int conn) {
    std::string request;
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 &&
           std::chrono::steady_clock::now() < end) {
      pollfd p{conn, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[1024];
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<std::size_t>(n));
    }
    // In "GET /hello HTTP/1.1" the path lies between the first two spaces. If there is no space,
    // first + 1 wraps to 0, the second search fails as well and the check below returns.
    const auto first = request.find(' ');
    const auto second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    const std::string path = request.substr(first + 1, second - first - 1);

    if (path == "/hello") {
      sendAll(conn, reply("200 OK", "hello"));
    } else if (path == "/big") {
      sendAll(conn, reply("200 OK", std::string(kBigSize, 'x')));
    } else if (path == "/big-unsized") {
      sendAll(conn, reply("200 OK", std::string(kBigSize, 'x'), {}, false));
    } else if (path == "/slow") {
      // Headers and one byte, then nothing until the client gives up.
      if (sendAll(conn, "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 10\r\n\r\na")) holdOpen(conn, 5s);
    } else if (path.rfind("/redirect/", 0) == 0) {
      // The prefix is 10 characters long. /redirect/5 answers with five redirects, for 5 down to
      // 1, and /redirect/0 then lands.
      const int n = std::stoi(path.substr(10));
      if (n <= 0)
        sendAll(conn, reply("200 OK", "landed"));
      else
        sendAll(conn, reply("302 Found", "", "Location: /redirect/" + std::to_string(n - 1) + "\r\n"));
    } else if (path == "/to-file") {
      sendAll(conn, reply("302 Found", "", "Location: file:///etc/hostname\r\n"));
    } else {
      // The body is there to show that the client does not hand on the text of an error page.
      sendAll(conn, reply("404 Not Found", "nope"));
    }
  }

  int listen_ = -1;
  int port_ = 0;
  // Written by the test's thread and read by the server's, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // The default cap is 1 MiB, well above the largest body served here, so a test that is not about
  // size never meets it.
  HttpResponse get(const std::string& path, std::size_t maxBytes = 1 << 20, double timeout = 5.0,
                   const std::atomic<bool>* cancel = nullptr) {
    HttpRequest request;
    request.url = server.url(path);
    request.maxBytes = maxBytes;
    request.timeoutSeconds = timeout;
    request.maxRedirects = 5;
    // Only a pointer is passed, so the flag has to outlive the call.
    request.cancel = cancel;
    return client.get(request);
  }

  LoopbackServer server;
  CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, AnswersAndStatuses) {
  struct Case {
    const char* path;
    HttpFailure failure;
    long status;
    const char* body;
  };
  // A failure found after the headers keeps the last status received: the refused redirects report
  // 302 along with their own failure kind, and their body stays empty.
  const Case cases[] = {
      {"/hello", HttpFailure::None, 200, "hello"},       {"/missing", HttpFailure::HttpStatus, 404, ""},
      {"/redirect/5", HttpFailure::None, 200, "landed"},  // exactly the limit
      {"/redirect/6", HttpFailure::Transport, 302, ""},   // one too many
      {"/to-file", HttpFailure::InvalidUrl, 302, ""},     // never leaves http(s)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse r = get(c.path);
    EXPECT_EQ(r.failure, c.failure) << r.error;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.text(), c.body);
    // An error text is present exactly when the request failed.
    EXPECT_EQ(r.ok(), r.error.empty());
  }
}

TEST_F(CurlHttpClientTest, SizeCapAbortsTheTransfer) {
  // Declared length over the cap, an undeclared one that runs over, and a body exactly at it.
  EXPECT_EQ(get("/big", 1000).failure, HttpFailure::TooLarge);
  // With no declared length the cap can only trip while bytes arrive; the part already received is
  // dropped.
  const HttpResponse unsized = get("/big-unsized", 1000);
  EXPECT_EQ(unsized.failure, HttpFailure::TooLarge);
  EXPECT_TRUE(unsized.bytes.empty());
  // The cap is inclusive: 100,000 bytes pass under a cap of 100,000.
  const HttpResponse exact = get("/big", LoopbackServer::kBigSize);
  EXPECT_TRUE(exact.ok()) << exact.error;
  EXPECT_EQ(exact.bytes.size(), LoopbackServer::kBigSize);
}

TEST_F(CurlHttpClientTest, TimeoutEndsAStalledTransfer) {
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse r = get("/slow", 1 << 20, 0.3);
  EXPECT_EQ(r.failure, HttpFailure::Timeout) << r.error;
  // One body byte came before the stall, but a failed transfer returns none.
  EXPECT_TRUE(r.bytes.empty());
  // The server holds the connection for 5 s; only the timeout can have ended it this soon.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST_F(CurlHttpClientTest, CancelFlagAbortsATransfer) {
  std::atomic<bool> cancel{false};
  // Raises the flag from another thread, because get() blocks this one until the transfer ends.
  std::thread canceller([&] {
    std::this_thread::sleep_for(100ms);
    cancel = true;
  });
  // The timeout of 30 s is too long to interfere, and a hang-up by the server after 5 s would
  // leave the declared 10 bytes incomplete, so Cancelled can only come from the flag.
  const HttpResponse r = get("/slow", 1 << 20, 30.0, &cancel);
  // Joined before the checks; destroying a thread that is still joinable would terminate the
  // program.
  canceller.join();
  EXPECT_EQ(r.failure, HttpFailure::Cancelled) << r.error;
}

TEST(CurlHttpClient, RefusesOtherSchemesWithoutConnecting) {
  CurlHttpClient client;
  // The last two have no foreign scheme: one is empty, the other has no host. The request is
  // refused with a reason and does not throw.
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "javascript:alert(1)", "", "http://"}) {
    SCOPED_TRACE(url);
    HttpRequest request;
    request.url = url;
    const HttpResponse r = client.get(request);
    EXPECT_EQ(r.failure, HttpFailure::InvalidUrl);
    EXPECT_FALSE(r.error.empty());
  }
}

// Limits that make no sense are a caller's mistake and throw, unlike a bad address, which is
// reported in the response.
TEST(CurlHttpClient, ImpossibleLimitsThrow) {
  CurlHttpClient client;
  HttpRequest request;
  request.url = "http://127.0.0.1/";
  request.timeoutSeconds = 0;
  EXPECT_THROW(client.get(request), std::logic_error);
  // Made valid again, so that the second throw can only come from the redirect limit.
  request.timeoutSeconds = 1;
  request.maxRedirects = -1;
  EXPECT_THROW(client.get(request), std::logic_error);
}

TEST(FakeHttpClient, FixedAnswersHandlerAndRecord) {
  FakeHttpClient fake;
  fake.respond("https://a/x", FakeHttpClient::answer("0123456789"));
  fake.respond("https://a/gone", FakeHttpClient::answer("", 410));
  fake.setHandler([](const HttpRequest& r) { return FakeHttpClient::answer("handled " + r.url); });

  HttpRequest request;
  request.url = "https://a/x";
  EXPECT_EQ(fake.get(request).text(), "0123456789");
  request.maxBytes = 9;  // the cap holds for scripted answers too
  EXPECT_EQ(fake.get(request).failure, HttpFailure::TooLarge);
  request.url = "https://a/gone";
  // A status of 410 is turned into a failure, as the real client does with 404.
  EXPECT_EQ(fake.get(request).failure, HttpFailure::HttpStatus);
  request.url = "https://b/";
  request.maxBytes = 100;
  EXPECT_EQ(fake.get(request).text(), "handled https://b/");

  const auto seen = fake.requests();
  // Failed requests are recorded as well, in call order and with the limits they had at the time.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].maxBytes, 9u);
  EXPECT_EQ(seen[3].url, "https://b/");
}

TEST(FakeHttpClient, UnscriptedAddressFails) {
  FakeHttpClient fake;
  HttpRequest request;
  request.url = "https://nowhere/";
  const HttpResponse r = fake.get(request);
  // With neither a fixed answer nor a handler the fake reports a failed transfer and does not
  // throw.
  EXPECT_EQ(r.failure, HttpFailure::Transport);
  EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace zibbo
