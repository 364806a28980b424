// The dynamic-link manager: one subscription to the service for its life, and every link
// raised on the main thread, from the action queue, whatever thread reported it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "online/LinkWorld.h"
#include "online/links/DynamicLinkManager.h"

namespace zibbo {
namespace {

// Drives links both through the manager's shared instance and straight into
// VRXUtils::handleDynamicLinkReceived. A report only joins the action queue, and pump() then runs
// the queue and raises it, so the tests check once before and once after that call.
class DynamicLinkRoad : public test::LinkWorld {};

TEST_F(DynamicLinkRoad, LinksAreRaisedOnceEachOnTheMainThread) {
  DynamicLinkManager& manager = DynamicLinkManager::instance();
  manager.subscribeToEvents();
  EXPECT_EQ(&DynamicLinkManager::instance(), &manager);
  // Fetching the manager or subscribing again must not set a second listener, or one link could be
  // raised twice.
  EXPECT_EQ(links.listenerSets(), 1u);

  std::vector<std::string> raised;
  std::vector<std::thread::id> threads;
  // Declared after the two vectors its handler writes to, so it is destroyed before them.
  const Subscription screen =
      manager.DynamicLinkReceived.subscribe([&](DynamicLinks* sender, const ReceivedDynamicLink& received) {
        EXPECT_EQ(sender, &links);
        raised.push_back(received.url.value_or(""));
        threads.push_back(std::this_thread::get_id());
      });
  links.openFromAnotherThread("https://links.zibbo.game/open?v=1");
  links.open("https://links.zibbo.game/open?v=2");
  // Holds for the link opened on this thread as well: it too waits for the queue.
  EXPECT_TRUE(raised.empty()) << "raised before the queue ran";
  pump();
  EXPECT_EQ(raised,
            (std::vector<std::string>{"https://links.zibbo.game/open?v=1", "https://links.zibbo.game/open?v=2"}));
  EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(DynamicLinkRoad, ALinkWithNobodyListeningIsDroppedAndSaidSo) {
  DynamicLinkManager::instance();
  log::Capture logged;
  links.open("https://links.zibbo.game/open?v=1");
  pump();
  EXPECT_TRUE(logged.contains("no screen listens"));
}

TEST_F(DynamicLinkRoad, AReportWithoutAUsableLinkDoesNothing) {
  // A null report, one with no url, one with an empty url, and a url whose query has "w" but no
  // "v".
  const ReceivedDynamicLink none{}, empty{""}, withoutV{"https://links.zibbo.game/open?w=1"};
  for (const ReceivedDynamicLink* received :
       {static_cast<const ReceivedDynamicLink*>(nullptr), &none, &empty, &withoutV}) {
    VRXUtils::handleDynamicLinkReceived(&links, received, panel.get());
    EXPECT_FALSE(showing());
  }
}

}  // namespace
}  // namespace zibbo
