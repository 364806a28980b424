#pragma once
// Actions posted from any thread run on the main thread during the next frame, in order.
#include <functional>
#include <mutex>
#include <vector>

namespace zibbo {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  void post(Action action);
  // Runs what was posted before this call; anything posted meanwhile waits for the next drain.
  // An action that throws is logged and the rest still run. Returns how many ran.
  std::size_t drain();
  std::size_t pending() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Action> pending_;
};

}  // namespace zibbo
