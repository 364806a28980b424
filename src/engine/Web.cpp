/*
 * Turns an address into bytes, and on request a picture, on worker threads. get() checks the
 * address on the caller's thread and either refuses it or queues a Job; a worker takes the job in
 * run(), perform() fills a WebResult, and the callback is posted to the main-thread queue. mutex_
 * guards waiting_, running_ and stopping_, while cancel_ is atomic because workers and the HTTP
 * request look at it without the lock. fileRoots_ has no lock and relies on addFileRoot() and
 * get() sharing one thread.
 */
#include "engine/Web.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "core/UrlEscape.h"
#include "engine/DataFolder.h"
#include "engine/ImageDecoder.h"
#include "services/HttpClient.h"

namespace zibbo {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxRedirects = 5;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Compares whole path parts, so "a/../b" is caught and "a..b" is not.
bool hasParentStep(const fs::path& p) {
  return std::any_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

void readFile(const fs::path& file, std::size_t maxBytes, WebResult& r) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    r.error = "no such file";
    return;
  }
  // The size is asked first so that a file over the cap is not pulled into memory; exactly
  // maxBytes still passes.
  const auto size = fs::file_size(file, ec);
  if (ec) {
    r.error = "cannot read the file: " + ec.message();
    return;
  }
  if (size > maxBytes) {
    r.error = "larger than the size cap";
    return;
  }
  std::ifstream in(file, std::ios::binary);
  r.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A stream that did not open reads as empty and would otherwise pass for an empty file with
  // status 200.
  if (!in.is_open() || in.bad()) {
    r.bytes.clear();
    r.error = "cannot read the file";
  } else if (r.bytes.size() > maxBytes) {  // it grew meanwhile
    r.bytes.clear();
    r.error = "larger than the size cap";
  } else {
    r.status = 200;
  }
}

}  // namespace

Web::Web(HttpClient& http, MainThreadQueue& queue, const DataFolder& dataFolder, int workers)
    : http_(http), queue_(queue), dataFolder_(dataFolder) {
  if (workers < 1) throw std::logic_error("Web:Web");
  workers_.reserve(static_cast<std::size_t>(workers));
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { run(); });
}

