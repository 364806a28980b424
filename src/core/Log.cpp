/*
 * Sends each message to the installed sink, or to standard error if there is none, with one mutex
 * guarding the sink and the minimum level.
 */
#include "core/Log.h"

#include <cstdio>
#include <mutex>

namespace zibbo::log {

namespace {
// Function-local statics are built on first use, so logging works even during static
// initialisation elsewhere.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}
Sink& currentSink() {
  static Sink s;
  return s;
}
Level& minimumLevel() {
  static Level l = Level::Info;
  return l;
}
}  // namespace

std::string_view levelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

void write(Level level, std::string_view message) {
  std::lock_guard lock(sinkMutex());
  // The sink runs with the mutex held, so it must not log or replace the sink itself. It receives
  // all levels; the minimum applies only to standard error.
  if (currentSink()) {
    currentSink()(level, message);
    return;
  }
  if (level < minimumLevel()) return;
  // A string_view need not end in a null, so lengths are passed explicitly.
  std::fprintf(stderr, "[zibbo %.*s] %.*s\n", static_cast<int>(levelName(level).size()), levelName(level).data(),
               static_cast<int>(message.size()), message.data());
}

Sink setSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  Sink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void setMinimumLevel(Level level) {
  std::lock_guard lock(sinkMutex());
  minimumLevel() = level;
}

struct Capture::Impl {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

Capture::Capture() : impl_(new Impl) {
  Impl* impl = impl_;
  previous_ = setSink([impl](Level level, std::string_view m) {
    std::lock_guard lock(impl->mutex);
    impl->lines.push_back(std::string(levelName(level)) + ": " + std::string(m));
  });
}

Capture::~Capture() {
  // The old sink goes back before the buffer is freed; setSink waits for any write in progress.
  // Nested captures must end in reverse order.
  setSink(std::move(previous_));
  delete impl_;
}

std::vector<std::string> Capture::lines() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lines;
}

bool Capture::contains(std::string_view text) const {
  std::lock_guard lock(impl_->mutex);
  for (const auto& l : impl_->lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void Capture::clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->lines.clear();
}

}  // namespace zibbo::log
