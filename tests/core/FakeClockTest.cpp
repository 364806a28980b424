/*
 * Checks a clock that moves only when told to. A UTC wall time plus an offset gives the local
 * time, while a separate count of real seconds grows with forward steps and ignores backward ones.
 * The tests set or advance the clock and read these values back, at the end from four threads
 * while another advances it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/Clock.h"

namespace zibbo {
namespace {

TEST(FakeClock, StartsAtItsGivenTimeInUtc) {
  const FakeClock fixed;
  EXPECT_EQ(fixed.utcNow(), DateTime::fromParts(2026, 1, 1, 12, 0, 0));
  EXPECT_EQ(fixed.utcNow().kind(), DateTimeKind::Utc);
  EXPECT_EQ(fixed.utcOffsetSeconds(), 0);
  EXPECT_EQ(fixed.realSecondsSinceStart(), 0.0);

  // A start time of another kind is taken as UTC as it stands.
  const FakeClock clock(DateTime::fromParts(2026, 5, 1, 23, 30, 0, 0, DateTimeKind::Local), 2 * 3600);
  EXPECT_EQ(clock.utcNow(), DateTime::fromParts(2026, 5, 1, 23, 30, 0));
  EXPECT_EQ(clock.utcNow().kind(), DateTimeKind::Utc);
}

TEST(FakeClock, LocalNowFollowsTheOffset) {
  FakeClock clock(DateTime::fromParts(2026, 5, 1, 23, 30, 0), 2 * 3600);
  // 23:30 plus two hours passes midnight, so the date has to roll over with the hour.
  EXPECT_EQ(clock.localNow(), DateTime::fromParts(2026, 5, 2, 1, 30, 0));
  EXPECT_EQ(clock.localNow().kind(), DateTimeKind::Local);
  clock.setUtcOffsetSeconds(-5 * 3600);
  EXPECT_EQ(clock.localNow(), DateTime::fromParts(2026, 5, 1, 18, 30, 0));
  clock.setUtcNow(DateTime::fromParts(2027, 1, 1, 3, 0, 0, 0, DateTimeKind::Local));
  EXPECT_EQ(clock.utcNow().kind(), DateTimeKind::Utc);
  // The offset of minus five hours outlives setUtcNow(), so 03:00 on 1 January becomes 22:00 on
  // the last day of the year before.
  EXPECT_EQ(clock.localNow(), DateTime::fromParts(2026, 12, 31, 22, 0, 0));
}

TEST(FakeClock, AdvanceMovesWallAndRealTimeButRealTimeNeverGoesBack) {
  FakeClock clock;
  const DateTime start = clock.utcNow();
  clock.advance(90.5);
  EXPECT_EQ(clock.utcNow(), start.addSeconds(90.5));
  EXPECT_DOUBLE_EQ(clock.realSecondsSinceStart(), 90.5);
  clock.advance(-3600);  // the player sets the device clock back
  EXPECT_EQ(clock.utcNow(), start.addSeconds(90.5 - 3600));
  EXPECT_DOUBLE_EQ(clock.realSecondsSinceStart(), 90.5);
  // Setting the wall clock leaves real time alone.
  clock.setUtcNow(DateTime::fromParts(2030, 1, 1));
  EXPECT_DOUBLE_EQ(clock.realSecondsSinceStart(), 90.5);
}

TEST(FakeClock, ReadsFromOtherThreadsWhileAdvancing) {
  FakeClock clock;
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  std::atomic<int> backwards{0};
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      // Each reader compares with its own previous value, so a drop is judged within one thread
      // and needs no ordering between readers.
      double last = 0;
      while (!stop.load()) {
        const double now = clock.realSecondsSinceStart();
        if (now < last) ++backwards;
        last = now;
        (void)clock.localNow();
      }
    });
  }
  for (int i = 0; i < 10000; ++i) clock.advance(0.01);
  // The readers loop until this is set, so it has to come before the joins, which would otherwise
  // wait for ever.
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(backwards.load(), 0);
  // 0.01 has no exact binary form, so 10000 steps reach 100 only within rounding.
  EXPECT_NEAR(clock.realSecondsSinceStart(), 100.0, 1e-6);
}

}  // namespace
}  // namespace zibbo
