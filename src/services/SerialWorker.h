#pragma once
// One background thread that runs posted tasks in order. A task that throws is logged and the
// next one runs. Going away runs what was already posted, then joins.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zibbo {

class SerialWorker {
 public:
  using Task = std::function<void()>;

  // `name` goes into log lines about failed tasks.
  explicit SerialWorker(std::string name);
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  void post(Task task);
  // Blocks until every task posted before the call has run (at once on the worker itself).
  void waitForIdle();
  // `tick` runs on the worker every `interval`, between tasks; a zero interval or an empty tick
  // stops it.
  void setIdleTick(std::chrono::milliseconds interval, Task tick);
  bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void loop();
  void run(Task& task);

  const std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Task> tasks_;
  Task tick_;
  std::chrono::milliseconds tickInterval_{0};
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace zibbo
