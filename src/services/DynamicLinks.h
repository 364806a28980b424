#pragma once
// The cloud backend's dynamic-link service: it tells the game about links the player opened.
// A link that arrives while no listener is set waits for one and is delivered once. The
// listener may be called on any thread.
#include <functional>
#include <optional>
#include <string>

namespace zibbo {

// One received link; no URL stands for a report without a link.
struct ReceivedDynamicLink {
  std::optional<std::string> url;
};

class DynamicLinks {
 public:
  using Listener = std::function<void(DynamicLinks& sender, const ReceivedDynamicLink& received)>;

  virtual ~DynamicLinks() = default;
  // Replaces the listener; an empty one stops the reports. Links held for a listener are
  // delivered to this one before the call returns.
  virtual void setLinkReceivedListener(Listener listener) = 0;
};

}  // namespace zibbo
