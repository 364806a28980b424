#pragma once
// RealtimeDatabase for tests: an in-memory tree with the real paths, keys and listener reports
// but no access rules; calls are recorded, errors scripted, and any report can be sent to a
// location's listeners. Changes apply at once; every result and report is posted to the
// action queue.
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/DatabasePath.h"
#include "services/DatabaseTree.h"
#include "services/RealtimeDatabase.h"

namespace zibbo {

class MainThreadQueue;

class FakeRealtimeDatabase final : public RealtimeDatabase {
 public:
  struct Write {
    std::string path;
    std::string json;
  };

  explicit FakeRealtimeDatabase(MainThreadQueue& queue) : queue_(queue) {}

  // The backend's own changes: listeners hear of them, the call lists do not. False (logged)
  // for a bad path or value.
  bool seed(std::string_view path, std::string_view json);
  void seedRemove(std::string_view path);
  // The next operations (set, remove, read, attach), one each, fail with these errors in order;
  // a failed attach reports the error and nothing more.
  void pushError(DatabaseError error);
  // Sends `event` to every listener attached at exactly `path`.
  void reportToListeners(std::string_view path, DatabaseValueEvent event);

  void setRawJson(std::string_view path, std::string_view json, DatabaseCompletion done = {}) override;
  void remove(std::string_view path, DatabaseCompletion done = {}) override;
  void getValueOnce(std::string_view path, DatabaseValueCallback done) override;
  [[nodiscard]] Subscription addValueListener(std::string_view path, DatabaseValueCallback onValue) override;

  // The calls as made, in order.
  std::vector<Write> sets() const;
  std::vector<std::string> removes() const;
  std::vector<std::string> reads() const;
  std::vector<std::string> listenedPaths() const;
  std::size_t listenerCount(std::string_view path) const;
  std::size_t listenerCount() const;
  // The value at `path` as a reader sees it; null when empty or for a bad path.
  nlohmann::json value(std::string_view path) const;
  void clearCalls();

 private:
  struct Listener {
    DatabasePath path;
    DatabaseValueCallback callback;
    std::atomic<bool> alive{true};
    nlohmann::json last;  // under mutex_
  };

  // All with mutex_ held.
  std::optional<DatabaseError> takeError();
  std::optional<DatabaseError> apply(std::string_view path, std::optional<std::string_view> json);
  void changed(const DatabasePath& path);
  void deliver(const std::shared_ptr<Listener>& listener, DatabaseValueEvent event);
  void complete(DatabaseCompletion done, std::optional<DatabaseError> error);

  MainThreadQueue& queue_;
  mutable std::mutex mutex_;
  DatabaseTree tree_;
  std::deque<DatabaseError> errors_;
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::vector<Write> sets_;
  std::vector<std::string> removes_;
  std::vector<std::string> reads_;
  std::vector<std::string> listened_;
};

}  // namespace zibbo
