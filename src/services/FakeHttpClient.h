#pragma once
// HttpClient for tests: scripted answers per address or from a handler, every request kept.
// Fixed answers obey the request's size cap as the real client does.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/HttpClient.h"

namespace zibbo {

class FakeHttpClient final : public HttpClient {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  // A 2xx answer carrying `body`.
  static HttpResponse answer(std::string_view body, long status = 200);
  static HttpResponse failure(HttpFailure failure, std::string error, long status = 0);

  void respond(std::string url, HttpResponse response);
  // Asked for addresses without a fixed answer (may block, to hold a request in flight).
  void setHandler(Handler handler);

  HttpResponse get(const HttpRequest& request) override;

  // The requests seen, in order (their cancel flags are not kept).
  std::vector<HttpRequest> requests() const;
  std::size_t requestCount() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, HttpResponse, std::less<>> answers_;
  Handler handler_;
  std::vector<HttpRequest> requests_;
};

}  // namespace zibbo
