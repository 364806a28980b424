#pragma once
// The device's key-value store in an SQLite file. Every row is loaded at open and gets are
// served from memory; a flush hands a snapshot of the changed rows to one writer thread, which
// writes them in a single transaction, so a frame never waits on the disk.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zibbo {

class SqliteStore : public KeyValueStore {
 public:
  static constexpr std::string_view fileName = "prefs.sqlite";

  enum class OpenOutcome {
    Opened,           // the file as it was
    ReplacedCorrupt,  // the file was damaged, moved aside, and the store starts empty
    InMemory,         // the file could not be used (lock, permission, I/O) and was left alone
  };

  // Always returns a working store: the file's, a fresh one after moving a damaged file aside,
  // or a MemoryStore when the file cannot be used. Each fallback is logged.
  static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file, OpenOutcome* outcome = nullptr);
  // The store of the data folder (fileName inside it).
  static std::unique_ptr<KeyValueStore> openInFolder(const std::filesystem::path& dataFolder,
                                                     OpenOutcome* outcome = nullptr);

  // Waits for the writer, then closes; sets that were never flushed are dropped.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t getInt(std::string_view key) const override { return values_.getInt(key); }
  float getFloat(std::string_view key) const override { return values_.getFloat(key); }
  std::string getString(std::string_view key) const override { return values_.getString(key); }
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override { return values_.hasKey(key); }
  void deleteAll() override;
  void flush() override;
  bool waitForWrites() override;

 private:
  // What one transaction writes. A newer batch merged over an older one wins key by key.
  struct Batch {
    bool clearAll = false;
    MemoryStore::Table rows;
    bool empty() const { return !clearAll && rows.empty(); }
  };
  static void mergeNewer(Batch& older, Batch&& newer);

  explicit SqliteStore(std::filesystem::path file);
  // Opens the connection, checks the file and loads every row; an SQLite result code.
  int openFile(std::string& detail);
  void closeFile();
  bool write(const Batch& batch);
  void writerLoop();
  void markDirty(std::string_view key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;

  // Main thread only.
  MemoryStore values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearPending_ = false;

  // Shared with the writer, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Batch> pending_;  // handed over and not yet durable (also what a failed write left)
  bool requested_ = false;
  bool writing_ = false;
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace zibbo
