/*
 * Runs posted tasks one at a time, first in first out, on a thread started by the constructor.
 * mutex_ guards the queue, the tick and the flags; loop holds it except while a task or tick runs.
 * Callers change that state under the lock and then signal wake_, while loop signals idle_ for
 * waitForIdle.
 */
#include "services/SerialWorker.h"

#include <exception>
#include <utility>

#include "core/Log.h"

namespace zibbo {

SerialWorker::SerialWorker(std::string name) : name_(std::move(name)) {
  thread_ = std::thread(&SerialWorker::loop, this);
}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void SerialWorker::post(Task task) {
  if (!task) return;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void SerialWorker::waitForIdle() {
  // On the worker the running task keeps busy_ set, so waiting here would never end.
  if (onWorkerThread()) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void SerialWorker::setIdleTick(std::chrono::milliseconds interval, Task tick) {
  {
    std::lock_guard lock(mutex_);
    tickInterval_ = interval;
    tick_ = std::move(tick);
  }
  wake_.notify_one();
}

void SerialWorker::loop() {
  using SteadyClock = std::chrono::steady_clock;
  auto lastTick = SteadyClock::now();
  std::unique_lock lock(mutex_);
  // busy_ is set before unlocking, so waitForIdle can't take an emptied queue for idle while its
  // last task still runs. The task is taken by value, since setIdleTick may replace tick_
  // meanwhile.
  auto runUnlocked = [&](Task task) {
    busy_ = true;
    lock.unlock();
    run(task);
    task = nullptr;  // its captures go away off the lock
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  };
  for (;;) {
    const bool ticking = tick_ && tickInterval_.count() > 0;
    // A steady stream of tasks must not starve the tick.
    if (ticking && SteadyClock::now() - lastTick >= tickInterval_) {
      lastTick = SteadyClock::now();
      runUnlocked(tick_);
      continue;
    }
    if (!tasks_.empty()) {
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      runUnlocked(std::move(task));
      continue;
    }
    // Reached only with an empty queue, so tasks already posted run before the thread ends.
    if (stop_) return;
    if (ticking)
      wake_.wait_until(lock, lastTick + tickInterval_);
    else
      wake_.wait(lock);
  }
}

void SerialWorker::run(Task& task) {
  try {
    task();
  } catch (const std::exception& e) {
    log::error(name_ + ": background task failed: " + e.what());
  } catch (...) {
    log::error(name_ + ": background task failed");
  }
}

}  // namespace zibbo
