#pragma once
// Web GET for the game: http and https through the HttpClient, and file:// for files inside
// the data folder or the game's own data (addresses come from remote settings, so nothing
// else is read). Requests run on a few worker threads; each result, success or failure,
// reaches its callback through the main-thread queue, never inside get().
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Image.h"

namespace zibbo {

class DataFolder;
class HttpClient;
class ImageDecoder;
class MainThreadQueue;

struct WebOptions {
  double timeoutSeconds = 30.0;
  std::size_t maxBytes = 8u << 20;
  bool texture = false;  // decode the bytes into `WebResult::texture`
};

struct WebResult {
  std::string url;
  long status = 0;  // the HTTP status; 200 for a file that was read
  std::vector<std::uint8_t> bytes;
  Image texture;      // texture requests only
  std::string error;  // empty on success
  bool fromFile = false;

  bool ok() const { return error.empty(); }
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

class Web {
 public:
  using Callback = std::function<void(WebResult)>;
  static constexpr int kDefaultWorkers = 4;
  // Requests waiting beyond this fail at once instead of piling up.
  static constexpr std::size_t kMaxWaiting = 64;

  // Borrows all three; they must outlive this.
  Web(HttpClient& http, MainThreadQueue& queue, const DataFolder& dataFolder, int workers = kDefaultWorkers);
  // Cancels what is in flight; callbacks that have not been posted never run.
  ~Web();
  Web(const Web&) = delete;
  Web& operator=(const Web&) = delete;

  // A further folder file:// addresses may read (the game's data on disk). Main thread, as
  // get() is.
  void addFileRoot(const std::filesystem::path& root);

  // Throws std::logic_error("Web:get") without a callback or with a timeout that is not positive.
  void get(std::string url, Callback done) { get(std::move(url), WebOptions{}, std::move(done)); }
  void get(std::string url, WebOptions options, Callback done);
  // Bytes and their picture, decoded by the registered ImageDecoder.
  void getTexture(std::string url, Callback done);

  // Requests waiting or running.
  std::size_t busy() const;
  // Until every request has posted its result (tests, quit).
  void waitIdle() const;

 private:
  struct Job {
    std::string url;
    WebOptions options;
    std::filesystem::path file;  // set for file:// addresses
    const ImageDecoder* decoder = nullptr;
    Callback done;
  };
  void refuse(const Job& job, const std::string& why);
  std::filesystem::path fileFor(const std::string& url, std::string& why) const;
  void post(Job job);
  void run();
  WebResult perform(const Job& job);

  HttpClient& http_;
  MainThreadQueue& queue_;
  const DataFolder& dataFolder_;
  std::vector<std::filesystem::path> fileRoots_;
  mutable std::mutex mutex_;
  mutable std::condition_variable wake_;
  mutable std::condition_variable idle_;
  std::deque<Job> waiting_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};
  std::vector<std::thread> workers_;
};

}  // namespace zibbo
