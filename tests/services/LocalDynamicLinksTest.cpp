// The desktop's dynamic links: the link the app was opened with, and the inbox folder whose
// files are opened once and removed, or moved aside when they hold no URL.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "services/LocalDynamicLinks.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

// Collects the links a listener receives. The mutex is there because the inbox watcher can deliver
// from its own thread while the test reads.
struct Heard {
  std::mutex mutex;
  std::vector<std::string> urls;
  DynamicLinks::Listener listener() {
    return [this](DynamicLinks&, const ReceivedDynamicLink& received) {
      std::lock_guard lock(mutex);
      urls.push_back(received.url.value_or("<none>"));
    };
  }
  // Returns a copy and clears nothing, so the list grows over a test and later checks look at
  // back().
  std::vector<std::string> taken() {
    std::lock_guard lock(mutex);
    return urls;
  }
};

// The temporary stream closes at the end of the statement, so the file is complete on return.
// Binary mode keeps the line endings as written.
void write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

TEST(LocalDynamicLinks, InboxFilesOpenOnceInNameOrderAndTheRestMoveAside) {
  test::TempDir dir;
  // With an interval of zero the test drives the inbox through scanInbox() itself, so its counts
  // are exact.
  LocalDynamicLinks links(dir.path() / "inbox", std::chrono::milliseconds(0));
  const fs::path inbox = links.linksFolder();
  ASSERT_TRUE(fs::is_directory(inbox));
  // Written before a.txt, so a match with name order is not just the order of creation. The
  // surrounding blanks and the line ending are trimmed from the URL.
  write(inbox / "b.txt", "  https://links.zibbo.game/open?v=B\r\n");
  write(inbox / "a.txt", "https://links.zibbo.game/open?v=A");
  write(inbox / "blank", " \n\t");
  // A file with no bytes is neither opened nor rejected but stays where it is, unlike "blank",
  // whose content is only whitespace.
  write(inbox / "empty and new", "");
  write(inbox / "two words", "https://a.example/ https://b.example/");
  write(inbox / "control", "https://a.example/\x01x");
  // One byte over the size limit.
  write(inbox / "large", std::string(LocalDynamicLinks::kMaxLinkFileBytes + 1, 'a'));
  fs::create_directory(inbox / "folder");
  // Names that begin with a dot are passed over, so a writer can finish such a file and then
  // rename it.
  write(inbox / ".partial", "https://links.zibbo.game/open?v=LATER");

  Heard heard;
  // Nothing is taken while nobody listens.
  EXPECT_EQ(links.scanInbox(), 0u);
  EXPECT_TRUE(fs::exists(inbox / "a.txt"));

  links.setLinkReceivedListener(heard.listener());
  log::Capture logged;
  // Counts the links opened; rejected entries are not included.
  EXPECT_EQ(links.scanInbox(), 2u);
  EXPECT_EQ(heard.taken(),
            (std::vector<std::string>{"https://links.zibbo.game/open?v=A", "https://links.zibbo.game/open?v=B"}));
  std::vector<std::string> left, rejected;
  for (const auto& e : fs::directory_iterator(inbox)) left.push_back(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(links.rejectedFolder())) rejected.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so both lists are sorted before they are compared.
  std::sort(rejected.begin(), rejected.end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".partial", "empty and new"}));
  EXPECT_EQ(rejected, (std::vector<std::string>{"blank", "control", "folder", "large", "two words"}));
  EXPECT_TRUE(logged.contains("blank is rejected"));

  // Opened once: a second look finds nothing; a rejected name that comes again is kept apart.
  EXPECT_EQ(links.scanInbox(), 0u);
  write(inbox / "blank", "\n");
  links.scanInbox();
  // "blank" is already among the rejected, so the newcomer gets a numbered suffix and the earlier
  // file is not overwritten.
  EXPECT_TRUE(fs::exists(links.rejectedFolder() / "blank.1"));
  // Losing the dot makes the file eligible, and the next scan opens it.
  fs::rename(inbox / ".partial", inbox / "c.txt");
  EXPECT_EQ(links.scanInbox(), 1u);
  EXPECT_EQ(heard.taken().back(), "https://links.zibbo.game/open?v=LATER");
}

TEST(LocalDynamicLinks, TheLinkOfTheStartWaitsForAListenerAndComesOnce) {
  test::TempDir dir;
  LocalDynamicLinks links(dir.path() / "inbox", std::chrono::milliseconds(0));
  // No listener exists yet, so the link is held until one is set.
  links.openAtStart("https://links.zibbo.game/open?v=START");
  Heard first, second;
  links.setLinkReceivedListener(first.listener());
  // Checked right after the listener is set: the held link is delivered within that call, with no
  // scan or wait.
  EXPECT_EQ(first.taken(), std::vector<std::string>{"https://links.zibbo.game/open?v=START"});
  links.setLinkReceivedListener(second.listener());
  EXPECT_TRUE(second.taken().empty());
  // An empty listener takes the current one away, so the next link is held again and not given to
  // the old one.
  links.setLinkReceivedListener({});
  links.openAtStart("https://links.zibbo.game/open?v=NEXT");
  links.setLinkReceivedListener(second.listener());
  EXPECT_EQ(second.taken(), std::vector<std::string>{"https://links.zibbo.game/open?v=NEXT"});
}

TEST(LocalDynamicLinks, ItsWatcherFindsAFileDroppedIntoTheInbox) {
  test::TempDir dir;
  // Declared before links, so it is destroyed after them and the watcher cannot call into a dead
  // object.
  Heard heard;
  LocalDynamicLinks links(dir.path() / "inbox", std::chrono::milliseconds(10));
  links.setLinkReceivedListener(heard.listener());
  // Written aside, then moved in whole.
  write(links.linksFolder() / ".dropped", "https://links.zibbo.game/open?v=D\n");
  // A rename within one folder makes the complete file appear at once, so the watcher cannot read
  // it half written.
  fs::rename(links.linksFolder() / ".dropped", links.linksFolder() / "dropped");
  // An upper bound for slow machines; the loop ends as soon as a link is heard.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (heard.taken().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(heard.taken(), std::vector<std::string>{"https://links.zibbo.game/open?v=D"});
  // This follows directly on hearing the link, so the file has to be removed before the listener
  // is called.
  EXPECT_FALSE(fs::exists(links.linksFolder() / "dropped"));
}

}  // namespace
}  // namespace zibbo
