/*
 * Checks a pool that hands out items, takes them back and makes more only when none is free. A
 * fixture fills its pool with children of one root object, so the pool's own counts can be
 * compared with the root's children and their active flags. The last test builds its own pool of
 * weak references with an alive check, to cover items destroyed while they wait in the pool.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "engine/ObjectPool.h"
#include "engine/World.h"

namespace zibbo {
namespace {

// A pool of inactive children under one root, as the audio manager keeps its sources.
class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    pool.setHooks([](GameObject*& o) { o->SetActive(true); }, [](GameObject*& o) { o->SetActive(false); });
  }

  World world;
  // Members initialise in order of declaration, so the world must stand above the root taken from
  // it.
  GameObject& root = world.CreateObject("Audio Manager");
  int made = 0;
  ObjectPool<GameObject*> pool{[this] { return &root.CreateChild("source " + std::to_string(made++)); }};
};

TEST_F(ObjectPoolTest, PrewarmMakesInactiveFreeItems) {
  pool.prewarm(15);
  EXPECT_EQ(pool.countFree(), 15u);
  EXPECT_EQ(pool.countActive(), 0u);
  EXPECT_EQ(pool.countCreated(), 15u);
  EXPECT_EQ(root.childCount(), 15u);
  for (GameObject* child : root.children()) EXPECT_FALSE(child->activeSelf());
}

TEST_F(ObjectPoolTest, GrowsWhenEveryItemIsOutAndReusesWhatComesBack) {
  pool.prewarm(15);
  std::vector<GameObject*> out;
  for (int i = 0; i < 16; ++i) out.push_back(pool.get());
  // The set folds duplicates, so a size of 16 proves no item was handed out twice: 15 prewarmed
  // and one made on demand.
  EXPECT_EQ(std::set<GameObject*>(out.begin(), out.end()).size(), 16u);
  EXPECT_EQ(pool.countCreated(), 16u);
  EXPECT_EQ(pool.countActive(), 16u);
  EXPECT_EQ(pool.countFree(), 0u);
  for (GameObject* o : out) EXPECT_TRUE(o->activeSelf());

  pool.release(out[3]);
  EXPECT_FALSE(out[3]->activeSelf());
  EXPECT_EQ(pool.countActive(), 15u);
  EXPECT_EQ(pool.countFree(), 1u);
  EXPECT_EQ(pool.get(), out[3]);
  EXPECT_EQ(pool.countCreated(), 16u);
}

TEST_F(ObjectPoolTest, ReleasingWhatIsNotOutIsAFault) {
  GameObject* item = pool.get();
  pool.release(item);
  EXPECT_THROW(pool.release(item), std::logic_error);
  EXPECT_THROW(pool.release(&root), std::logic_error);
  // Neither refused release may reach the free list; a double entry would later give one item to
  // two users.
  EXPECT_EQ(pool.countFree(), 1u);
  EXPECT_THROW(ObjectPool<int>(nullptr), std::logic_error);
}

TEST(ObjectPool, DeadFreeItemsAreDroppedInsteadOfHandedOut) {
  World world;
  GameObject& root = world.CreateObject("root");
  ObjectPool<Ref<GameObject>> pool([&] { return Ref<GameObject>(&root.CreateChild("item")); });
  pool.setAliveCheck([](const Ref<GameObject>& r) { return static_cast<bool>(r); });
  pool.prewarm(2);
  Ref<GameObject> a = pool.get();
  Ref<GameObject> b = pool.get();
  pool.release(a);
  pool.release(b);
  // The free list works last in, first out: b went back after a, so b is on top.
  world.Destroy(b.get());  // the next get would hand out b
  world.step(0.0f);
  Ref<GameObject> next = pool.get();
  EXPECT_TRUE(next);
  EXPECT_EQ(next, a);
  EXPECT_EQ(pool.countFree(), 0u);
  // The dropped item still counts as created, and no third was made because a was still free.
  EXPECT_EQ(pool.countCreated(), 2u);
}

}  // namespace
}  // namespace zibbo
