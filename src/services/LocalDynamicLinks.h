#pragma once
// The desktop's dynamic links: a link given on the command line is opened with the app, and
// every file dropped into the inbox folder's "links" holds one more, opened once and then
// removed. A file that holds no URL moves to the inbox's "rejected" folder (InboxFolder says
// which files wait). A background thread looks at the folder.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/DynamicLinks.h"
#include "services/InboxFolder.h"

namespace zibbo {

class SerialWorker;

class LocalDynamicLinks final : public DynamicLinks {
 public:
  static constexpr std::size_t kMaxLinkFileBytes = 8192;

  // `inbox` is the folder that holds "links" and "rejected"; "links" is made when missing. A
  // zero interval starts no thread: only scanInbox() looks at the folder then.
  explicit LocalDynamicLinks(std::filesystem::path inbox,
                             std::chrono::milliseconds interval = std::chrono::milliseconds(500));
  ~LocalDynamicLinks() override;
  LocalDynamicLinks(const LocalDynamicLinks&) = delete;
  LocalDynamicLinks& operator=(const LocalDynamicLinks&) = delete;

  // A link the app was opened with; held until there is a listener.
  void openAtStart(std::string url);
  void setLinkReceivedListener(Listener listener) override;

  // One look at the inbox: while there is a listener, every waiting file is opened (or
  // rejected) and removed, in name order. Returns how many links were delivered.
  std::size_t scanInbox();

  std::filesystem::path linksFolder() const { return inbox_.folder(); }
  std::filesystem::path rejectedFolder() const { return inbox_.rejectedFolder(); }

 private:
  void deliver(const Listener& listener, const std::string& url);

  std::mutex mutex_;
  Listener listener_;
  std::vector<std::string> held_;
  std::mutex scanMutex_;
  InboxFolder inbox_;
  std::unique_ptr<SerialWorker> watcher_;
};

}  // namespace zibbo