Web::~Web() {
  {
    // stopping_ changes under the mutex, so a worker about to sleep in run() cannot miss the
    // wake-up that follows.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  cancel_ = true;
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

void Web::addFileRoot(const fs::path& root) {
  std::error_code ec;
  fs::path canonical = fs::canonical(root, ec);
  if (ec) {
    log::warning("Web: no such folder for file addresses: " + root.string());
    return;
  }
  fileRoots_.push_back(std::move(canonical));
}

void Web::getTexture(std::string url, Callback done) {
  WebOptions options;
  options.texture = true;
  get(std::move(url), options, std::move(done));
}

void Web::get(std::string url, WebOptions options, Callback done) {
  // Written as a negated comparison so that a NaN timeout is rejected too.
  if (!done || !(options.timeoutSeconds > 0.0)) throw std::logic_error("Web:get");
  Job job{std::move(url), options, {}, nullptr, std::move(done)};
  if (options.texture) {
    // Looked up here, so the worker only uses the pointer carried in the job.
    job.decoder = Services::find<ImageDecoder>();
    if (!job.decoder) return refuse(job, "no picture decoder is registered");
  }
  if (startsWithNoCase(job.url, "http://") || startsWithNoCase(job.url, "https://")) return post(std::move(job));
  if (!startsWithNoCase(job.url, "file://")) return refuse(job, "only http, https and file addresses are read");
  std::string why;
  // A non-empty `file` is also what later sends perform() to the disk instead of the HTTP client.
  job.file = fileFor(job.url, why);
  if (job.file.empty()) return refuse(job, why);
  post(std::move(job));
}

fs::path Web::fileFor(const std::string& url, std::string& why) const {
  std::string rest = url.substr(std::string_view("file://").size());
  if (startsWithNoCase(rest, "localhost/")) rest.erase(0, std::string_view("localhost").size());
  if (rest.empty() || rest.front() != '/') {
    why = "a file address needs an absolute path";
    return {};
  }
  // The game builds these addresses from plain paths; escaped ones are read as escaped.
  fs::path path(rest);
  std::error_code ec;
  // A name that exists as written wins, so a real "/d/50%.png" is not decoded; a missing
  // "/d/a%20b.png" is tried as "/d/a b.png".
  if (rest.find('%') != std::string::npos && !fs::exists(path, ec)) path = fs::path(UrlEscape::percentDecode(rest));
  // Checked after decoding as well, because "%2e%2e" becomes ".." only there.
  if (path.native().find('\0') != std::string::npos || hasParentStep(fs::path(rest)) || hasParentStep(path)) {
    why = "\"..\" and NUL are not allowed in a file address";
    return {};
  }
  const bool allowed = dataFolder_.contains(path) || std::any_of(fileRoots_.begin(), fileRoots_.end(), [&](auto& r) {
                         return DataFolder::isInside(path, r);
                       });
  if (!allowed) {
    why = "the file is outside the data folder";
    return {};
  }
  return path;
}

void Web::refuse(const Job& job, const std::string& why) {
  log::warning("Web: refused \"" + job.url + "\": " + why);
  WebResult r;
  r.url = job.url;
  r.error = "refused: " + why;
  queue_.post([done = job.done, r = std::move(r)]() mutable { done(std::move(r)); });
}

void Web::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    // Running jobs do not count: with 64 waiting, the next is refused. The job is moved only when
    // accepted, so refuse() below still has its address and callback, and runs after the lock is
    // released.
    if (waiting_.size() < kMaxWaiting) {
      waiting_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  refuse(job, "too many requests at once");
}

std::size_t Web::busy() const {
  std::lock_guard lock(mutex_);
  return waiting_.size() + running_;
}

// Results are posted before running_ drops, so on return they are in the queue, though their
// callbacks may not have run yet.
void Web::waitIdle() const {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (running_ == 0 && waiting_.empty()); });
}

void Web::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
      // Raised under the same lock as the pop, so busy() and waitIdle() cannot see a job that is
      // neither waiting nor running.
      ++running_;
    }
    WebResult result = perform(job);
    if (!cancel_) queue_.post([done = std::move(job.done), r = std::move(result)]() mutable { done(std::move(r)); });
    std::lock_guard lock(mutex_);
    --running_;
    if (running_ == 0 && waiting_.empty()) idle_.notify_all();
  }
}

WebResult Web::perform(const Job& job) {
  WebResult r;
  r.url = job.url;
  // An exception leaving a thread would end the program, so each one becomes an error text here.
  try {
    if (!job.file.empty()) {
      r.fromFile = true;
      readFile(job.file, job.options.maxBytes, r);
    } else {
      HttpRequest request{job.url, job.options.timeoutSeconds, job.options.maxBytes, kMaxRedirects, &cancel_};
      HttpResponse response = http_.get(request);
      r.status = response.status;
      if (response.ok())
        r.bytes = std::move(response.bytes);
      else
        r.error = response.error.empty() ? std::string("failed") : std::move(response.error);
    }
    // A picture that fails to decode keeps its status, such as 200, so success has to be judged by
    // ok().
    if (r.ok() && job.options.texture) {
      if (auto image = job.decoder->decode(r.bytes))
        r.texture = std::move(*image);
      else
        r.error = "not a picture that can be read";
    }
  } catch (const std::exception& e) {
    r.error = e.what();
  } catch (...) {
    r.error = "failed";
  }
  if (!r.ok()) {
    r.bytes.clear();
    if (!cancel_) log::warning("Web: GET \"" + r.url + "\" failed: " + r.error);
  }
  return r;
}

}  // namespace zibbo
