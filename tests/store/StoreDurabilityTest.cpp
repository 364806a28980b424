// Kills a process that keeps flushing the store at random moments; the file must always hold
// one whole generation, never a mix and never one older than the writer confirmed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "core/Log.h"
#include "store/SqliteStore.h"
#include "support/TempDir.h"

extern char** environ;

namespace zibbo {
namespace {

constexpr int kKeys = 50;
constexpr int kKills = 200;
constexpr auto kChildTimeout = std::chrono::seconds(20);

using Clock = std::chrono::steady_clock;

// One run of the child, read line by line from its standard output.
class Child {
 public:
  Child(const std::string& file, int firstGeneration) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string first = std::to_string(firstGeneration);
    char* argv[] = {const_cast<char*>(ZIBBO_STORE_CHILD), const_cast<char*>(file.c_str()),
                    const_cast<char*>(first.c_str()), nullptr};
    if (posix_spawn(&pid_, ZIBBO_STORE_CHILD, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) killAndReap();
    if (out_ >= 0) ::close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads lines until `done` holds or the deadline passes; false at end of output.
  template <typename Done>
  bool readUntil(Clock::time_point deadline, Done done) {
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return true;
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      if (!readSome()) return false;
    }
    return true;
  }

  // SIGKILL, then collects whatever the child had written. True when the kill ended it.
  bool killAndReap() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    while (readSome()) {
    }
    exitedOnItsOwn_ = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return !exitedOnItsOwn_;
  }

  bool ready() const { return ready_; }
  std::optional<int> lastReported() const { return lastReported_; }

 private:
  bool readSome() {
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
      const std::string line = pending_.substr(0, end);
      if (line == "ready")
        ready_ = true;
      else
        lastReported_ = std::stoi(line);
    }
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  bool ready_ = false;
  bool exitedOnItsOwn_ = false;
  std::optional<int> lastReported_;
};

// The generation every key holds, or nothing when no key is there; fails on a mix.
std::optional<int> generationOnDisk(const std::string& file) {
  SqliteStore::OpenOutcome outcome{};
  auto store = SqliteStore::open(file, &outcome);
  EXPECT_EQ(outcome, SqliteStore::OpenOutcome::Opened);
  const bool present = store->hasKey("key0");
  const int generation = store->getInt("key0");
  for (int k = 1; k < kKeys; ++k) {
    const std::string key = "key" + std::to_string(k);
    EXPECT_EQ(store->hasKey(key), present) << key;
    EXPECT_EQ(store->getInt(key), generation) << key;
  }
  if (!present) return std::nullopt;
  return generation;
}

TEST(StoreDurability, KilledWriterLeavesOneWholeGeneration) {
  test::TempDir dir;
  const std::string file = (dir / "prefs.sqlite").string();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(1, 20);

  std::optional<int> confirmed;  // the newest generation any child reported durable
  int next = 1;
  int killsAfterAWrite = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::optional<int> reported;
    {
      Child child(file, next);
      ASSERT_TRUE(child.started());
      const auto limit = Clock::now() + kChildTimeout;
      // Most rounds give the child time to open first; some wait for a durable generation, so
      // that kills during writes happen however fast the machine is; some kill it at start-up.
      if (round % 8 != 0) {
        ASSERT_TRUE(child.readUntil(limit, [&] { return child.ready(); }));
        ASSERT_TRUE(child.ready()) << "the child did not open its store";
      }
      if (round % 4 == 1) {
        ASSERT_TRUE(child.readUntil(limit, [&] { return child.lastReported().has_value(); }));
        ASSERT_TRUE(child.lastReported().has_value());
      }
      const auto killAt = Clock::now() + std::chrono::milliseconds(delayMs(random));
      ASSERT_TRUE(child.readUntil(killAt, [] { return false; })) << "the child stopped by itself";
      ASSERT_TRUE(child.killAndReap()) << "the child stopped by itself";
      reported = child.lastReported();
    }
    if (reported) {
      confirmed = reported;
      ++killsAfterAWrite;
    }
    log::Capture quiet;
    const auto onDisk = generationOnDisk(file);
    if (::testing::Test::HasFailure()) return;
    if (confirmed) {
      ASSERT_TRUE(onDisk.has_value()) << "generation " << *confirmed << " was confirmed but is gone";
      ASSERT_GE(*onDisk, *confirmed);
    }
    if (onDisk) {
      ASSERT_LT(*onDisk, next + 200'000);
      next = *onDisk + 1;
    }
  }
  EXPECT_GE(killsAfterAWrite, kKills / 4);
}

}  // namespace
}  // namespace zibbo
