#pragma once
// The one way out to the web: a blocking GET, called from worker threads only. Services and
// the engine's web requests both go through it, so limits and certificate checks are the same
// everywhere.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zibbo {

enum class HttpFailure {
  None,
  InvalidUrl,  // not an http or https address
  Timeout,
  TooLarge,    // the body passed the size cap and the transfer was aborted
  HttpStatus,  // the server answered, but not with 2xx
  Transport,   // DNS, connection, TLS, too many redirects, ...
  Cancelled,
};

struct HttpRequest {
  std::string url;
  double timeoutSeconds = 30.0;
  std::size_t maxBytes = 8u << 20;
  int maxRedirects = 5;
  // Checked while the transfer runs; setting it aborts the request.
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
  long status = 0;  // 0 when no answer arrived
  std::vector<std::uint8_t> bytes;
  HttpFailure failure = HttpFailure::None;
  std::string error;  // empty on success

  bool ok() const { return failure == HttpFailure::None; }
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Never throws; every problem comes back as a failure with its error text.
  virtual HttpResponse get(const HttpRequest& request) = 0;
};

}  // namespace zibbo
