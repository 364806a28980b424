/*
 * Spawns a program with its standard output on a pipe and turns the lines it prints into flags and
 * a last count. Waiting and killing both take their input through readSome, so the reported state
 * moves on only while one of them runs. The parent gives up its own write end after the spawn, or
 * the pipe would never report its end.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zibbo::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
}

// True also covers a passed deadline, so callers check their condition again afterwards.
bool ChildProcess::readUntil(Clock::time_point deadline, const std::function<bool()>& done) {
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return true;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    if (!readSome()) return false;
  }
  return true;
}

bool ChildProcess::killAndReap() {
  // Never a kill of pid -1, which would reach every process we may signal.
  if (pid_ <= 0) return false;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // The number may be reused once reaped; clearing it keeps the destructor from signalling a
  // stranger.
  pid_ = -1;
  // Bytes already in the pipe outlive the writer, so a count printed just before the kill still
  // reaches lastCount_.
  while (readSome()) {
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool ChildProcess::readSome() {
  if (out_ < 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(out_, buffer, sizeof buffer);
  if (n <= 0) return false;
  pending_.append(buffer, static_cast<std::size_t>(n));
  // A read can stop inside a line: "12\n1" records 12 and keeps "1" until its remainder arrives.
  for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
    const std::string line = pending_.substr(0, end);
    if (line == "ready")
      ready_ = true;
    else if (line == "done")
      done_ = true;
    else
      lastCount_ = std::stoi(line);
  }
  return true;
}

}  // namespace zibbo::test
