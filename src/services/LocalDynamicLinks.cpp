#include "services/LocalDynamicLinks.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "core/Log.h"
#include "services/SerialWorker.h"

namespace zibbo {

namespace fs = std::filesystem;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The URL a file holds: one word of printable ASCII, blanks around it allowed.
std::optional<std::string> urlIn(const std::string& content) {
  std::size_t begin = 0, end = content.size();
  while (begin < end && isBlank(content[begin])) ++begin;
  while (end > begin && isBlank(content[end - 1])) --end;
  if (begin == end) return std::nullopt;
  for (std::size_t i = begin; i < end; ++i) {
    const auto c = static_cast<unsigned char>(content[i]);
    if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  }
  return content.substr(begin, end - begin);
}

// An empty file only just made may be a link still being written.
bool justWritten(const fs::path& file) {
  std::error_code ec;
  const auto written = fs::last_write_time(file, ec);
  return !ec && fs::file_time_type::clock::now() - written < std::chrono::seconds(2);
}

}  // namespace

LocalDynamicLinks::LocalDynamicLinks(fs::path inbox, std::chrono::milliseconds interval) : inbox_(std::move(inbox)) {
  std::error_code ec;
  fs::create_directories(linksFolder(), ec);
  if (ec) log::warning("dynamic links: the inbox " + linksFolder().string() + " cannot be made (" + ec.message() + ")");
  if (interval.count() > 0) {
    watcher_ = std::make_unique<SerialWorker>("dynamic links");
    watcher_->setIdleTick(interval, [this] { scanInbox(); });
  }
}

LocalDynamicLinks::~LocalDynamicLinks() { watcher_.reset(); }

void LocalDynamicLinks::openAtStart(std::string url) {
  Listener listener;
  {
    std::lock_guard lock(mutex_);
    if (!listener_) {
      held_.push_back(std::move(url));
      return;
    }
    listener = listener_;
  }
  deliver(listener, url);
}

void LocalDynamicLinks::setLinkReceivedListener(Listener listener) {
  std::vector<std::string> held;
  Listener now;
  {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
    if (listener_) {
      held.swap(held_);
      now = listener_;
    }
  }
  for (const auto& url : held) deliver(now, url);
}

std::size_t LocalDynamicLinks::scanInbox() {
  std::lock_guard scanning(scanMutex_);
  Listener listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (!listener) return 0;
  std::error_code ec;
  if (!fs::is_directory(linksFolder(), ec)) return 0;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(linksFolder(), ec), end; !ec && it != end; it.increment(ec))
    if (!it->path().filename().string().starts_with(".")) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  std::size_t delivered = 0;
  for (const fs::path& file : files) {
    if (stuck_.contains(file)) continue;
    std::error_code kind;
    if (!fs::is_regular_file(file, kind)) {
      reject(file, "it is not a file");
      continue;
    }
    const auto size = fs::file_size(file, kind);
    if (!kind && size == 0 && justWritten(file)) continue;
    if (kind || size > kMaxLinkFileBytes) {
      reject(file, kind ? "its size cannot be read" : "it is too large for a link");
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      reject(file, "it cannot be read");
      continue;
    }
    in.close();
    const auto url = urlIn(content);
    if (!url) {
      reject(file, "it holds no URL");
      continue;
    }
    // Removed before it is opened: a link is opened at most once.
    std::error_code gone;
    if (!fs::remove(file, gone) || gone) {
      log::error("dynamic links: " + file.filename().string() + " cannot be removed (" + gone.message() +
                 "); it is not opened");
      stuck_.insert(file);
      continue;
    }
    log::info("dynamic links: opening the link of " + file.filename().string());
    deliver(listener, *url);
    ++delivered;
  }
  return delivered;
}

void LocalDynamicLinks::deliver(const Listener& listener, const std::string& url) {
  try {
    listener(*this, ReceivedDynamicLink{url});
  } catch (const std::exception& e) {
    log::error(std::string("dynamic links: the listener failed: ") + e.what());
  }
}

void LocalDynamicLinks::reject(const fs::path& file, const std::string& why) {
  std::error_code ec;
  fs::create_directories(rejectedFolder(), ec);
  fs::path target = rejectedFolder() / file.filename();
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n)
    target = rejectedFolder() / (file.filename().string() + "." + std::to_string(n));
  fs::rename(file, target, ec);
  if (ec) {
    stuck_.insert(file);
    log::warning("dynamic links: " + file.filename().string() + " is rejected (" + why + ") and stays, since it " +
                 "cannot be moved (" + ec.message() + ")");
    return;
  }
  log::warning("dynamic links: " + file.filename().string() + " is rejected (" + why + "); moved to " +
               target.string());
}

}  // namespace zibbo
