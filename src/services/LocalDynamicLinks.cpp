/*
 * Brings links from two sources to one listener. Links given to openAtStart() wait in held_ until
 * a listener is set, and link files are read by scanInbox(), which the watcher calls on its idle
 * tick. mutex_ guards the listener and the held links but is released before they are delivered,
 * while scanMutex_ lets one scan run at a time.
 */
#include "services/LocalDynamicLinks.h"

#include <optional>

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
    // Refuses inner blanks, control characters and bytes outside ASCII: " a:b\n" gives "a:b", but
    // "a b" gives nothing.
    if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  }
  return content.substr(begin, end - begin);
}

}  // namespace

LocalDynamicLinks::LocalDynamicLinks(fs::path inbox, std::chrono::milliseconds interval)
    : inbox_(std::move(inbox), "links", kMaxLinkFileBytes, "dynamic links") {
  if (interval.count() > 0) {
    watcher_ = std::make_unique<SerialWorker>("dynamic links");
    watcher_->setIdleTick(interval, [this] { scanInbox(); });
  }
}

// Ends the watcher while the members its tick uses still exist.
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
      // Emptying held_ under the lock hands each held link out once; clearing the listener leaves
      // them waiting.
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
  // Without a listener the files stay in the folder for a later scan.
  if (!listener) return 0;
  return inbox_.takeAll([&](const std::string& name, const std::string& content) -> InboxFolder::Verdict {
    auto url = urlIn(content);
    if (!url) return {"it holds no URL", {}};
    return {{}, [&, name, url = std::move(*url)] {
              log::info("dynamic links: opening the link of " + name);
              deliver(listener, url);
            }};
  });
}

void LocalDynamicLinks::deliver(const Listener& listener, const std::string& url) {
  // An exception stops here, so one failing link does not keep the next held ones from the
  // listener.
  try {
    listener(*this, ReceivedDynamicLink{url});
  } catch (const std::exception& e) {
    log::error(std::string("dynamic links: the listener failed: ") + e.what());
  }
}

}  // namespace zibbo
