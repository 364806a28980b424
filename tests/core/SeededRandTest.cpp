/*
 * Pins the exact output of a generator whose state is one 32-bit seed, replaced at each draw.
 * Integers, floats and ranges all draw from that one state, so both the values and the number of
 * draws spent matter to whatever is drawn next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/SeededRand.h"

namespace zibbo {
namespace {

TEST(SeededRand, FirstDrawsFromAFreshGenerator) {
  SeededRand ints;
  // The fresh generator acts as seed 1, so the first draw is the multiplier itself and the second
  // its square: 16807 * 16807 = 282475249.
  EXPECT_EQ(ints.nextInt(), 16807u);
  EXPECT_EQ(ints.nextInt(), 282475249u);
  // The product wraps to 32 bits here, so this is not the textbook third value (1622650073).
  EXPECT_EQ(ints.nextInt(), 1622647863u);

  SeededRand floats;
  EXPECT_FLOAT_EQ(floats.nextFloat(), 7.826369e-06f);
  EXPECT_FLOAT_EQ(floats.nextFloat(), 0.13153780f);
  EXPECT_FLOAT_EQ(floats.nextFloat(), 0.75560427f);
}

TEST(SeededRand, TenDrawSequences) {
  struct Case {
    float min, max;
    std::vector<int> expected;
  };
  // Both ends of a range can come up: the tenth draw gives 7 in the first row and 8 in the second.
  const Case cases[] = {
      {1, 7, {1, 1, 6, 4, 6, 1, 2, 2, 5, 7}},
      {0, 8, {0, 1, 6, 3, 6, 0, 1, 2, 5, 8}},
  };
  for (const auto& c : cases) {
    SeededRand r;
    std::vector<int> got;
    for (int i = 0; i < 10; ++i) got.push_back(r.nextIntRange(c.min, c.max));
    EXPECT_EQ(got, c.expected) << "range " << c.min << ".." << c.max;
  }
}

TEST(SeededRand, SingleValueRangeStillAdvances) {
  SeededRand r;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.nextIntRange(5, 5), 5);
  SeededRand fresh;
  for (int i = 0; i < 5; ++i) fresh.nextInt();
  // Equal seeds show that a range with one possible result still spends one draw per call, so
  // later draws do not depend on the bounds.
  EXPECT_EQ(r.seed(), fresh.seed());
}

// Zero times the multiplier stays zero, which would freeze the sequence, so the constructor and
// setSeed() both replace it.
TEST(SeededRand, ZeroSeedIsTakenAsOne) {
  SeededRand r(0);
  EXPECT_EQ(r.seed(), 1u);
  EXPECT_EQ(r.nextInt(), 16807u);
  r.setSeed(0);
  EXPECT_EQ(r.seed(), 1u);
}

// Pins the single-precision arithmetic: a build whose flags change a rounding fails here.
TEST(SeededRand, HashOfTenThousandDraws) {
  SeededRand r(20261227u);
  std::uint64_t h = 1469598103934665603ull;
  // Shifting takes the low byte first on any machine, so the hash does not depend on byte order in
  // memory.
  auto mix = [&h](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  for (int i = 0; i < 10000; ++i) {
    mix(static_cast<std::uint32_t>(r.nextIntRange(-3, 1000)));
    const float f = r.nextFloat();
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    mix(bits);
    const float d = r.nextDoubleRange(0.25f, 7.5f);
    std::memcpy(&bits, &d, sizeof bits);
    mix(bits);
  }
  EXPECT_EQ(h, 7858573716487523809ull) << "hash " << h;
}

}  // namespace
}  // namespace zibbo
