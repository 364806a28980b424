/*
 * Checks how handlers join and leave an Event, above all while it is being raised. subscribe
 * returns a token, and the handler stays until that token is destroyed, reassigned or
 * unsubscribed, or the event is cleared. Most tests log each call by name and value, then compare
 * the log, so both the order and any missing or extra call show up. Tokens must be kept in a
 * variable or a bag for their handlers to run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"

namespace zibbo {
namespace {

// An event with a log of which handler ran with what.
class EventTest : public ::testing::Test {
 protected:
  // The caller has to keep the returned token, or the handler goes at once. A handler called "a"
  // raised with 1 logs "a1".
  Subscription record(const std::string& name) {
    return event.subscribe([this, name](int v) { calls.push_back(name + std::to_string(v)); });
  }
  Event<int> event;
  std::vector<std::string> calls;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderUntilTheirTokenGoes) {
  Subscription a = record("a");
  // Held in an optional so that reset can destroy the token in mid-test, which shows that
  // destroying it ends the subscription as well as unsubscribe does.
  std::optional<Subscription> b(record("b"));
  event.raise(1);
  b.reset();
  event(2);
  a.unsubscribe();
  EXPECT_FALSE(a.active());
  event.raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_FALSE(event.hasHandlers());
}

TEST_F(EventTest, HandlerRemovingItselfDuringARaise) {
  Subscription first = record("first");
  Subscription once;
  // The handler refers to the token that its own subscription fills. That works because it runs at
  // a raise, after the assignment is done. Dropping itself must not make the raise skip "last".
  once = event.subscribe([&](int v) {
    calls.push_back("once" + std::to_string(v));
    once.unsubscribe();
  });
  Subscription last = record("last");
  event.raise(1);
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "once1", "last1", "first2", "last2"}));
  EXPECT_EQ(event.handlerCount(), 2u);
}

TEST_F(EventTest, HandlerRemovingOneNotYetCalled) {
  // Declared first so the remover can refer to it, but filled afterwards, which puts its handler
  // behind the remover in the order.
  Subscription later;
  Subscription remover = event.subscribe([&](int v) {
    calls.push_back("remover" + std::to_string(v));
    later.unsubscribe();
  });
  later = record("later");
  event.raise(1);
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover1", "remover2"}));
}

TEST_F(EventTest, HandlerRemovingOneAlreadyCalled) {
  Subscription earlier = record("earlier");
  // The handler before this one goes in mid-raise. Shifting the list at that moment must not run
  // the remover twice or pass over a later handler.
  Subscription remover = event.subscribe([&](int v) {
    calls.push_back("remover" + std::to_string(v));
    earlier.unsubscribe();
  });
  event.raise(1);
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"earlier1", "remover1", "remover2"}));
}

TEST_F(EventTest, SubscribingDuringARaiseWaitsForTheNextRaise) {
  std::vector<Subscription> added;
  Subscription adder = event.subscribe([&](int v) {
    calls.push_back("adder" + std::to_string(v));
    // Adds a handler on the first raise alone. The token goes into a vector outside the handler,
    // since a local one would end the subscription on return.
    if (added.empty()) added.push_back(record("new"));
  });
  event.raise(1);
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder1", "adder2", "new2"}));
}

TEST_F(EventTest, RaisingAgainFromAHandler) {
  Subscription s = event.subscribe([&](int v) {
    calls.push_back("h" + std::to_string(v));
    // The inner raise runs to its end before the outer one goes on, and the test for v > 0 ends
    // the chain: 2 raises 1, which raises 0.
    if (v > 0) event.raise(v - 1);
  });
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"h2", "h1", "h0"}));
}

TEST(Event, TokenOutlivingItsEvent) {
  Subscription token;
  SubscriptionBag bag;
  {
    // The event is destroyed at the end of this block, while two of its subscriptions are still
    // held outside.
    Event<> e;
    token = e.subscribe([] {});
    bag += e.subscribe([] {});
    EXPECT_EQ(e.handlerCount(), 2u);
  }
  // A token is not told that its event has gone and still counts as active. Unsubscribing then, or
  // clearing the bag, must not reach into the destroyed event.
  EXPECT_TRUE(token.active());
  token.unsubscribe();
  EXPECT_FALSE(token.active());
  bag.clear();
}

TEST(Event, HandlerStateIsReleasedWhenItsTokenGoes) {
  auto payload = std::make_shared<int>(7);
  std::weak_ptr<int> watch = payload;
  Event<> e;
  {
    // The shared pointer is moved into the handler, which becomes its sole owner, so the weak
    // pointer shows exactly when the event lets the handler go.
    Subscription s = e.subscribe([p = std::move(payload)] { (void)*p; });
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

TEST_F(EventTest, MovingTokens) {
  Subscription a = record("a");
  Subscription moved(std::move(a));
  EXPECT_FALSE(a.active());  // NOLINT(bugprone-use-after-move): moved-from is defined empty
  EXPECT_TRUE(moved.active());
  a.unsubscribe();  // harmless on an empty token
  event.raise(1);

  // Assigning over a live token ends the subscription it held.
  Subscription b = record("b");
  // The old subscription of b ends here and b takes over that of "a", so raising 2 logs "a2" alone
  // and one handler is left.
  b = std::move(moved);
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(event.handlerCount(), 1u);

  SubscriptionBag bag;
  bag.add(std::move(b));
  bag += record("c");
  event.raise(3);
  bag.clear();
  EXPECT_TRUE(bag.empty());
  event.raise(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "a3", "c3"}));
}

TEST_F(EventTest, ClearDropsEveryHandlerAndLeavesTokensHarmless) {
  Subscription a = record("a");
  Subscription b = event.subscribe([&](int) {
    calls.push_back("b");
    // Clearing in the middle of a raise lets the running handler finish but stops those behind it.
    event.clear();
  });
  Subscription c = record("c");
  event.raise(1);  // c was dropped before its turn
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b"}));
  EXPECT_FALSE(event.hasHandlers());
  // The token still refers to a handler that was cleared. Using it does nothing, and the event
  // goes on taking new handlers, as "d3" shows.
  a.unsubscribe();
  Subscription d = record("d");
  event.raise(3);
  EXPECT_EQ(calls.back(), "d3");
}

}  // namespace
}  // namespace zibbo
