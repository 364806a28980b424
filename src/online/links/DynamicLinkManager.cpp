/*
 * Moves every link report from whatever thread the service uses to the main thread and raises the
 * event there. instance() builds the manager and subscribes it; the service's listener and
 * OnDynamicLink both end in postRaise, whose queued task calls DynamicLinkReceivedOnMainThread.
 * The token alive_ ties each task to the manager it was posted for.
 */
#include "online/links/DynamicLinkManager.h"

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"

namespace zibbo {

namespace {

std::unique_ptr<DynamicLinkManager>& slot() {
  static std::unique_ptr<DynamicLinkManager> manager;
  return manager;
}

// Touches nothing but the queue, so a report from another thread never races the manager.
void postRaise(std::weak_ptr<int> alive, DynamicLinks* sender, const ReceivedDynamicLink& received) {
  auto* queue = Services::find<MainThreadQueue>();
  if (!queue) {
    log::error("dynamic links: no main-thread queue; a link is dropped");
    return;
  }
  // The link is captured by value, since the reporter's reference may be gone when the queue runs.
  queue->post([alive = std::move(alive), sender, received] {
    // An expired token means the posting manager was reset, even if a newer one now fills the
    // slot.
    if (alive.lock() && slot()) slot()->DynamicLinkReceivedOnMainThread(sender, received);
  });
}

}  // namespace

struct DynamicLinkManagerReset {
  static void reset() {
    auto& manager = slot();
    if (!manager) return;
    // Only the service it listens to, and only while that is still registered.
    if (manager->service_ && Services::find<DynamicLinks>() == manager->service_)
      manager->service_->setLinkReceivedListener({});
    // Frees alive_ too, so tasks still queued do nothing.
    manager.reset();
  }
};

namespace {
const ResetHooks::Registrar reset("DynamicLinkManager", [] { DynamicLinkManagerReset::reset(); });
}  // namespace

DynamicLinkManager& DynamicLinkManager::instance() {
  if (!slot()) {
    slot().reset(new DynamicLinkManager());
    slot()->subscribeToEvents();
  }
  return *slot();
}

void DynamicLinkManager::subscribeToEvents() {
  if (subscribed_) return;
  DynamicLinks* service = Services::find<DynamicLinks>();
  if (!service) {
    log::warning("dynamic links: no link service; links are not received");
    return;
  }
  // Set only once a service is found, so a call made without one can be repeated later.
  subscribed_ = true;
  service_ = service;
  // A weak copy, so the listener held by the service does not keep the token alive.
  std::weak_ptr<int> alive = alive_;
  service->setLinkReceivedListener(
      [alive](DynamicLinks& sender, const ReceivedDynamicLink& received) { postRaise(alive, &sender, received); });
}

void DynamicLinkManager::OnDynamicLink(DynamicLinks* sender, const ReceivedDynamicLink& received) {
  postRaise(alive_, sender, received);
}

void DynamicLinkManager::DynamicLinkReceivedOnMainThread(DynamicLinks* sender, const ReceivedDynamicLink& received) {
  if (!DynamicLinkReceived.hasHandlers()) {
    log::info("dynamic links: a link arrived while no screen listens; dropped");
    return;
  }
  DynamicLinkReceived.raise(sender, received);
}

}  // namespace zibbo
