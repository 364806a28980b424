// Kills a process that keeps buying packs with coins: after a restart every purchase it
// confirmed is there, and coins and goodies always match (never the goodies without the
// payment, nor the payment without the goodies).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "core/Log.h"
#include "store/SqliteStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using Steady = test::ChildProcess::Clock;

constexpr int kPacks = 60;  // the coins the player starts with buy this many bomb packs
constexpr int kPrice = 19;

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
      // It reports each count of packs bought and written, and "done" once the coins ran out.
      test::ChildProcess buyer(ZIBBO_PROFILE_CHILD, {file});
      ASSERT_TRUE(buyer.started());
      const auto limit = Steady::now() + std::chrono::seconds(20);
      const int wanted = purchasesBeforeKill(random);
      auto bought = [&] { return buyer.lastCount().value_or(0); };
      buyer.readUntil(limit, [&] { return buyer.done() || bought() >= wanted; });
      ASSERT_TRUE(buyer.done() || bought() >= wanted) << "the buyer stalled";
      // Right after a confirmed purchase, or a moment later while the next one is written.
      if (round % 2 == 1) ::usleep(static_cast<useconds_t>(extraMicroseconds(random)));
      buyer.killAndReap();
      confirmed = bought();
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
