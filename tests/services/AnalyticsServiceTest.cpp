// The analytics log file: one JSON object per line, rotation, threads, failures; and the fake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "services/FakeAnalyticsService.h"
#include "services/LocalAnalyticsService.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using nlohmann::json;

// Runs a file-backed analytics service in a fresh temporary folder and reads its log back with
// readLines, which parses line by line, so a torn, blank or malformed line throws and fails the
// test. A file that does not exist gives an empty list, which is why the tests check sizes before
// they index. The log is mostly read while the service is still alive, so a report has to be in
// the file by the time its call returns. The last test needs no file: it questions the in-memory
// fake about the calls it recorded.
std::vector<json> readLines(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(json::parse(line));
  return lines;
}

TEST(LocalAnalyticsService, WritesOneObjectPerCallInOrder) {
  test::TempDir dir;
  // A fixed clock makes the time on each line exact; single digits come back padded, so hour 5
  // reads as 05.
  FakeClock clock(DateTime::fromParts(2026, 3, 4, 5, 6, 7));
  LocalAnalyticsService analytics(dir.path(), &clock);
  analytics.setCollectionEnabled(true);
  analytics.setUserId("u123");
  analytics.setUserProperty("app_mode", "story_quest");
  // The same parameter name is given twice on purpose: parameters are an ordered list, and storing
  // them as a JSON object would lose 40 or 96.
  analytics.logEvent("cinematic_skip_frame", {{"cinematic_Index", std::int64_t{2}},
                                              {std::string(AnalyticsService::kParameterDestination), std::int64_t{40}},
                                              {std::string(AnalyticsService::kParameterDestination), std::int64_t{96}},
                                              {"elapsed", 12.5},
                                              {"level", std::string("Puzzle 12")}});
  analytics.logEvent("RC_timed_out_first_run");
  analytics.setCurrentScreen("smenu/home", "SlidingMenu");

  const auto lines = readLines(analytics.filePath());
  // Three setters, two events and one screen make six lines. This is an ASSERT because the indexes
  // below would run past a shorter list.
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& line : lines) EXPECT_EQ(line["time"], "2026-03-04T05:06:07Z");
  EXPECT_EQ(lines[0]["type"], "collection");
  EXPECT_EQ(lines[0]["enabled"], true);
  EXPECT_EQ(lines[1]["type"], "user_id");
  EXPECT_EQ(lines[1]["user_id"], "u123");
  EXPECT_EQ(lines[2]["name"], "app_mode");
  EXPECT_EQ(lines[2]["value"], "story_quest");
  EXPECT_EQ(lines[3]["type"], "event");
  EXPECT_EQ(lines[3]["name"], "cinematic_skip_frame");
  // Order, repeats and kinds survive: integers stay integers, floats stay floats.
  EXPECT_EQ(lines[3]["params"].dump(),
            R"([["cinematic_Index",2],["destination",40],["destination",96],["elapsed",12.5],["level","Puzzle 12"]])");
  // The first index picks the pair and the second its value: [1][1] is the 40 of the first
  // destination, [3][1] the 12.5 of elapsed.
  EXPECT_TRUE(lines[3]["params"][1][1].is_number_integer());
  EXPECT_TRUE(lines[3]["params"][3][1].is_number_float());
  // An event logged without parameters still carries the key, with an empty array.
  EXPECT_EQ(lines[4]["params"], json::array());
  EXPECT_EQ(lines[5]["type"], "screen");
  EXPECT_EQ(lines[5]["screen_name"], "smenu/home");
  EXPECT_EQ(lines[5]["screen_class"], "SlidingMenu");
}

TEST(LocalAnalyticsService, DropsReportsWhileCollectionIsOff) {
  test::TempDir dir;
  LocalAnalyticsService analytics(dir.path());
  // Nothing has touched the switch yet and this event is expected in the file, so collection
  // starts out on.
  analytics.logEvent("before");
  // The switch writes a line for turning off as well as for turning on, while the four reports in
  // between leave none: before, off, on, after.
  analytics.setCollectionEnabled(false);
  analytics.logEvent("while_off");
  analytics.setUserId("nobody");
  analytics.setUserProperty("p", "v");
  analytics.setCurrentScreen("s", "c");
  analytics.setCollectionEnabled(true);
  analytics.logEvent("after");

  const auto lines = readLines(analytics.filePath());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["name"], "before");
  // The service was built without a clock, so the key is left out altogether. contains() is used
  // because [] on a const JSON object requires the key to exist.
  EXPECT_FALSE(lines[0].contains("time"));
  EXPECT_EQ(lines[1]["enabled"], false);
  EXPECT_EQ(lines[2]["enabled"], true);
  EXPECT_EQ(lines[3]["name"], "after");
}

