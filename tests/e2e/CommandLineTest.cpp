// The game binary's command line: an option no layer knows is an error that names it and lists
// the options, with exit status 2; --help lists them and exits 0; a known option without its
// value is an error too. None of these opens a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/AppOptions.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Outcome runGame(const test::TempDir& dir, const std::string& args) {
  const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  const std::string cmd = std::string(ZIBBO_EXE) + " " + args + " > '" + out + "' 2> '" + err + "'";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
}

TEST(CommandLine, UnknownOptionsHelpAndMissingValues) {
  struct Case {
    const char* args;
    int status;
    const char* says;  // on stderr for an error, on stdout for the list
  };
  const Case cases[] = {
      {"--mdoe puzzle", 2, "unknown option --mdoe"},
      {"--bogus x", 2, "unknown option --bogus"},
      {"--headless --frames 1 --colour red", 2, "unknown option --colour"},
      {"stray", 2, "unexpected argument stray"},
      {"--mode", 2, "option --mode needs a value"},
      {"--frames", 2, "option --frames needs a value"},
      {"--help", 0, "Usage: zibbo"},
      {"--bogus --help", 0, "Usage: zibbo"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = runGame(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    const std::string& shown = c.status == 0 ? run.out : run.err;
    EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
    // Every answer lists every option, the game's own included.
    for (const AppOptions::Option& option : AppOptions::knownOptions())
      EXPECT_NE(shown.find("--" + std::string(option.name)), std::string::npos) << option.name;
    EXPECT_NE(shown.find("--mode classic|timeattack|puzzle"), std::string::npos);
    if (c.status == 0) {
      EXPECT_TRUE(run.err.empty()) << run.err;
    }
  }
}

}  // namespace
}  // namespace zibbo
