/*
 * Turns JSON message files into posted messages and keeps the device's token and topics in files
 * of the data folder. The constructor loads both, posts the token and lets the worker scan the
 * inbox when idle. openedFromNotification() and scanInbox() share one path: readPushFile() checks
 * the text, then deliverIfSubscribed() applies the topic filter and posts. Topic requests change
 * topics_ under mutex_ at once and leave the file to the worker; scanMutex_ keeps scans from
 * overlapping.
 */
#include "services/LocalMessaging.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/Log.h"
#include "services/Crypto.h"
#include "services/TextFile.h"

namespace zibbo {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::string_view kTokenAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kMaxTopicLength = 900;
constexpr std::size_t kMaxStateFileBytes = 1 << 20;

bool isTopicCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~' || c == '%';
}

// A text field of the file: absent reads empty; anything but a text refuses the file.
bool readText(const Json& file, const char* key, std::string& out, std::string& why) {
  // An absent key leaves out untouched, but a key that is present with null is not a text and
  // refuses the file.
  auto it = file.find(key);
  if (it == file.end()) return true;
  if (!it->is_string()) {
    why = std::string("\"") + key + "\" is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Moves a state file the service cannot read aside, so that it is kept for a look.
void setAside(const fs::path& path, const std::string& why) {
  fs::path aside = path;
  aside += ".damaged";
  std::error_code ec;
  fs::rename(path, aside, ec);
  log::warning("push: " + path.filename().string() + " " + why + "; " +
               (ec ? "it cannot be moved aside (" + ec.message() + ")" : "kept as " + aside.string()));
}

}  // namespace

LocalMessaging::LocalMessaging(fs::path dataFolder, MainThreadQueue& queue, std::chrono::milliseconds interval)
    : Messaging(queue), folder_(std::move(dataFolder)), inbox_(folder_ / "inbox", "push", kMaxPushFileBytes, "push") {
  loadTopics();
  loadOrMintToken();
  // There is no token when the system gave no random bytes; nothing is posted then.
  if (token_) postToken(*token_);
  // Set last, because a scan on the worker's thread reads topics_, which loadTopics() fills
  // without the lock.
  if (interval.count() > 0) worker_.setIdleTick(interval, [this] { scanInbox(); });
}

LocalMessaging::~LocalMessaging() {
  // The tick is taken away before the wait, so no further scan is due while the topic writes
  // already posted are finished.
  worker_.setIdleTick(std::chrono::milliseconds(0), {});
  worker_.waitForIdle();
}

// Message files -----------------------------------------------------------------------------------

std::optional<LocalMessaging::PushFile> LocalMessaging::readPushFile(std::string_view text, bool openedByDefault,
                                                                     std::string& why) {
  // Exactly 65536 bytes still pass; one more is refused before any parsing.
  if (text.size() > kMaxPushFileBytes) {
    why = "it is larger than " + std::to_string(kMaxPushFileBytes) + " bytes";
    return std::nullopt;
  }
  // Parsing without exceptions marks broken text as discarded, which is told apart from valid JSON
  // of another kind, such as a list.
  const Json file = Json::parse(text.begin(), text.end(), nullptr, false);
  if (file.is_discarded()) {
    why = "it is no JSON";
    return std::nullopt;
  }
  if (!file.is_object()) {
    why = "it is no JSON object";
    return std::nullopt;
  }
  PushFile out;
  PushMessage& message = out.message;
  // The chain stops at the first bad field, so why names that one.
  if (!readText(file, "from", message.from, why) || !readText(file, "collapseKey", message.collapseKey, why) ||
      !readText(file, "messageId", message.messageId, why) || !readText(file, "topic", out.topic, why))
    return std::nullopt;
  // Tests for the key, not for an empty text: {"topic": ""} is refused, while a file without the
  // key is a message for this device.
  if (file.contains("topic") && !isValidTopic(out.topic)) {
    why = "its \"topic\" is no topic name";
    return std::nullopt;
  }
  // The caller sets the default, true for the file the app was opened with and false for the
  // inbox; an "opened" in the file overrides it.
  message.notificationOpened = openedByDefault;
  if (auto opened = file.find("opened"); opened != file.end()) {
    if (!opened->is_boolean()) {
      why = "\"opened\" is not true or false";
      return std::nullopt;
    }
    message.notificationOpened = opened->get<bool>();
  }
  if (auto data = file.find("data"); data != file.end()) {
    if (!data->is_object()) {
      why = "\"data\" is no object";
      return std::nullopt;
    }
    for (const auto& [key, value] : data->items()) {
      // One value that is not a text, as in {"n": 5}, refuses the whole file instead of losing the
      // pair silently.
      if (!value.is_string()) {
        why = "the data value of \"" + key + "\" is not a text";
        return std::nullopt;
      }
      message.data[key] = value.get<std::string>();
    }
  }
  return out;
}

// Reading and parsing both leave their reason in why, so one log line serves either failure. The
// result is also false when the message names a topic that is not subscribed.
bool LocalMessaging::openedFromNotification(const fs::path& file) {
  std::string why;
  const auto text = TextFile::read(file, kMaxPushFileBytes, why);
  auto push = text ? readPushFile(*text, true, why) : std::nullopt;
  if (!push) {
    log::error("push: the message of " + file.string() + " is not delivered: " + why);
    return false;
  }
  return deliverIfSubscribed(std::move(*push), file.filename().string());
}

std::size_t LocalMessaging::scanInbox() {
  std::lock_guard scanning(scanMutex_);
  // With no handler the files are left in the folder, so a message that comes early waits for a
  // later scan.
  if (messageReceivedHandlerCount() == 0) return 0;
  return inbox_.takeAll([this](const std::string& name, const std::string& content) -> InboxFolder::Verdict {
    std::string why;
    auto push = readPushFile(content, false, why);
    if (!push) return {why, {}};
    // The action ignores the result of the delivery, so a message dropped for its topic is still
    // an accepted file. It is mutable because the message is moved out of it.
    return {{}, [this, name, push = std::move(*push)]() mutable { deliverIfSubscribed(std::move(push), name); }};
  });
}

bool LocalMessaging::deliverIfSubscribed(PushFile file, const std::string& source) {
  if (!file.topic.empty()) {
    // The lock covers the topic check and ends before the message is posted.
    std::lock_guard lock(mutex_);
    if (std::find(topics_.begin(), topics_.end(), file.topic) == topics_.end()) {
      log::info("push: the message of " + source + " is for the topic " + file.topic +
                ", which this device is not subscribed to; not delivered");
      return false;
    }
  }
  log::info("push: a message arrives from " + source);
  postMessage(std::move(file.message));
  return true;
}

// Topics ------------------------------------------------------------------------------------------

bool LocalMessaging::isValidTopic(std::string_view topic) {
  return !topic.empty() && topic.size() <= kMaxTopicLength && std::all_of(topic.begin(), topic.end(), isTopicCharacter);
}

void LocalMessaging::SubscribeAsync(std::string_view topic) { request(topic, true); }
void LocalMessaging::UnsubscribeAsync(std::string_view topic) { request(topic, false); }

// The change shows in topics() as soon as this returns; the file follows later on the worker. A
// refused name changes neither.
void LocalMessaging::request(std::string_view topic, bool subscribe) {
  if (!isValidTopic(topic)) {
    log::warning("push: \"" + std::string(topic) + "\" is no topic name; the request is refused");
    return;
  }
  std::vector<std::string> snapshot;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find(topics_.begin(), topics_.end(), topic);
    // Subscribing twice adds no duplicate, and unsubscribing from an unknown topic removes
    // nothing, but the set is written again either way.
    if (subscribe && it == topics_.end()) topics_.emplace_back(topic);
    if (!subscribe && it != topics_.end()) topics_.erase(it);
    // Copied under the lock, so the job that writes it needs neither the lock nor this object.
    snapshot = topics_;
  }
  // The whole set at every request, in order: the last write is the latest state.
  worker_.post([path = folder_ / kTopicsFileName, snapshot = std::move(snapshot)] {
    std::string error;
    if (!TextFile::replace(path, Json{{"topics", snapshot}}.dump(2) + "\n", error))
      log::error("push: the topics cannot be kept (" + error + ")");
  });
}

