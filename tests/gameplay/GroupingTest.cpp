/*
 * Checks how touching pieces of one kind are gathered into groups and how that decides what a shot
 * bursts. describedGroups() works out the groups with a plain pairwise scan, and boardGroups()
 * copies the board's own result into the same shape, so the two can be compared directly on random
 * boards. Small drawn boards then pin down single cases. Tests that read groups first call
 * buildBoardZibboGroupLists(), which fills them from the pieces now on the board.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RulesFixture.h"

namespace zibbo::testing {
namespace {

using S = ZibboStateEnum;
using T = ZibboTypeEnum;
using Rows = std::vector<std::string>;

using Grouping = RulesTest;

bool sameKind(const Zibbo& a, const Zibbo& b) { return a.type == b.type && a.zibboSet == b.zibboSet; }

// The grouping as the game describes it, pair by pair, for comparison with the board's.
std::vector<std::vector<const Zibbo*>> describedGroups(ZibboBoard& board) {
  // One bucket per type, indexed by type minus 1, so types must lie in 1 to 12. Filling them row
  // by row fixes the order of groups and members, which the comparison depends on.
  std::array<std::vector<const Zibbo*>, 12> buckets;
  for (std::int32_t row = 0; row < 13; ++row)
    for (std::int32_t col = 0; col < 9; ++col)
      if (const Zibbo* z = board.getZibbo(col, row); z && !z->getSleeping())
        buckets[static_cast<std::size_t>(toInt(z->type) - 1)].push_back(z);

  std::vector<std::vector<const Zibbo*>> groups;
  for (const auto& bucket : buckets)
    for (const Zibbo* z : bucket) {
      std::vector<const Zibbo*>* joined = nullptr;
      for (auto& g : groups) {
        if (!sameKind(*g.front(), *z)) continue;
        for (const Zibbo* m : g)
          if (sameKind(*m, *z) && z->isNeighbor(*m)) joined = &g;
        // The first group that touches the piece takes it. If it touches a second group as well,
        // joining the two is left to the merge pass below.
        if (joined) break;
      }
      if (joined)
        joined->push_back(z);
      else
        groups.push_back({z});
    }

  auto touching = [](const std::vector<const Zibbo*>& a, const std::vector<const Zibbo*>& b) {
    if (!sameKind(*a.front(), *b.front())) return false;
    for (const Zibbo* x : a)
      for (const Zibbo* y : b)
        if (x->isNeighbor(*y)) return true;
    return false;
  };
  // Each group absorbs later groups that touch it. After an erase the next group slides into
  // position j, so j stays put; groups already passed are not tried again, even if the grown group
  // now touches them.
  for (std::size_t i = 0; i < groups.size(); ++i) {
    std::size_t j = i + 1;
    while (j < groups.size()) {
      if (touching(groups[i], groups[j])) {
        groups[i].insert(groups[i].end(), groups[j].begin(), groups[j].end());
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
  return groups;
}

std::vector<std::vector<const Zibbo*>> boardGroups(const GameplayManager& playfield) {
  std::vector<std::vector<const Zibbo*>> out;
  for (const auto& g : playfield.zibboGroupManager) {
    out.emplace_back();
    for (const auto& m : g) out.back().push_back(m.get());
  }
  return out;
}

TEST_F(Grouping, MatchesTheDescribedScanOnRandomBoards) {
  // The fixed seed makes each board repeatable, so the round printed on failure is enough to find
  // it again.
  SeededRand rand(4242u);
  for (int round = 0; round < 400; ++round) {
    newPlayfield();
    const auto types = static_cast<std::int32_t>(rand.nextIntRange(1, 4));
    for (std::int32_t row = 0; row < 13; ++row)
      for (std::int32_t col = 0; col < 9; ++col) {
        if (rand.nextFloat() < 0.3f) continue;
        auto type = static_cast<T>(rand.nextIntRange(1, static_cast<float>(types)));
        // The wildcard draw comes second and can replace a dullbone. Both ignore the round's limit
        // on types.
        if (rand.nextFloat() < 0.05f) type = T::ZIBBO_TYPE_DULLBONE;
        if (rand.nextFloat() < 0.03f) type = T::ZIBBO_TYPE_WILDCARD;
        const ZibboSet set = rand.nextFloat() < 0.2f ? ZibboSet::New : ZibboSet::Classic;
        Zibbo* z = put(type, col, row, set);
        if (rand.nextFloat() < 0.05f) z->mood = ZibboMoodEnum::ZIBBO_MOOD_ASLEEP;
      }
    playfield->buildBoardZibboGroupLists();
    const auto expected = describedGroups(board());
    // Vector equality covers the order of groups and of members, not just which pieces belong
    // together.
    ASSERT_EQ(boardGroups(*playfield), expected) << "board " << round;
    for (std::size_t g = 0; g < expected.size(); ++g)
      for (const Zibbo* z : expected[g]) ASSERT_EQ(z->group, static_cast<std::int32_t>(g)) << "board " << round;
  }
}

TEST_F(Grouping, TheMergePassNeverLooksBack) {
  // Six touching Solvis end up as two groups of three: the lone piece in column 2 of row 2 is
  // merged into the first group after the scan has passed the second, which is never compared
  // with the first again.
  load({"222222222", "3..1.....", "1.11.....", "11......."});
  // The scan leaves three groups: column 3 of rows 1 and 2, the three pieces at the left, and
  // column 2 of row 2 alone. The first is compared with the left group, which it does not touch,
  // and then absorbs the lone piece, giving 3 and 3.
  playfield->buildBoardZibboGroupLists();
  std::vector<std::size_t> sizes;
  for (const auto& g : playfield->zibboGroupManager)
    if (g.front()->type == T::ZIBBO_TYPE_SOLVI) sizes.push_back(g.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3}));
}

TEST_F(Grouping, AShotCanBurstPartOfATouchingCluster) {
  load({"222222222", "3..1.....", "1.11.....", "1........"});
  // The shot fills column 1 of row 3 and completes the board of the test above. Its own group of
  // three bursts, while the other three stay although they touch it.
  fire(T::ZIBBO_TYPE_SOLVI, 1, 3);
  EXPECT_EQ(states(), (Rows{"hhhhhhhhh", "h..h.....", "x.hh.....", "xx......."}));
  EXPECT_EQ(stats().score, 10);
}

TEST_F(Grouping, SetsAndSleepersSplitGroups) {
  load({"11A1s1...", "........."});
  playfield->buildBoardZibboGroupLists();
  // Columns 0 and 1 form the first group. The A in column 2 cuts off column 3, and the sleeper in
  // column 4 cuts off column 5.
  ASSERT_EQ(playfield->zibboGroupManager.size(), 4u) << "11, A, 1, 1: the sleeper joins nothing";
  // A piece that belongs to no group carries -1.
  EXPECT_EQ(board().getZibbo(4, 0)->group, -1);
  EXPECT_EQ(playfield->zibboGroupManager[0].size(), 2u);
}

TEST_F(Grouping, NeighbouringGroupsAndWildcards) {
  load({"11W2.....", "........3"});
  playfield->buildBoardZibboGroupLists();
  const auto& g = playfield->zibboGroupManager;
  ASSERT_EQ(g.size(), 4u);  // 11, 2, 3 by type order, then W
  const auto& solvis = g[0];
  const auto& orwenna = g[1];
  const auto& tobb = g[2];
  const auto& wild = g[3];
  EXPECT_FALSE(playfield->isNeighboringGroup(solvis, solvis, true)) << "never its own neighbour";
  EXPECT_FALSE(playfield->isNeighboringGroup(solvis, wild, false)) << "different types";
  // The last argument lets a wildcard group count as a neighbour of another type. W in column 2
  // touches the 1 in column 1, so the same pair fails without the flag and passes with it.
  EXPECT_TRUE(playfield->isNeighboringGroup(solvis, wild, true));
  EXPECT_TRUE(playfield->isNeighboringGroup(wild, orwenna, true));
  EXPECT_FALSE(playfield->isNeighboringGroup(wild, tobb, true)) << "not touching";
  EXPECT_FALSE(playfield->isNeighboringGroup(solvis, orwenna, true)) << "neither is a wildcard";
}

}  // namespace
}  // namespace zibbo::testing
