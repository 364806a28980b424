#pragma once
// Multicast events. Handlers may subscribe or unsubscribe while the event is being raised
// (the list is copied on write); a handler removed during a raise is not called afterwards.
// A Subscription token unsubscribes when it goes away, and outliving its event is harmless.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zibbo {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      unsubscribe();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { unsubscribe(); }

  void unsubscribe() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// Keeps several subscriptions alive together (an object's event wiring).
class SubscriptionBag {
 public:
  void add(Subscription s) { subs_.push_back(std::move(s)); }
  SubscriptionBag& operator+=(Subscription s) {
    add(std::move(s));
    return *this;
  }
  void clear() { subs_.clear(); }
  bool empty() const { return subs_.empty(); }

 private:
  std::vector<Subscription> subs_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription subscribe(Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    {
      std::lock_guard lock(state_->mutex);
      auto next = std::make_shared<List>(*state_->list);
      next->push_back(entry);
      state_->list = std::move(next);
    }
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([weakState, weakEntry] {
      auto e = weakEntry.lock();
      if (!e) return;
      e->alive.store(false);
      if (auto s = weakState.lock()) s->remove(e.get());
    });
  }

  // Calls every handler subscribed when the raise starts and still subscribed when its turn comes.
  void raise(Args... args) const {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(state_->mutex);
      snapshot = state_->list;
    }
    for (const auto& entry : *snapshot) {
      if (entry->alive.load()) entry->handler(args...);
    }
  }
  void operator()(Args... args) const { raise(std::forward<Args>(args)...); }

  std::size_t handlerCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->list->size();
  }
  bool hasHandlers() const { return handlerCount() > 0; }

  // Drops every handler (reset between tests).
  void clear() {
    std::lock_guard lock(state_->mutex);
    for (auto& e : *state_->list) e->alive.store(false);
    state_->list = std::make_shared<List>();
  }

 private:
  struct Entry {
    Handler handler;
    std::atomic<bool> alive{true};
  };
  using List = std::vector<std::shared_ptr<Entry>>;
  struct State {
    std::mutex mutex;
    std::shared_ptr<const List> list = std::make_shared<List>();
    void remove(const Entry* e) {
      std::lock_guard lock(mutex);
      auto next = std::make_shared<List>();
      next->reserve(list->size());
      for (const auto& x : *list)
        if (x.get() != e) next->push_back(x);
      list = std::move(next);
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace zibbo
