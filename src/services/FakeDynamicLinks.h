#pragma once
// DynamicLinks for tests: the test opens links, on its own thread or on another one.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "services/DynamicLinks.h"

namespace zibbo {

class FakeDynamicLinks final : public DynamicLinks {
 public:
  void setLinkReceivedListener(Listener listener) override;

  // Reports the link now on this thread, or holds it until a listener is set.
  void open(const ReceivedDynamicLink& received);
  void open(const std::string& url) { open(ReceivedDynamicLink{url}); }
  // The same from a thread of its own, which has ended when this returns.
  void openFromAnotherThread(const std::string& url);

  bool hasListener() const;
  std::size_t listenerSets() const;

 private:
  mutable std::mutex mutex_;
  Listener listener_;
  std::vector<ReceivedDynamicLink> held_;
  std::size_t listenerSets_ = 0;
};

}  // namespace zibbo
