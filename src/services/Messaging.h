#pragma once
// The cloud backend's push messaging: the device's messaging token, the messages sent to it
// and its topic subscriptions. Tokens and messages reach their handlers on the main thread,
// through the action queue, never inside the call that subscribes; one that comes while no
// handler of its kind is subscribed waits for the first one (a newer token replaces a waiting
// one). Topic requests are sent without waiting for their outcome.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace zibbo {

class MainThreadQueue;

// One push message as the game reads it; an absent text is the empty text.
struct PushMessage {
  using Data = std::map<std::string, std::string, std::less<>>;

  Data data;
  // The player opened the app by tapping this message's notification.
  bool notificationOpened = false;
  std::string from;
  std::string collapseKey;
  std::string messageId;

  // The value of a data key, or none.
  const std::string* value(std::string_view key) const {
    auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
  }
};

class Messaging {
 public:
  using TokenHandler = std::function<void(Messaging& sender, const std::string& token)>;
  using MessageHandler = std::function<void(Messaging& sender, const PushMessage& message)>;

  explicit Messaging(MainThreadQueue& queue);
  virtual ~Messaging();
  Messaging(const Messaging&) = delete;
  Messaging& operator=(const Messaging&) = delete;

  // Main thread.
  [[nodiscard]] Subscription subscribeTokenReceived(TokenHandler handler);
  [[nodiscard]] Subscription subscribeMessageReceived(MessageHandler handler);
  std::size_t tokenReceivedHandlerCount() const { return tokenReceived_.handlerCount(); }
  std::size_t messageReceivedHandlerCount() const { return messageReceived_.handlerCount(); }

  virtual void SubscribeAsync(std::string_view topic) = 0;
  virtual void UnsubscribeAsync(std::string_view topic) = 0;

 protected:
  // From any thread. A derived class stops its own threads before this base goes away.
  void postToken(std::string token);
  void postMessage(PushMessage message);

 private:
  // Later, through the queue (after a subscribe).
  void releaseHeld();
  // Now: what waits goes to the handlers subscribed now.
  void deliverHeld();

  MainThreadQueue& queue_;
  // Lets posted work see whether this service is still there (it runs on the main thread).
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  Event<Messaging&, const std::string&> tokenReceived_;
  Event<Messaging&, const PushMessage&> messageReceived_;
  // Main thread only.
  std::optional<std::string> heldToken_;
  std::vector<PushMessage> heldMessages_;
};

}  // namespace zibbo