std::vector<std::string> LocalMessaging::topics() const {
  std::lock_guard lock(mutex_);
  return topics_;
}

// Runs in the constructor before the idle tick is set, so topics_ is filled without the lock. A
// missing file means no subscriptions and is not logged.
void LocalMessaging::loadTopics() {
  const fs::path path = folder_ / kTopicsFileName;
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::string why;
  const auto text = TextFile::read(path, kMaxStateFileBytes, why);
  // A failed read gives a null value, which is no object, so it ends in setAside() just like
  // broken JSON.
  const Json json = text ? Json::parse(*text, nullptr, false) : Json();
  if (json.is_object() && json.contains("topics") && json["topics"].is_array()) {
    // Bad entries are skipped and the others kept: ["a", "a", 5] gives just "a". An empty list is
    // valid too.
    for (const Json& topic : json["topics"])
      if (topic.is_string() && isValidTopic(topic.get<std::string>()) &&
          std::find(topics_.begin(), topics_.end(), topic.get<std::string>()) == topics_.end())
        topics_.push_back(topic.get<std::string>());
    return;
  }
  setAside(path, "holds no topic list; the device starts subscribed to none");
}

// Token -------------------------------------------------------------------------------------------

bool LocalMessaging::isValidToken(std::string_view token) {
  return token.size() == kTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
           return kTokenAlphabet.find(c) != std::string_view::npos;
         });
}

std::optional<std::string> LocalMessaging::mintToken() {
  // 64 letters: every byte gives one, with no bias.
  static_assert(256 % kTokenAlphabet.size() == 0);
  std::string token;
  const auto bytes = Crypto::randomBytes(kTokenLength);
  if (!bytes) return std::nullopt;
  // Each letter stands for four byte values: 0, 64, 128 and 192 all give 'A'. No byte is thrown
  // away, so one draw of kTokenLength bytes fills the token.
  for (unsigned char b : *bytes) token += kTokenAlphabet[b % kTokenAlphabet.size()];
  return token;
}

// A valid kept token ends the work early. A missing file goes straight to minting, and an unusable
// one is moved aside first, so the new token does not overwrite it.
void LocalMessaging::loadOrMintToken() {
  const fs::path path = folder_ / kTokenFileName;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::string why;
    const auto text = TextFile::read(path, kMaxStateFileBytes, why);
    const Json json = text ? Json::parse(*text, nullptr, false) : Json();
    if (json.is_object() && json.contains("token") && json["token"].is_string() &&
        isValidToken(json["token"].get<std::string>())) {
      token_ = json["token"].get<std::string>();
      return;
    }
    setAside(path, "holds no token; a new one is made");
  }
  token_ = mintToken();
  if (!token_) {
    log::error("push: no random bytes for a token; the device gets no push messages");
    return;
  }
  std::string error;
  // The folder may not exist at a first start. Its error is not looked at here, as a missing
  // folder makes the write below fail.
  fs::create_directories(folder_, ec);
  // A failed write leaves token_ set, so this run still has a token to post.
  if (!TextFile::replace(path, Json{{"token", *token_}}.dump() + "\n", error))
    log::warning("push: the new token cannot be kept (" + error + "); the next start makes another");
}

}  // namespace zibbo
