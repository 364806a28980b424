/*
 * Pins down how work posted from several threads runs on the thread that calls drain(). Waiting
 * actions run in the order posted, and drain() returns how many it took, including those that
 * threw. What an action posts during a drain waits for the next one, and clear() drops waiting
 * actions unrun.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/MainThreadQueue.h"

namespace zibbo {
namespace {

TEST(MainThreadQueue, ConcurrentPostersKeepTheirOrderAndAllRun) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 5000;
  MainThreadQueue queue;
  std::vector<std::vector<int>> seen(kThreads);  // only touched by drain(), on this thread
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied because the loop changes t while the threads run; the other
    // locals are shared and outlive the threads through the joins below.
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
      ++finished;
    });
  }
  std::size_t ran = 0;
  while (finished.load() < kThreads) ran += queue.drain();
  for (auto& p : posters) p.join();
  // A poster may add actions after the loop's last drain and then raise the counter, which ends
  // the loop with work still waiting. After the joins nothing more can arrive, so this drain takes
  // the rest.
  ran += queue.drain();

  EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(queue.pending(), 0u);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST(MainThreadQueue, ActionPostedWhileDrainingRunsAtTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.post([&] {
    order.push_back(1);
    queue.post([&] { order.push_back(3); });
  });
  queue.post([&] { order.push_back(2); });
  EXPECT_EQ(queue.drain(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.pending(), 1u);
  EXPECT_EQ(queue.drain(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueue, ThrowingActionIsLoggedAndTheRestRun) {
  log::Capture capture;
  MainThreadQueue queue;
  std::vector<int> order;
  queue.post([&] { order.push_back(1); });
  queue.post([] { throw std::runtime_error("lost connection"); });
  queue.post([&] { order.push_back(2); });
  // An int has no what() text and is not a std::exception, so a handler for that type alone would
  // let it escape and action 3 would not run.
  queue.post([] { throw 42; });
  queue.post([&] { order.push_back(3); });
  EXPECT_NO_THROW(EXPECT_EQ(queue.drain(), 5u));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(capture.contains("error: main-thread action failed: lost connection"));
  // Five actions were taken but only the two that threw leave a line.
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(MainThreadQueue, EmptyActionsAreIgnoredAndClearDropsWhatWaits) {
  MainThreadQueue queue;
  queue.post(nullptr);
  EXPECT_EQ(queue.pending(), 0u);
  bool ran = false;
  queue.post([&] { ran = true; });
  queue.clear();
  EXPECT_EQ(queue.drain(), 0u);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace zibbo
