#pragma once
// A helper program that a durability test runs and kills with SIGKILL at a moment it chooses.
// The program reports on its standard output, one line each: "ready" once it has set up, a
// count after each step it has made durable, and "done" when it has nothing left to do.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zibbo::test {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
  // Kills and reaps a child still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads reports until `done` holds or the deadline passes; false once the output has ended.
  bool readUntil(Clock::time_point deadline, const std::function<bool()>& done);
  // SIGKILL, then reads whatever the child had written. True when the kill ended it, false when
  // it had stopped by itself.
  bool killAndReap();

  bool ready() const { return ready_; }
  bool done() const { return done_; }
  // The last count reported; nothing before the first.
  std::optional<int> lastCount() const { return lastCount_; }

 private:
  bool readSome();

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  bool ready_ = false;
  bool done_ = false;
  std::optional<int> lastCount_;
};

}  // namespace zibbo::test
