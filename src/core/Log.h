#pragma once
// The engine's log: diagnostics go through one sink, which tests can capture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo::log {

enum class Level { Debug, Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void write(Level level, std::string_view message);
inline void debug(std::string_view m) { write(Level::Debug, m); }
inline void info(std::string_view m) { write(Level::Info, m); }
inline void warning(std::string_view m) { write(Level::Warning, m); }
inline void error(std::string_view m) { write(Level::Error, m); }

// Replaces the sink (nullptr restores standard error); returns the previous one.
Sink setSink(Sink sink);
void setMinimumLevel(Level level);
std::string_view levelName(Level level);

// Collects every line while it lives (tests).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::vector<std::string> lines() const;
  bool contains(std::string_view text) const;
  void clear();

 private:
  struct Impl;
  Impl* impl_;
  Sink previous_;
};

}  // namespace zibbo::log
