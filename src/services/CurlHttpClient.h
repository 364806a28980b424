#pragma once
// HttpClient on libcurl: http and https only (redirects too), certificate checks on, no
// cookies, the loopback never through a proxy. Each call uses its own handle, so any number
// of worker threads may call at once. The library is loaded by the first request; without it
// every request fails as a transport failure saying so.
#include "services/HttpClient.h"

namespace zibbo {

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  // Throws std::logic_error("CurlHttpClient:get") for a timeout that is not positive or a
  // negative redirect limit.
  HttpResponse get(const HttpRequest& request) override;
};

}  // namespace zibbo