// Each service is a temporary that is destroyed at the end of its statement, so the second one has
// to open the file the first one left and add to it.
TEST(LocalAnalyticsService, AppendsToTheFileOfAnEarlierRun) {
  test::TempDir dir;
  { LocalAnalyticsService(dir.path()).logEvent("first_run"); }
  { LocalAnalyticsService(dir.path()).logEvent("second_run"); }
  // No service is left to ask for the path, so this also pins the file's name.
  const auto lines = readLines(dir / "analytics.log");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "second_run");
}

TEST(LocalAnalyticsService, BrokenUtf8IsWrittenReplacedInsteadOfThrowing) {
  test::TempDir dir;
  LocalAnalyticsService analytics(dir.path());
  // The bytes ff and fe never occur in valid UTF-8, and the JSON library's default dump throws on
  // them. The letter n is no hex digit, so it ends the escape before it.
  const std::string broken = "ad\xff\xfenet";
  EXPECT_NO_THROW(analytics.logEvent("ad_impression", {{"ad_source", broken}}));
  // Here the broken text is both name and value, so both have to be handled.
  EXPECT_NO_THROW(analytics.setUserProperty(broken, broken));
  const auto lines = readLines(analytics.filePath());
  ASSERT_EQ(lines.size(), 2u);
  // Each bad byte turns into its own U+FFFD, which is EF BF BD in UTF-8; two bad bytes therefore
  // give two marks between "ad" and "net".
  EXPECT_EQ(lines[0]["params"][0][1], "ad\xEF\xBF\xBD\xEF\xBF\xBDnet");
}

TEST(LocalAnalyticsService, RotatesBeforeALineWouldPassTheLimit) {
  test::TempDir dir;
  // With 80 characters of padding, 30 lines hold at least 2400 bytes, more than two files of 1000
  // can keep, so old lines must drop out.
  const std::string padding(80, 'x');
  // The null clock leaves the time out, and the last argument is the size limit in bytes.
  LocalAnalyticsService analytics(dir.path(), nullptr, 1000);
  std::size_t written = 0;
  for (int i = 0; i < 30; ++i) {
    analytics.logEvent("e" + std::to_string(i), {{"pad", padding}});
    ++written;
  }
  const auto current = readLines(analytics.filePath());
  const auto rotated = readLines(analytics.rotatedFilePath());
  EXPECT_LE(std::filesystem::file_size(analytics.filePath()), 1000u);
  EXPECT_LE(std::filesystem::file_size(analytics.rotatedFilePath()), 1000u);
  // Several rotations happened: the older file was replaced, so only the last two files' worth
  // is left, and it ends with the newest event.
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(rotated.empty());
  EXPECT_LT(current.size() + rotated.size(), written);
  EXPECT_EQ(current.back()["name"], "e29");
  // substr(1) cuts off the leading "e", so "e29" becomes 29 and the events can be compared as
  // numbers.
  const int lastRotated = std::stoi(rotated.back()["name"].get<std::string>().substr(1));
  const int firstCurrent = std::stoi(current.front()["name"].get<std::string>().substr(1));
  // The two files join without a gap or a repeat: the line that caused the rotation went whole
  // into the new file.
  EXPECT_EQ(lastRotated + 1, firstCurrent);
}

TEST(LocalAnalyticsService, RotatesAtFiveMegabytesByDefault) {
  test::TempDir dir;
  LocalAnalyticsService analytics(dir.path());
  // Five payloads alone are 5 x 1048576 = 5242880 bytes, so the JSON around them takes the fifth
  // line past the limit, while four stay well below it.
  const std::string megabyte(1024 * 1024, 'm');
  // Four lines of just over a megabyte fit; the fifth would pass five megabytes.
  for (int i = 0; i < 4; ++i) analytics.setUserProperty("p" + std::to_string(i), megabyte);
  EXPECT_FALSE(std::filesystem::exists(analytics.rotatedFilePath()));
  // The rotation comes before the write: p0 to p3 move to the rotated file and p4 becomes the
  // first line of the new one.
  analytics.setUserProperty("p4", megabyte);
  ASSERT_TRUE(std::filesystem::exists(analytics.rotatedFilePath()));
  EXPECT_EQ(readLines(analytics.rotatedFilePath()).size(), 4u);
  analytics.setUserProperty("p5", megabyte);
  const auto current = readLines(analytics.filePath());
  ASSERT_EQ(current.size(), 2u);
  EXPECT_EQ(current[1]["name"], "p5");
}

