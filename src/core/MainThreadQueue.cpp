/*
 * Collects actions from any thread under a mutex and runs them in posting order when drained.
 */
#include "core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "core/Log.h"

namespace zibbo {

void MainThreadQueue::post(Action action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

std::size_t MainThreadQueue::drain() {
  std::vector<Action> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping the list out lets actions run unlocked, so they may post; what they post waits for
    // the next drain.
    batch.swap(pending_);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      // A throwing action is logged and the rest still run.
      log::error(std::string("main-thread action failed: ") + e.what());
    } catch (...) {
      log::error("main-thread action failed");
    }
  }
  return batch.size();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void MainThreadQueue::clear() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

}  // namespace zibbo
