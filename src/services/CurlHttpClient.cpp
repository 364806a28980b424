/*
 * Performs one blocking HTTP GET per call, on a libcurl handle made and cleaned up within that
 * call. The request is checked first, then libcurl is loaded if need be, the options are set and
 * the transfer runs. Two callbacks share a Transfer on the caller's stack: one gathers the body
 * under the size cap, the other watches the cancel flag. The result code and the HTTP status then
 * decide between a failure and a response that takes over the body.
 */
#include "services/CurlHttpClient.h"

// Only the library's types and constants: its functions are looked up when first needed.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/SharedLibrary.h"

namespace zibbo {

namespace {

struct Transfer {
  const HttpRequest* request;
  std::vector<std::uint8_t> bytes;
  bool tooLarge = false;
};

// libcurl hands over the body in pieces, and a return other than n aborts the transfer. A body of
// exactly maxBytes passes; with a cap of 100 and 90 held, a piece of 16 makes 106 and stops it.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->bytes.size() + n > t->request->maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts with CURLE_WRITE_ERROR
  }
  t->bytes.insert(t->bytes.end(), data, data + n);
  return n;
}

// A non-zero return makes perform end with CURLE_ABORTED_BY_CALLBACK. With a null cancel pointer
// the transfer just runs on.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<Transfer*>(user);
  return t->request->cancel && t->request->cancel->load() ? 1 : 0;
}

bool hasWebScheme(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return url.size() > prefix.size();
  };
  return startsWith("http://") || startsWith("https://");
}

HttpResponse failed(HttpFailure failure, std::string error, long status = 0) {
  HttpResponse r;
  r.status = status;
  r.failure = failure;
  r.error = std::move(error);
  return r;
}

// libcurl, loaded on the first request: with its TLS, name and directory libraries it is
// several megabytes of a process that mostly never goes on line.
struct Curl {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) init = nullptr;
  // Variadic, so the compiler does not convert arguments to the type an option expects: numbers
  // must be passed as long or curl_off_t, hence the L suffixes and casts in get.
  CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
  decltype(&curl_easy_cleanup) cleanup = nullptr;
  decltype(&curl_easy_strerror) strerror = nullptr;
  std::string error;  // why it is not there

  static const Curl& get() {
    static const Curl curl = load();
    return curl;
  }
  bool loaded() const { return error.empty(); }

 private:
  static Curl load() {
    Curl c;
    SharedLibrary library("libcurl.so.4");
    library.find(c.globalInit, "curl_global_init");
    library.find(c.init, "curl_easy_init");
    library.find(c.setopt, "curl_easy_setopt");
    library.find(c.perform, "curl_easy_perform");
    library.find(c.getinfo, "curl_easy_getinfo");
    library.find(c.cleanup, "curl_easy_cleanup");
    library.find(c.strerror, "curl_easy_strerror");
    c.error = library.error();
    if (c.loaded() && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl did not start";
    return c;
  }
};

}  // namespace

CurlHttpClient::CurlHttpClient() = default;

HttpResponse CurlHttpClient::get(const HttpRequest& request) {
  // Written as a negation so that NaN is refused too; `<= 0.0` would let it through.
  if (!(request.timeoutSeconds > 0.0) || request.maxRedirects < 0) throw std::logic_error("CurlHttpClient:get");
  if (!hasWebScheme(request.url)) return failed(HttpFailure::InvalidUrl, "not an http or https address");

  const Curl& lib = Curl::get();
  if (!lib.loaded()) return failed(HttpFailure::Transport, lib.error);
  CURL* curl = lib.init();
  if (!curl) return failed(HttpFailure::Transport, "could not start a transfer");

  Transfer transfer{&request, {}, false};
  char errorText[CURL_ERROR_SIZE] = {};
  // Rounds up because libcurl takes 0 as no limit: 0.0004 seconds becomes 1 ms. The cap of a day
  // keeps a huge or infinite value within long.
  const long timeoutMs = static_cast<long>(std::ceil(std::min(request.timeoutSeconds, 86400.0) * 1000.0));

  lib.setopt(curl, CURLOPT_URL, request.url.c_str());
  lib.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Holds redirects to the same schemes, since hasWebScheme sees only the first address.
  lib.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
  lib.setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  // Keeps libcurl from using signals for its timeouts, which matters in a program with several
  // threads.
  lib.setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  lib.setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  lib.setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  lib.setopt(curl, CURLOPT_USERAGENT, "Zibbo");
  // A declared length over the cap stops the transfer before any of the body arrives.
  lib.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  lib.setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
  lib.setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Without this libcurl does not call onProgress, and cancel would have no effect.
  lib.setopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib.setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
  lib.setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  lib.setopt(curl, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode code = lib.perform(curl);
  long status = 0;
  // Must come before cleanup, which frees the handle. The status stays 0 when no response arrived.
  lib.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  lib.cleanup(curl);

  const std::string detail = errorText[0] ? std::string(errorText) : std::string(lib.strerror(code));
  switch (code) {
    case CURLE_OK:
      break;
    case CURLE_OPERATION_TIMEDOUT:
      return failed(HttpFailure::Timeout, "timed out: " + detail, status);
    case CURLE_FILESIZE_EXCEEDED:
      return failed(HttpFailure::TooLarge, "larger than the size cap", status);
    case CURLE_WRITE_ERROR:
      // Tells the stop made by onBody apart from other write errors, which share this code.
      if (transfer.tooLarge) return failed(HttpFailure::TooLarge, "larger than the size cap", status);
      return failed(HttpFailure::Transport, detail, status);
    case CURLE_ABORTED_BY_CALLBACK:
      return failed(HttpFailure::Cancelled, "cancelled", status);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return failed(HttpFailure::InvalidUrl, detail, status);
    default:
      return failed(HttpFailure::Transport, detail, status);
  }
  // With redirects followed, this is the last response's status. A 204 passes with no bytes; a 404
  // fails and its body is dropped.
  if (status < 200 || status > 299) return failed(HttpFailure::HttpStatus, "HTTP " + std::to_string(status), status);

  HttpResponse r;
  r.status = status;
  r.bytes = std::move(transfer.bytes);
  return r;
}

}  // namespace zibbo
