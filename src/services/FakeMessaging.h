#pragma once
// Messaging for tests: the test delivers tokens and messages (through the action queue, as the
// service does), and every topic request is recorded in order.
#include <string>
#include <vector>

#include "services/Messaging.h"

namespace zibbo {

class FakeMessaging final : public Messaging {
 public:
  struct Request {
    bool subscribe = true;
    std::string topic;
    friend bool operator==(const Request&, const Request&) = default;
  };

  explicit FakeMessaging(MainThreadQueue& queue) : Messaging(queue) {}

  void deliverToken(std::string token) { postToken(std::move(token)); }
  void deliverMessage(PushMessage message) { postMessage(std::move(message)); }

  void SubscribeAsync(std::string_view topic) override { requests_.push_back({true, std::string(topic)}); }
  void UnsubscribeAsync(std::string_view topic) override { requests_.push_back({false, std::string(topic)}); }

  const std::vector<Request>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }
  // The topics the requests so far leave subscribed, in the order each was first subscribed.
  std::vector<std::string> subscribedTopics() const;

 private:
  std::vector<Request> requests_;
};

}  // namespace zibbo
