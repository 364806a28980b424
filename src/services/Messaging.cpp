/*
 * Parks each incoming token or message on the main thread until its kind has a handler. Posting
 * and subscribing both lead to deliverHeld through the queue, so the held values need no lock.
 * Queued work checks a weak copy of alive_ first and does nothing once the object is gone.
 */
#include "services/Messaging.h"

#include "core/Log.h"
#include "core/MainThreadQueue.h"

namespace zibbo {

Messaging::Messaging(MainThreadQueue& queue) : queue_(queue) {}

Messaging::~Messaging() = default;

Subscription Messaging::subscribeTokenReceived(TokenHandler handler) {
  Subscription s = tokenReceived_.subscribe(std::move(handler));
  if (heldToken_) releaseHeld();
  return s;
}

Subscription Messaging::subscribeMessageReceived(MessageHandler handler) {
  Subscription s = messageReceived_.subscribe(std::move(handler));
  if (!heldMessages_.empty()) releaseHeld();
  return s;
}

void Messaging::postToken(std::string token) {
  std::weak_ptr<int> alive = alive_;
  queue_.post([this, alive, token = std::move(token)] {
    if (!alive.lock()) return;
    heldToken_ = token;
    deliverHeld();
  });
}

void Messaging::postMessage(PushMessage message) {
  std::weak_ptr<int> alive = alive_;
  queue_.post([this, alive, message = std::move(message)] {
    if (!alive.lock()) return;
    heldMessages_.push_back(message);
    deliverHeld();
  });
}

void Messaging::releaseHeld() {
  std::weak_ptr<int> alive = alive_;
  queue_.post([this, alive] {
    if (alive.lock()) deliverHeld();
  });
}

void Messaging::deliverHeld() {
  if (heldToken_ && tokenReceived_.hasHandlers()) {
    const std::string token = std::move(*heldToken_);
    // Emptied before the handlers run, so one that subscribes another handler does not find this
    // token still waiting and schedule it again.
    heldToken_.reset();
    tokenReceived_.raise(*this, token);
  }
  if (heldMessages_.empty() || !messageReceived_.hasHandlers()) return;
  std::vector<PushMessage> messages;
  // The swap lets handlers subscribe or cause new deliveries without touching the list being
  // walked.
  messages.swap(heldMessages_);
  for (const PushMessage& message : messages) {
    // One message that fails leaves the others to their handlers.
    try {
      messageReceived_.raise(*this, message);
    } catch (const std::exception& e) {
      log::error(std::string("push: a message handler failed: ") + e.what());
    }
  }
}

}  // namespace zibbo
