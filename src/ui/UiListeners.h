#pragma once
// The listeners of a control's event (a button's click, a toggle's change): added, removed one
// by one or all together, or replaced by a single one. Listeners may change while it is raised.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "core/Event.h"

namespace zibbo {

template <typename... Args>
class UiListeners {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id AddListener(Listener listener) {
    const Id id = next_++;
    subscriptions_.emplace(id, event_.subscribe(std::move(listener)));
    return id;
  }
  // False when no listener has that id.
  bool RemoveListener(Id id) { return subscriptions_.erase(id) > 0; }
  void RemoveAllListeners() { subscriptions_.clear(); }
  // From now on only this listener.
  Id SetListener(Listener listener) {
    RemoveAllListeners();
    return AddListener(std::move(listener));
  }
  void Invoke(Args... args) const { event_.raise(args...); }
  std::size_t listenerCount() const { return subscriptions_.size(); }

 private:
  Event<Args...> event_;
  std::map<Id, Subscription> subscriptions_;
  Id next_ = 1;
};

}  // namespace zibbo
