#pragma once
// The realtime database on the desktop: the tree kept in an SQLite file, one row per leaf, so
// that several game instances on one machine can share it. One worker thread does all the
// work; results and listener reports go through the action queue. Every operation reads the
// file afresh inside its own transaction. Listeners see this instance's writes at once and
// other processes' writes at the next poll (the file's data version is checked every
// pollInterval while any listener is attached).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "services/DatabasePath.h"
#include "services/DatabaseTree.h"
#include "services/RealtimeDatabase.h"
#include "services/SerialWorker.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zibbo {

class CloudAuth;
class MainThreadQueue;
class Settings;

class LocalRealtimeDatabase final : public RealtimeDatabase {
 public:
  static constexpr std::string_view kFileName = "cloud.sqlite";

  struct Options {
    // Off, the database is the backend's own view (tools, tests that play the backend).
    bool enforceRules = true;
    // Zero: listeners see only this instance's writes.
    std::chrono::milliseconds pollInterval{500};
  };

  // The file named by the settings' "cloudDatabasePath" (relative to the data folder), else
  // kFileName in the data folder.
  static std::filesystem::path fileFor(const std::filesystem::path& dataFolder, const Settings& settings);

  LocalRealtimeDatabase(std::filesystem::path file, MainThreadQueue& queue);
  LocalRealtimeDatabase(std::filesystem::path file, MainThreadQueue& queue, Options options);
  // Finishes the work already asked for, then closes the file.
  ~LocalRealtimeDatabase() override;
  LocalRealtimeDatabase(const LocalRealtimeDatabase&) = delete;
  LocalRealtimeDatabase& operator=(const LocalRealtimeDatabase&) = delete;

  // The user whose rights later operations have (none when empty); a listener keeps the rights
  // it was attached with.
  void setSignedInUserId(std::string_view userId);
  std::string signedInUserId() const;
  // Keeps the signed-in user equal to the auth's current user, now and at each state report.
  void followSignedInUser(CloudAuth& auth);

  void setRawJson(std::string_view path, std::string_view json, DatabaseCompletion done = {}) override;
  void remove(std::string_view path, DatabaseCompletion done = {}) override;
  void getValueOnce(std::string_view path, DatabaseValueCallback done) override;
  [[nodiscard]] Subscription addValueListener(std::string_view path, DatabaseValueCallback onValue) override;

  // Blocks until the work asked for so far has posted its results (tests, quit).
  void waitForIdle() { worker_.waitForIdle(); }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Listener {
    std::string path;
    std::string userId;
    DatabaseValueCallback callback;
    std::atomic<bool> alive{true};
    // Worker only.
    DatabasePath parsed;
    std::optional<nlohmann::json> last;
  };
  using Json = nlohmann::json;

  // Worker only, from here on.
  bool ensureOpen(std::string& error);
  bool openFile(std::string& error);
  void closeFile();
  // The stored value at `path`, or nothing (error set) when the file could not be read.
  std::optional<Json> read(const DatabasePath& path, std::string& error);
  bool deleteSubtree(const DatabasePath& path, std::string& error);
  bool writeValue(const DatabasePath& path, const Json& stored, std::string& error);
  bool run(sqlite3_stmt* statement, std::string& error);
  std::optional<std::int64_t> dataVersion();

  void doSet(const std::string& pathText, const std::string& json, const std::string& userId, DatabaseCompletion done);
  void doRemove(const std::string& pathText, const std::string& userId, DatabaseCompletion done);
  void doGet(const std::string& pathText, const std::string& userId, DatabaseValueCallback done);
  void attach(const std::shared_ptr<Listener>& listener);
  void poll();
  void refreshListeners(const DatabasePath* changed);
  void refresh(const std::shared_ptr<Listener>& listener);

  // Any thread.
  void complete(DatabaseCompletion done, std::optional<DatabaseError> error);
  void report(DatabaseValueCallback done, DatabaseValueEvent event);
  void deliver(const std::shared_ptr<Listener>& listener, DatabaseValueEvent event);

  const std::filesystem::path file_;
  MainThreadQueue& queue_;
  const Options options_;

  mutable std::mutex userMutex_;
  std::string userId_;
  Subscription authSubscription_;

  // Worker only.
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* selectSubtree_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* deleteSubtree_ = nullptr;
  sqlite3_stmt* deleteExact_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* dataVersion_ = nullptr;
  bool openFailedLogged_ = false;
  std::int64_t lastDataVersion_ = 0;
  bool polling_ = false;
  std::vector<std::shared_ptr<Listener>> listeners_;

  SerialWorker worker_{"cloud database"};
};

}  // namespace zibbo
