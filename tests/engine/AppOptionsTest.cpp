/*
 * Checks how command-line words become an AppOptions and how script text becomes timed input
 * events. Parsing either kind of text gives a result that tests as false on failure, with the
 * reason left in the caller's error string. The option table inside AppOptions is also compared
 * with the README, so a change to one needs the same change to the other. An InputScript is
 * stateful: takeDue hands out events up to a given time and does not give them again, so the order
 * of those calls matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/AppOptions.h"
#include "engine/InputScript.h"

namespace zibbo {
namespace {

TEST(AppOptions, HarnessAndGameOptions) {
  std::string error;
  auto o = AppOptions::parse(
      {"--headless", "--frames", "3", "--screenshot", "out.png", "--clock", "2026-01-01T12:00:00+02:00",
       "--random-seed", "7", "--safe-area", "0,44,0,34", "--mode", "timeattack", "--seed", "99"},
      error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 3);
  EXPECT_EQ(o->screenshot, "out.png");
  ASSERT_TRUE(o->clockStartUtc);
  // Noon at +02:00 is 7200 seconds ahead of UTC, so the stored start is 10:00 and the offset is
  // kept beside it.
  EXPECT_EQ(o->clockStartUtc->toIsoString(), "2026-01-01T10:00:00");
  EXPECT_EQ(o->clockOffsetSeconds, 7200);
  EXPECT_EQ(o->randomSeed, 7u);
  ASSERT_TRUE(o->safeAreaInsets);
  // The second of the four insets lands in y; the list is read by position.
  EXPECT_EQ(o->safeAreaInsets->y, 44.0f);
  EXPECT_EQ(o->gameOptions.at("mode"), "timeattack");
  // Game options stay as text under their name without the dashes, so the seed is "99" here, while
  // --random-seed above became a number.
  EXPECT_EQ(o->gameOptions.at("seed"), "99");
}

TEST(AppOptions, MalformedLinesAreRefused) {
  // Each row breaks one rule: a value left out, a value that is not a number, a clock that is no
  // date, a month 13, three insets where four are needed, a word that is no option, and a negative
  // seed.
  const std::vector<std::vector<std::string>> bad = {{"--frames"},
                                                     {"--frames", "x"},
                                                     {"--clock", "yesterday"},
                                                     {"--clock", "2026-13-01T00:00:00Z"},
                                                     {"--safe-area", "1,2,3"},
                                                     {"stray"},
                                                     {"--random-seed", "-1"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(AppOptions::parse(args, error)) << args.front();
    EXPECT_FALSE(error.empty());
  }
}

// README's table of options is the binary's own list: the same options, values and words.
TEST(AppOptions, ReadmeListsEveryOptionAsTheHelpDoes) {
  std::ifstream readme(std::string(ZIBBO_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme);
  // Markdown's code marks and escaped bars aside, a row reads as the help line does.
  auto plain = [](std::string cell) {
    std::string out;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      if (cell[i] == '`') continue;
      // Only the backslash is dropped; the bar after it is copied on the next pass.
      if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == '|') continue;
      out += cell[i];
    }
    const auto first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
  };
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::string line; std::getline(readme, line);) {
    // The heading and the dashes under it do not start this way, so only option rows are
    // collected.
    if (!line.starts_with("| `--")) continue;
    // The cell ends at the first bar that is not escaped.
    std::size_t split = 2;
    while (split < line.size() && !(line[split] == '|' && line[split - 1] != '\\')) ++split;
    const std::string rest = line.substr(split + 1);
    // The opening bar is skipped and the last bar cut off: "| `--x N` | words |" gives "--x N" and
    // "words".
    rows.emplace_back(plain(line.substr(1, split - 1)), plain(rest.substr(0, rest.rfind('|'))));
  }
  std::vector<std::pair<std::string, std::string>> known;
  for (const AppOptions::Option& option : AppOptions::knownOptions()) {
    std::string usage = "--" + std::string(option.name);
    if (!option.value.empty()) usage += " " + std::string(option.value);
    known.emplace_back(usage, std::string(option.help));
  }
  // Vectors compare in order, so the README's rows must also follow the table's sequence.
  EXPECT_EQ(rows, known);
}

TEST(AppOptions, ClockZones) {
  struct Case {
    const char* text;
    const char* utc;
    std::int64_t offset;
  };
  for (const auto& c :
       {Case{"2026-01-01T12:00:00Z", "2026-01-01T12:00:00", 0}, Case{"2026-01-01T12:00:00", "2026-01-01T12:00:00", 0},
        Case{"2026-03-01T01:30:00-05:00", "2026-03-01T06:30:00", -18000},
        Case{"2026-01-01T00:30:00+01:00", "2025-12-31T23:30:00", 3600}}) {
    DateTime utc;
    // Starting at 1 makes the zero-offset cases fail if parseClock leaves the offset untouched.
    std::int64_t off = 1;
    ASSERT_TRUE(AppOptions::parseClock(c.text, utc, off)) << c.text;
    EXPECT_EQ(utc.toIsoString(), c.utc) << c.text;
    EXPECT_EQ(off, c.offset) << c.text;
  }
}

TEST(InputScript, ParsesAndDeliversInTimeOrder) {
  std::string error;
  auto s = InputScript::parse(
      "# a tap, the back key, then quit\n"
      "0.5 270 800 down\n"
      "0.25 270 800 move\n"
      "\n"
      "0.7 270 790 up\r\n"
      "1 key back\n"
      "2 quit\n",
      error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->events().size(), 5u);
  // The move at 0.25 was written after the down at 0.5 yet comes first, and the comment and blank
  // lines yield no event.
  EXPECT_EQ(s->events()[0].kind, ScriptedInput::Kind::PointerMove);
  auto due = s->takeDue(0.5);
  // The limit is inclusive: the move at 0.25 and the down at exactly 0.5 are both due.
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[1].kind, ScriptedInput::Kind::PointerDown);
  EXPECT_FLOAT_EQ(due[1].x, 270);
  EXPECT_TRUE(s->takeDue(0.6).empty());
  EXPECT_EQ(s->takeDue(1.0).size(), 2u);
  EXPECT_FALSE(s->finished());
  EXPECT_EQ(s->takeDue(5).front().kind, ScriptedInput::Kind::Quit);
  EXPECT_TRUE(s->finished());
}

TEST(InputScript, MalformedLinesNameTheLine) {
  for (const char* text : {"x 1 2 down", "0.1 1 2 hover", "0.1 key menu", "0.1 1 down", "0.1 quit now", "-1 quit"}) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(text, error)) << text;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace zibbo
