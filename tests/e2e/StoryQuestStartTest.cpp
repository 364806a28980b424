// A new player's story quest through the game binary: the comic page of the prologue, a tap,
// then level 0 under its tip.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

struct GameOutput {
  int exitCode = -1;
  std::vector<std::string> lines;
};

GameOutput runGame(const std::string& args) {
  GameOutput run;
  FILE* pipe = popen((std::string(ZIBBO_EXE) + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.lines.emplace_back(buffer);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The first line holding `text` at or after `from`, or -1.
int lineWith(const GameOutput& run, const std::string& text, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(run.lines.size()); ++i)
    if (run.lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
  return -1;
}

TEST(StoryQuestStart, TheComicPageOfThePrologueThenLevelZeroUnderItsTip) {
  zibbo::test::TempDir dir;
  const std::string input = (dir / "tap.input").string();
  std::ofstream(input) << "1.0 270 500 down\n1.05 270 500 up\n";
  const GameOutput run = runGame("--headless --mode storyquest --frames 150 --data-dir '" + dir.path().string() +
                                 "' --input '" + input + "'");
  std::string all;
  for (const std::string& l : run.lines) all += l;
  ASSERT_EQ(run.exitCode, 0) << all;
  const int page = lineWith(run, "Cinematics: comic page Cinematic00");
  ASSERT_GE(page, 0) << all;
  const int round = lineWith(run, "round: StoryQuest", page);
  ASSERT_GT(round, page) << all;
  EXPECT_GT(lineWith(run, "tip: \"1. AIM \\n2. TAP to fire\"", round), round) << all;
}

}  // namespace
