/*
 * Records each request, then looks for an answer: first a fixed one for the exact URL, then the
 * handler, and last a Transport failure. The mutex guards the answers, the handler and the request
 * log.
 */
#include "services/FakeHttpClient.h"

namespace zibbo {

HttpResponse FakeHttpClient::answer(std::string_view body, long status) {
  HttpResponse r;
  r.status = status;
  r.bytes.assign(body.begin(), body.end());
  // A status outside 200 to 299 drops the body: answer("x", 404) has no bytes, the HttpStatus
  // failure and the error "HTTP 404".
  if (status < 200 || status > 299) {
    r.bytes.clear();
    r.failure = HttpFailure::HttpStatus;
    r.error = "HTTP " + std::to_string(status);
  }
  return r;
}

HttpResponse FakeHttpClient::failure(HttpFailure failure, std::string error, long status) {
  HttpResponse r;
  r.status = status;
  r.failure = failure;
  r.error = std::move(error);
  return r;
}

void FakeHttpClient::respond(std::string url, HttpResponse response) {
  std::lock_guard lock(mutex_);
  answers_[std::move(url)] = std::move(response);
}

void FakeHttpClient::setHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

HttpResponse FakeHttpClient::get(const HttpRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    HttpRequest kept = request;
    // The log may outlive the caller's cancel flag, so the kept copy must not refer to it.
    kept.cancel = nullptr;
    requests_.push_back(std::move(kept));
    auto it = answers_.find(request.url);
    if (it != answers_.end()) {
      // A body exactly at the cap passes; with maxBytes 4, five bytes fail. Handler answers are
      // not checked against the cap.
      if (it->second.bytes.size() > request.maxBytes)
        return failure(HttpFailure::TooLarge, "larger than the size cap", it->second.status);
      return it->second;
    }
    handler = handler_;
  }
  // Outside the lock, so a handler may block while other requests go on.
  if (handler) return handler(request);
  return failure(HttpFailure::Transport, "no answer for " + request.url);
}

std::vector<HttpRequest> FakeHttpClient::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t FakeHttpClient::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

}  // namespace zibbo
