// Kills a process that keeps buying packs with coins: after a restart every purchase it
// confirmed is there, and coins and goodies always match (never the goodies without the
// payment, nor the payment without the goodies).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "core/Log.h"
#include "store/SqliteStore.h"
#include "support/TempDir.h"

extern char** environ;

namespace zibbo {
namespace {

using Steady = std::chrono::steady_clock;

constexpr int kPacks = 60;  // the coins the player starts with buy this many bomb packs
constexpr int kPrice = 19;

class Buyer {
 public:
  explicit Buyer(const std::string& file) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(ZIBBO_PROFILE_CHILD), const_cast<char*>(file.c_str()), nullptr};
    if (posix_spawn(&pid_, ZIBBO_PROFILE_CHILD, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Buyer() {
    if (pid_ > 0) kill();
    if (out_ >= 0) ::close(out_);
  }
  Buyer(const Buyer&) = delete;
  Buyer& operator=(const Buyer&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads until `done` holds, the output ends or the deadline passes.
  template <typename Done>
  void readUntil(Steady::time_point deadline, Done done) {
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
      if (left <= 0) return;
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      if (!readSome()) return;
    }
  }

  void kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    while (readSome()) {
    }
  }

  bool ready = false;
  bool done = false;
  int confirmed = 0;  // packs the child reported bought and written

 private:
  bool readSome() {
    char buffer[1024];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
      const std::string line = pending_.substr(0, end);
      if (line == "ready")
        ready = true;
      else if (line == "done")
        done = true;
      else
        confirmed = std::stoi(line);
    }
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

struct Balances {
  int coins;
  int bombs;
};

Balances onDisk(const std::string& file) {
  log::Capture quiet;
  auto store = SqliteStore::open(file);
  return {store->getInt("vcBalance"), store->getInt("bomb")};
}

TEST(PurchaseDurability, AKilledAppKeepsEveryPurchaseItMadeAndNeverHalfOfOne) {
  test::TempDir dir;
  const std::string file = (dir / "prefs.sqlite").string();
  {
    log::Capture quiet;
    auto store = SqliteStore::open(file);
    store->setInt("vcBalance", kPacks * kPrice);
    store->flush();
    ASSERT_TRUE(store->waitForWrites());
  }
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> purchasesBeforeKill(1, 4);
  std::uniform_int_distribution<int> extraMicroseconds(0, 3000);

  int boughtSoFar = 0;
  for (int round = 0; round < 40 && boughtSoFar < kPacks; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int confirmed = 0;
    {
      Buyer buyer(file);
      ASSERT_TRUE(buyer.started());
      const auto limit = Steady::now() + std::chrono::seconds(20);
      const int wanted = purchasesBeforeKill(random);
      buyer.readUntil(limit, [&] { return buyer.done || buyer.confirmed >= wanted; });
      ASSERT_TRUE(buyer.done || buyer.confirmed >= wanted) << "the buyer stalled";
      // Right after a confirmed purchase, or a moment later while the next one is written.
      if (round % 2 == 1) ::usleep(static_cast<useconds_t>(extraMicroseconds(random)));
      buyer.kill();
      confirmed = buyer.confirmed;
    }
    const Balances b = onDisk(file);
    ASSERT_EQ(b.bombs % 3, 0) << "bombs " << b.bombs;
    const int packs = b.bombs / 3;
    ASSERT_EQ(b.coins + packs * kPrice, kPacks * kPrice) << "coins " << b.coins << " bombs " << b.bombs;
    ASSERT_GE(packs, boughtSoFar + confirmed) << "a confirmed purchase was lost";
    boughtSoFar = packs;
  }
  EXPECT_GT(boughtSoFar, 0);
}

}  // namespace
}  // namespace zibbo
