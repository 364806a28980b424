// Kills a process that keeps flushing the store at random moments; the file must always hold
// one whole generation, never a mix and never one older than the writer confirmed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "core/Log.h"
#include "store/SqliteStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

constexpr int kKeys = 50;
constexpr int kKills = 200;
constexpr auto kChildTimeout = std::chrono::seconds(20);

using Clock = test::ChildProcess::Clock;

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
      // It reports "ready" once its store is open, then each generation made durable.
      test::ChildProcess child(ZIBBO_STORE_CHILD, {file, std::to_string(next)});
      ASSERT_TRUE(child.started());
      const auto limit = Clock::now() + kChildTimeout;
      // Most rounds give the child time to open first; some wait for a durable generation, so
      // that kills during writes happen however fast the machine is; some kill it at start-up.
      if (round % 8 != 0) {
        ASSERT_TRUE(child.readUntil(limit, [&] { return child.ready(); }));
        ASSERT_TRUE(child.ready()) << "the child did not open its store";
      }
      if (round % 4 == 1) {
        ASSERT_TRUE(child.readUntil(limit, [&] { return child.lastCount().has_value(); }));
        ASSERT_TRUE(child.lastCount().has_value());
      }
      const auto killAt = Clock::now() + std::chrono::milliseconds(delayMs(random));
      ASSERT_TRUE(child.readUntil(killAt, [] { return false; })) << "the child stopped by itself";
      ASSERT_TRUE(child.killAndReap()) << "the child stopped by itself";
      reported = child.lastCount();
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
