#pragma once
// The game binary run to its end with its log read back: the exit code and every line it wrote.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zibbo::test {

struct GameOutput {
  int exitCode = -1;
  std::vector<std::string> lines;

  std::string all() const {
    std::string text;
    for (const std::string& l : lines) text += l;
    return text;
  }
  // The first line holding `text` at or after `from`, or -1.
  int lineWith(const std::string& text, int from = 0) const {
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
      if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
  }

  // `game` with `args` (shell words), both of its output streams read.
  static GameOutput run(const std::string& game, const std::string& args) {
    GameOutput out;
    FILE* pipe = popen((game + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out.lines.emplace_back(buffer);
    const int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  }
};

}  // namespace zibbo::test