TEST(LocalAnalyticsService, LinesFromManyThreadsStayWhole) {
  test::TempDir dir;
  // Room for all lines in the two files, so exactly one rotation happens on the way.
  LocalAnalyticsService analytics(dir.path(), nullptr, 160 * 1024);
  // 8 x 300 = 2400 lines of roughly 125 bytes make about 300000 bytes: more than one file of
  // 163840, less than two. A longer line or more rounds could force a second rotation, which would
  // discard lines and break the total.
  constexpr int kThreads = 8, kEach = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&analytics, t] {
      for (int i = 0; i < kEach; ++i)
        analytics.logEvent("ad_impression",
                           {{"thread", std::int64_t{t}}, {"i", std::int64_t{i}}, {"pad", std::string(40, 'p')}});
    });
  // All threads use the service by reference and must be done before the files are read and
  // counted.
  for (auto& th : threads) th.join();

  // next[t] is the i expected from thread t. The rotated file is read first because it holds the
  // older lines; the other way round, each count would start in the middle.
  std::vector<int> next(kThreads, 0);
  std::size_t total = 0;
  // Each file is whole lines; within a thread the order is kept across the rotation.
  for (const auto& file : {analytics.rotatedFilePath(), analytics.filePath()}) {
    for (const auto& line : readLines(file)) {
      const int t = line["params"][0][1].get<int>();
      const int i = line["params"][1][1].get<int>();
      EXPECT_EQ(i, next[t]);
      // Going on from the i just read, rather than from the expected one, keeps a single missing
      // line from failing all the later ones of its thread.
      next[t] = i + 1;
      ++total;
    }
  }
  EXPECT_EQ(total, static_cast<std::size_t>(kThreads * kEach));
  EXPECT_TRUE(std::filesystem::exists(analytics.rotatedFilePath()));
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
}

TEST(LocalAnalyticsService, AWriteFailureIsLoggedOnceAndNeverThrown) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "analytics.log");  // a folder where the file should be
  // Capturing starts before the service is built, so a warning from its constructor would be
  // counted too.
  log::Capture capture;
  LocalAnalyticsService analytics(dir.path());
  // Five writes fail one after another, yet only one warning may come of them.
  for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(analytics.logEvent("lost"));
  std::size_t warnings = 0;
  for (const auto& line : capture.lines())
    if (line.find("analytics") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);

  // Once the file can be written again, reports go on.
  std::filesystem::remove(dir / "analytics.log");
  // The service tries the file again instead of giving up after a failure. The five lost events
  // are not written later, so the file holds one line.
  analytics.logEvent("kept");
  const auto lines = readLines(analytics.filePath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "kept");
}

TEST(FakeAnalyticsService, RecordsEverythingInOrder) {
  FakeAnalyticsService fake;
  EXPECT_FALSE(fake.collectionEnabled());
  fake.setCollectionEnabled(false);
  fake.setUserId("a");
  fake.setUserId("b");
  fake.setUserProperty("Token0", "x");
  fake.setUserProperty("Token0", "y");
  fake.logEvent("first", {{"n", std::int64_t{1}}});
  fake.logEvent("second");
  fake.logEvent("first", {{"n", std::int64_t{2}}});
  fake.setCurrentScreen("smenu/gotd", "SlidingMenu");

  EXPECT_EQ(fake.collectionEnabled(), false);
  // For the user id and for a property the latest value wins; a property never set gives nullopt.
  EXPECT_EQ(fake.userId(), "b");
  EXPECT_EQ(fake.userProperty("Token0"), "y");
  EXPECT_EQ(fake.userProperty("Token1"), std::nullopt);
  EXPECT_EQ(fake.eventNames(), (std::vector<std::string>{"first", "second", "first"}));
  EXPECT_EQ(fake.eventCount("first"), 2u);
  ASSERT_TRUE(fake.lastEvent("first"));
  // With a name, lastEvent finds the newest event of that name, so n is 2 and not the 1 of the
  // earlier "first". Without a name it looks at all events.
  EXPECT_EQ(fake.lastEvent("first")->parameters, (AnalyticsParameters{{"n", std::int64_t{2}}}));
  EXPECT_EQ(fake.lastEvent()->name, "first");
  ASSERT_EQ(fake.screens().size(), 1u);
  EXPECT_EQ(fake.screens()[0].screenClass, "SlidingMenu");
  // One switch, two ids, two properties, three events and one screen make nine: repeated calls are
  // kept, not merged.
  EXPECT_EQ(fake.calls().size(), 9u);
  fake.clear();
  EXPECT_TRUE(fake.calls().empty());
}

}  // namespace
}  // namespace zibbo
