#pragma once
// Push messaging on the desktop. The device's token, 163 URL-safe characters minted once from
// the system's entropy, is kept in "push-token.json" of the data folder and delivered after
// every start. A message file given with --push is the notification the app was opened from;
// JSON files dropped into the inbox's "push" folder arrive while the game runs, each once
// (InboxFolder), as messages received in the foreground. A file reads
//   {"from", "collapseKey", "messageId", "opened", "topic", "data": {text: text}}
// (all optional); a message naming a topic arrives only while the device is subscribed to it.
// Files over 64 KB, broken JSON or data values that are not texts move to "rejected". The
// device's side of the subscriptions is "push-topics.json", rewritten at every request.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/InboxFolder.h"
#include "services/Messaging.h"
#include "services/SerialWorker.h"

namespace zibbo {

class LocalMessaging final : public Messaging {
 public:
  static constexpr std::string_view kTokenFileName = "push-token.json";
  static constexpr std::string_view kTopicsFileName = "push-topics.json";
  static constexpr std::size_t kTokenLength = 163;
  static constexpr std::size_t kMaxPushFileBytes = 64 * 1024;

  // What a message file says.
  struct PushFile {
    PushMessage message;
    std::string topic;  // empty: sent to this device
  };

  // `dataFolder` holds the token, the topics and "inbox". A zero interval starts no watch of
  // the inbox: only scanInbox() looks at it then.
  LocalMessaging(std::filesystem::path dataFolder, MainThreadQueue& queue,
                 std::chrono::milliseconds interval = std::chrono::milliseconds(500));
  // Writes what was asked for; nothing is delivered after that.
  ~LocalMessaging() override;

  // The notification the app was opened from (opened unless the file says otherwise). False,
  // logged, for a file that cannot be read or holds no message; the file stays as it is.
  bool openedFromNotification(const std::filesystem::path& file);

  void SubscribeAsync(std::string_view topic) override;
  void UnsubscribeAsync(std::string_view topic) override;

  // One look at the inbox, while a message handler is subscribed. Returns how many files were
  // taken (delivered, or dropped for a topic the device is not subscribed to).
  std::size_t scanInbox();

  // The topics subscribed, in the order each was first subscribed.
  std::vector<std::string> topics() const;
  std::optional<std::string> token() const { return token_; }
  std::filesystem::path pushInbox() const { return inbox_.folder(); }
  std::filesystem::path rejectedFolder() const { return inbox_.rejectedFolder(); }
  // Until the requests asked for so far are written (tests, quit).
  void waitForIdle() { worker_.waitForIdle(); }

  // The reader of message files; none, with `why`, for a file that is no message.
  static std::optional<PushFile> readPushFile(std::string_view text, bool openedByDefault, std::string& why);
  // Letters, digits and "-_.~%", at most 900 of them, as the backend takes topic names.
  static bool isValidTopic(std::string_view topic);
  static bool isValidToken(std::string_view token);
  // A fresh token, or none when no randomness is to be had.
  static std::optional<std::string> mintToken();

 private:
  void loadTopics();
  void loadOrMintToken();
  void request(std::string_view topic, bool subscribe);
  // Posts the message when its topic is subscribed; false when it is not.
  bool deliverIfSubscribed(PushFile file, const std::string& source);

  const std::filesystem::path folder_;
  std::optional<std::string> token_;
  mutable std::mutex mutex_;
  std::vector<std::string> topics_;
  std::mutex scanMutex_;
  InboxFolder inbox_;
  // Writes the topics in order; it also looks at the inbox between writes.
  SerialWorker worker_{"push"};
};

}  // namespace zibbo
