// A new player's story quest through the game binary: the comic page of the prologue, a tap,
// then level 0 under its tip.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameOutput.h"
#include "support/TempDir.h"

namespace {

using zibbo::test::GameOutput;

GameOutput runGame(const std::string& args) { return GameOutput::run(ZIBBO_EXE, args); }

TEST(StoryQuestStart, TheComicPageOfThePrologueThenLevelZeroUnderItsTip) {
  zibbo::test::TempDir dir;
  const std::string input = (dir / "tap.input").string();
  std::ofstream(input) << "1.0 270 500 down\n1.05 270 500 up\n";
  const GameOutput run = runGame("--headless --mode storyquest --frames 150 --data-dir '" + dir.path().string() +
                                 "' --input '" + input + "'");
  const std::string all = run.all();
  ASSERT_EQ(run.exitCode, 0) << all;
  const int page = run.lineWith("Cinematics: comic page Cinematic00");
  ASSERT_GE(page, 0) << all;
  const int round = run.lineWith("round: StoryQuest", page);
  ASSERT_GT(round, page) << all;
  EXPECT_GT(run.lineWith("tip: \"1. AIM \\n2. TAP to fire\"", round), round) << all;
}

}  // namespace
