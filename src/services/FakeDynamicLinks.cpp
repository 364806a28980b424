/*
 * Passes opened links to the listener, or stores them while there is none and replays them in
 * order once one is set. The mutex is released before the listener is called, so a listener may
 * call back into this object.
 */
#include "services/FakeDynamicLinks.h"

#include <thread>

namespace zibbo {

void FakeDynamicLinks::setLinkReceivedListener(Listener listener) {
  std::vector<ReceivedDynamicLink> held;
  {
    std::lock_guard lock(mutex_);
    ++listenerSets_;
    listener_ = std::move(listener);
    if (listener_) held.swap(held_);
  }
  // Must stay outside the block above, because open() locks the same mutex.
  for (const auto& received : held) open(received);
}

void FakeDynamicLinks::open(const ReceivedDynamicLink& received) {
  Listener listener;
  {
    std::lock_guard lock(mutex_);
    if (!listener_) {
      held_.push_back(received);
      return;
    }
    listener = listener_;
  }
  listener(*this, received);
}

void FakeDynamicLinks::openFromAnotherThread(const std::string& url) {
  std::thread other([this, url] { open(url); });
  other.join();
}

bool FakeDynamicLinks::hasListener() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(listener_);
}

std::size_t FakeDynamicLinks::listenerSets() const {
  std::lock_guard lock(mutex_);
  return listenerSets_;
}

}  // namespace zibbo
