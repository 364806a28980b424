// The unseeded source's ranges: float ends both included, integer upper end excluded.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/RandomSource.h"

namespace zibbo {
namespace {

TEST(RandomSource, FloatRangeReachesBothEnds) {
  RandomSource random(7);
  bool sawMin = false;
  bool sawMax = false;
  // Each end has a chance of one in 2^24 + 1 a draw.
  for (long i = 0; i < 400'000'000 && !(sawMin && sawMax); ++i) {
    const float v = random.range(2.0f, 3.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 3.0f);
    sawMin |= v == 2.0f;
    sawMax |= v == 3.0f;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawMax);
}

TEST(RandomSource, FloatRangeStaysInsideAndSpreads) {
  RandomSource random(11);
  struct Case {
    float min;
    float max;
  };
  // The pair 3.5 and 1.0 is reversed on purpose: the range must accept its ends in either order,
  // hence lo and hi below.
  const Case cases[] = {{0.6f, 1.3f}, {-2.25f, 2.25f}, {0.1f, 0.7f}, {3.5f, 1.0f}, {-1e30f, 1e30f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.min);
    const float lo = std::min(c.min, c.max);
    const float hi = std::max(c.min, c.max);
    double sum = 0;
    for (int i = 0; i < 100'000; ++i) {
      const float v = random.range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      sum += v;
    }
    // The mean may stray by 1% of the width, for 0.6 to 1.3 that is 0.95 give or take 0.007. The
    // mean of 100,000 even draws varies by only about 0.1% of the width.
    EXPECT_NEAR(sum / 100'000, (static_cast<double>(lo) + hi) / 2, (static_cast<double>(hi) - lo) * 0.01);
  }
  EXPECT_EQ(random.range(4.5f, 4.5f), 4.5f);
}

TEST(RandomSource, IntegerRangeExcludesTheUpperEnd) {
  RandomSource random(3);
  std::map<int, int> seen;
  // Seven values, -3 to 3, share 70,000 draws, about 10,000 each. The spread is near 93, so the
  // allowance of 600 is over six deviations.
  for (int i = 0; i < 70'000; ++i) ++seen[random.rangeInt(-3, 4)];
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen.begin()->first, -3);
  EXPECT_EQ(seen.rbegin()->first, 3);
  for (const auto& [value, count] : seen) EXPECT_NEAR(count, 10'000, 600) << value;

  for (int i = 0; i < 1000; ++i) EXPECT_EQ(random.rangeInt(0, 1), 0);
  // An empty or reversed range gives back the first argument.
  EXPECT_EQ(random.rangeInt(5, 5), 5);
  EXPECT_EQ(random.rangeInt(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // This width is 2^32 - 1, more than an int holds, so a plain int subtraction would overflow.
    const int v = random.rangeInt(INT_MIN, INT_MAX);
    EXPECT_NE(v, INT_MAX);
    const int w = random.rangeInt(INT_MAX - 2, INT_MAX);
    EXPECT_TRUE(w == INT_MAX - 2 || w == INT_MAX - 1);
  }
}

TEST(RandomSource, SeedRepeatsTheSequence) {
  RandomSource a(42);
  RandomSource b(1);
  // Seeding must replace the whole state left by the constructor's 1. The loop then mixes integer
  // and float draws, so both kinds have to advance the sequence alike.
  b.seed(42);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.rangeInt(0, 1000), b.rangeInt(0, 1000));
    ASSERT_EQ(a.range(0.0f, 1.0f), b.range(0.0f, 1.0f));
  }
  RandomSource c(43);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.rangeInt(0, 1000) == c.rangeInt(0, 1000);
  // Among 1000 possible values, two unrelated sequences agree about 0.1 times in 100 draws.
  EXPECT_LT(same, 10);
}

}  // namespace
}  // namespace zibbo
