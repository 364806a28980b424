// The title screen through the game binary: a new player accepts the opt-in and goes into the
// tutorial; the next start asks whether to resume it, then Play and Classic start a game; and
// the back key closes the app with status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

struct GameOutput {
  int exitCode = -1;
  std::string log;
};

GameOutput runTitle(const zibbo::test::TempDir& dir, const std::string& input) {
  const std::string script = (dir / "title.input").string();
  std::ofstream(script) << input;
  GameOutput run;
  const std::string cmd = std::string(ZIBBO_EXE) + " --headless --scene 'Top Level Menu' --frames 400 --data-dir '" +
                          dir.path().string() + "' --input '" + script + "' 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.log += buffer;
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(TitleScreenRun, OptInTutorialThenTheMenusAndTheBackKey) {
  zibbo::test::TempDir dir;
  // No merchandise: nothing is fetched from outside.
  std::ofstream(dir / "remote_config.json") << R"({"ShowStore": "false"})";
  // The opt-in's Play, in the middle of its lower edge.
  GameOutput first = runTitle(dir, "0.5 270 775 down\n0.55 270 775 up\n");
  ASSERT_EQ(first.exitCode, 0) << first.log;
  EXPECT_NE(first.log.find("round: Tutorial"), std::string::npos) << first.log;

  // The tutorial was left during play: the resume question comes first; "Not now", then Play
  // and Classic.
  GameOutput second = runTitle(dir,
                               "1.0 381 603 down\n1.05 381 603 up\n2.0 270 400 down\n2.05 270 400 up\n"
                               "4.0 270 441 down\n4.05 270 441 up\n");
  ASSERT_EQ(second.exitCode, 0) << second.log;
  EXPECT_NE(second.log.find("round: Classic"), std::string::npos) << second.log;

  GameOutput third = runTitle(dir, "1.0 key back\n");
  EXPECT_EQ(third.exitCode, 0) << third.log;
  EXPECT_NE(third.log.find("the back key closes the app"), std::string::npos) << third.log;
}

}  // namespace
