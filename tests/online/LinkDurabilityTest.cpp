// Kills a process right after it opened a bonus-pack link: on disk it has the bombs and the
// promo code's record together, or neither, so the code can never pay twice nor be spent for
// nothing.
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

TEST(LinkDurability, AKilledAppKeepsTheBombsAndTheCodeRecordOrNeither) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> waitMicroseconds(0, 4000);
  int whole = 0, none = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempDir dir;
    const std::string file = (dir / "prefs.sqlite").string();
    {
      log::Capture quiet;
      auto store = SqliteStore::open(file);
      store->setString("userId", "3f2b8c1e-9a4d-4e7f-b6c5-0d1e2f3a4b5c");
      store->flush();
      ASSERT_TRUE(store->waitForWrites());
    }
    {
      test::ChildProcess opener(ZIBBO_LINK_CHILD, {file});
      ASSERT_TRUE(opener.started());
      const auto limit = Steady::now() + std::chrono::seconds(20);
      opener.readUntil(limit, [&] { return opener.ready(); });
      ASSERT_TRUE(opener.ready()) << "the child stalled";
      // Some rounds before the link's flush, some during it, some after it.
      ::usleep(static_cast<useconds_t>(round % 3 == 2 ? 20000 : waitMicroseconds(random)));
      opener.killAndReap();
    }
    log::Capture quiet;
    auto store = SqliteStore::open(file);
    const int bombs = store->getInt("bomb");
    const bool recorded = store->getString("PromoCodeExpirationsId") == "SPRING26";
    ASSERT_TRUE((bombs == 3 && recorded) || (bombs == 0 && !recorded)) << "bombs " << bombs << " record " << recorded;
    (bombs == 3 ? whole : none) += 1;
  }
  EXPECT_GT(whole, 0) << "no kill came after the link";
}

}  // namespace
}  // namespace zibbo
