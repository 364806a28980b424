#include <gtest/gtest.h>

#include "engine/AppOptions.h"
#include "engine/InputScript.h"

namespace zibbo {
namespace {

TEST(AppOptions, HarnessAndGameOptions) {
  std::string error;
  auto o = AppOptions::parse({"--headless", "--frames", "3", "--screenshot", "out.png", "--clock",
                              "2026-01-01T12:00:00+02:00", "--random-seed", "7", "--safe-area", "0,44,0,34",
                              "--mode", "timeattack", "--seed", "99"},
                             error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 3);
  EXPECT_EQ(o->screenshot, "out.png");
  ASSERT_TRUE(o->clockStartUtc);
  EXPECT_EQ(o->clockStartUtc->toIsoString(), "2026-01-01T10:00:00");
  EXPECT_EQ(o->clockOffsetSeconds, 7200);
  EXPECT_EQ(o->randomSeed, 7u);
  ASSERT_TRUE(o->safeAreaInsets);
  EXPECT_EQ(o->safeAreaInsets->y, 44.0f);
  EXPECT_EQ(o->gameOptions.at("mode"), "timeattack");
  EXPECT_EQ(o->gameOptions.at("seed"), "99");
}

TEST(AppOptions, MalformedLinesAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},          {"--frames", "x"},          {"--clock", "yesterday"},
      {"--clock", "2026-13-01T00:00:00Z"}, {"--safe-area", "1,2,3"}, {"stray"},
      {"--random-seed", "-1"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(AppOptions::parse(args, error)) << args.front();
    EXPECT_FALSE(error.empty());
  }
}

TEST(AppOptions, ClockZones) {
  struct Case {
    const char* text;
    const char* utc;
    std::int64_t offset;
  };
  for (const auto& c : {Case{"2026-01-01T12:00:00Z", "2026-01-01T12:00:00", 0},
                        Case{"2026-01-01T12:00:00", "2026-01-01T12:00:00", 0},
                        Case{"2026-03-01T01:30:00-05:00", "2026-03-01T06:30:00", -18000},
                        Case{"2026-01-01T00:30:00+01:00", "2025-12-31T23:30:00", 3600}}) {
    DateTime utc;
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
  EXPECT_EQ(s->events()[0].kind, ScriptedInput::Kind::PointerMove);
  auto due = s->takeDue(0.5);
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
