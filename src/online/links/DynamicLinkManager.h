#pragma once
// Receives the dynamic links the player opens and passes each to the screen that is open.
// The service may report on any thread: the event is always raised on the main thread, from
// the action queue.
#include <memory>

#include "core/Event.h"
#include "services/DynamicLinks.h"

namespace zibbo {

class DynamicLinkManager {
 public:
  // The one manager; the first call makes it and subscribes it to the service.
  static DynamicLinkManager& instance();

  // Listens to the registered service, once for the manager's life.
  void subscribeToEvents();
  // Raises DynamicLinkReceived on the main thread, when it has subscribers then.
  void OnDynamicLink(DynamicLinks* sender, const ReceivedDynamicLink& received);

  // The sender (the service) and what it received.
  Event<DynamicLinks*, const ReceivedDynamicLink&> DynamicLinkReceived;

  bool subscribedToService() const { return subscribed_; }
  // The raise itself, on the main thread.
  void DynamicLinkReceivedOnMainThread(DynamicLinks* sender, const ReceivedDynamicLink& received);

  DynamicLinkManager(const DynamicLinkManager&) = delete;
  DynamicLinkManager& operator=(const DynamicLinkManager&) = delete;

 private:
  DynamicLinkManager() = default;

  bool subscribed_ = false;
  DynamicLinks* service_ = nullptr;
  // Lets reports that arrive after a reset see that this manager is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  friend struct DynamicLinkManagerReset;
};

}  // namespace zibbo
