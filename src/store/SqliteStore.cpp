/*
 * Loads an SQLite table into values_ at opening and saves later changes on a writer thread.
 * Setters update values_ and note the key in dirty_; flush copies those values into a batch,
 * merges it into pending_ and wakes writerLoop, which writes it in one transaction. mutex_ guards
 * pending_ and the request, writing and stop flags. values_, dirty_ and clearPending_ have no
 * lock, so the calls that touch them must come from one thread. Once started, the writer alone
 * uses the connection until the destructor has joined it.
 */
#include "store/SqliteStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/Log.h"

namespace zibbo {

namespace {

// One row per key. `kind` is the KeyValueStore::Kind number; `value` has no declared type, so
// it keeps each row's integer, real or text as bound. A float NaN is bound as NULL (SQLite
// turns NaN into NULL anyway) and read back as NaN.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
// The kind is updated with the value because a set may change it. Writing the same row twice gives
// the same result, so a failed batch can be repeated.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kClear = "DELETE FROM prefs";

// Long enough to ride out another process's short write, short enough to start without a hang.
constexpr int kBusyTimeoutMs = 250;

// Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
bool isCorrupt(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string resultText(int rc, sqlite3* db) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* message = sqlite3_errmsg(db);
    if (message && text != message) text += std::string(": ") + message;
  }
  return text;
}

// Runs a statement without parameters to the end; the first column of its first row, if any,
// goes to firstColumn.
int runPlain(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  // Later rows are stepped through and dropped, so the statement runs to its end.
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (first && firstColumn) {
      // The text is fetched before its byte count, as the conversion to text can change the size.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      *firstColumn = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0))) : "";
    }
    first = false;
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// For statements that return no rows, so success is SQLITE_DONE. The reset makes the statement
// reusable, and clearing the bindings drops pointers to the caller's text.
int runOnce(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

// Reads raw bytes with their count, so embedded zero bytes survive. A zero-length value gives a
// null pointer, which becomes an empty string.
std::string columnString(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// A row as stored, or nothing when its kind and value do not belong together.
std::optional<MemoryStore::Value> rowValue(sqlite3_stmt* select) {
  // Asked before any column read, since a conversion would make the reported type unreliable.
  const int type = sqlite3_column_type(select, 2);
  switch (sqlite3_column_int64(select, 1)) {
    case static_cast<int>(KeyValueStore::Kind::Int): {
      if (type != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 v = sqlite3_column_int64(select, 2);
      // SQLite integers have 64 bits; 3000000000 is refused rather than cut to 32.
      if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
      return MemoryStore::Value(static_cast<std::int32_t>(v));
    }
    case static_cast<int>(KeyValueStore::Kind::Float): {
      if (type == SQLITE_NULL) return MemoryStore::Value(std::numeric_limits<float>::quiet_NaN());
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
      const double v = sqlite3_column_double(select, 2);
      // Infinities pass, as float can hold them. A finite value beyond float's range is refused,
      // because casting it would be undefined.
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
      return MemoryStore::Value(static_cast<float>(v));
    }
    case static_cast<int>(KeyValueStore::Kind::String):
      if (type != SQLITE_TEXT && type != SQLITE_BLOB) return std::nullopt;
      return MemoryStore::Value(columnString(select, 2));
    default:
      return std::nullopt;
  }
}

// Renames a damaged file (with its journal) to the first free "<file>.corrupt-<n>".
bool moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::filesystem::path target = file;
    target += ".corrupt-" + std::to_string(n);
    // Names already taken are passed over, so copies of earlier damaged files are kept.
    if (std::filesystem::exists(target, ec)) continue;
    std::filesystem::rename(file, target, ec);
    if (ec) return false;
    // A journal left behind would sit beside the new file of the same name, where SQLite could
    // take it for that file's own. Failing to move one doesn't change the result.
    for (const char* suffix : {"-wal", "-journal"}) {
      std::filesystem::path from = file, to = target;
      from += suffix;
      to += suffix;
      if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    }
    // The shared-memory file is only an index of the write-ahead log, which SQLite rebuilds, so it
    // is removed.
    std::filesystem::path shm = file;
    shm += "-shm";
    std::filesystem::remove(shm, ec);
    movedTo = target;
    return true;
  }
  return false;
}

}  // namespace

// Gives a usable store in every case, falling back to memory. Damage moves the file aside and
// leads to one more try on a new file; other failures, such as a locked or read-only file, leave
// it in place. outcome may be null.
std::unique_ptr<KeyValueStore> SqliteStore::open(const std::filesystem::path& file, OpenOutcome* outcome) {
  auto report = [outcome](OpenOutcome o) {
    if (outcome) *outcome = o;
  };
  auto inMemory = [&](const std::string& why) -> std::unique_ptr<KeyValueStore> {
    log::error("store: cannot use " + file.string() + " (" + why +
               "); the file is left as it is and this session runs on memory only, nothing will be saved");
    report(OpenOutcome::InMemory);
    return std::make_unique<MemoryStore>();
  };

  std::unique_ptr<SqliteStore> store(new SqliteStore(file));
  std::string detail;
  int rc = store->openFile(detail);
  OpenOutcome result = OpenOutcome::Opened;
  if (rc != SQLITE_OK && isCorrupt(rc)) {
    store.reset();
    std::filesystem::path movedTo;
    if (!moveAside(file, movedTo)) return inMemory("damaged (" + detail + ") and could not be moved aside");
    log::error("store: " + file.string() + " is damaged (" + detail + "); moved it to " + movedTo.string() +
               " and starting on an empty store");
    // The second try gets a fresh object, so nothing of the first carries over.
    store.reset(new SqliteStore(file));
    rc = store->openFile(detail);
    result = OpenOutcome::ReplacedCorrupt;
  }
  if (rc != SQLITE_OK) return inMemory(detail);

  // Started only after loading has succeeded, so openFile needs no lock and a failed store has no
  // thread to join. Moving the unique_ptr on return leaves the object's address unchanged.
  store->writer_ = std::thread(&SqliteStore::writerLoop, store.get());
  report(result);
  return store;
}

std::unique_ptr<KeyValueStore> SqliteStore::openInFolder(const std::filesystem::path& dataFolder,
                                                         OpenOutcome* outcome) {
  std::error_code ec;
  // An error is not handled here: if the folder is unusable, open fails and falls back to memory.
  std::filesystem::create_directories(dataFolder, ec);
  return open(dataFolder / fileName, outcome);
}

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
  // There is no thread when opening failed. Otherwise the writer completes a requested flush
  // before it ends; keys still in dirty_ are not flushed here.
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
  }
  // After the join, what remains in pending_ is a batch whose write failed.
  if (pending_)
    log::error("store: " + std::to_string(pending_->rows.size()) + " changes to " + file_.string() +
               " could not be written and are lost");
  closeFile();
}

int SqliteStore::openFile(std::string& detail) {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto failed = [&](int code) {
    // The message is read before closeFile, which drops the connection it comes from. A failed
    // open can still leave a handle that needs closing.
    detail = resultText(code, db_);
    closeFile();
    return code;
  };
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // SQLite may open an unwritable file read-only although writing was asked for, so this would
  // otherwise show only at a later write.
  if (sqlite3_db_readonly(db_, "main") == 1) return failed(SQLITE_READONLY);

  std::string mode;
  if ((rc = runPlain(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failed(rc);
  if (mode != "wal") log::warning("store: " + file_.string() + " keeps journal mode " + mode + " instead of wal");
  // In wal mode FULL syncs the log at every commit, so a committed batch survives a power loss.
  if ((rc = runPlain(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(rc);
  std::string check;
  if ((rc = runPlain(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return failed(rc);
  // Damage is reported as result rows, not as an error code; a sound file answers "ok". Returning
  // SQLITE_CORRUPT makes open move the file aside.
  if (check != "ok") {
    closeFile();
    detail = "quick_check: " + check;
    return SQLITE_CORRUPT;
  }
  if ((rc = runPlain(db_, kCreateTable)) != SQLITE_OK) return failed(rc);

  sqlite3_stmt* select = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr)) != SQLITE_OK) return failed(rc);
  int skipped = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = columnString(select, 0);
    if (auto value = rowValue(select)) {
      // Goes to values_ directly, so loaded rows are not marked dirty and written back.
      values_.put(key, std::move(*value));
    } else {
      // Left on disk until the key is set again.
      log::warning("store: row \"" + key + "\" of " + file_.string() +
                   " has an unreadable value; reading it as absent");
      ++skipped;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    // A load that broke off midway is dropped, so no partial table remains.
    values_.deleteAll();
    return failed(rc);
  }

  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } statements[] = {{"BEGIN IMMEDIATE", &begin_},
                    {"COMMIT", &commit_},
                    {"ROLLBACK", &rollback_},
                    {kUpsert, &upsert_},
                    {kClear, &clear_}};
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
    if (rc != SQLITE_OK) {
      values_.deleteAll();
      return failed(rc);
    }
  }
  log::info("store: opened " + file_.string() + " with " + std::to_string(values_.table().size()) + " keys" +
            (skipped ? ", " + std::to_string(skipped) + " unreadable" : std::string()));
  return SQLITE_OK;
}

// Can run on a partly opened store and more than once: finalizing a null statement does nothing,
// and the pointers are nulled. Statements go before the connection they belong to.
void SqliteStore::closeFile() {
  for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &clear_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteStore::setInt(std::string_view key, std::int32_t value) {
  values_.setInt(key, value);
  markDirty(key);
}

void SqliteStore::setFloat(std::string_view key, float value) {
  values_.setFloat(key, value);
  markDirty(key);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  values_.setString(key, value);
  markDirty(key);
}

// Notes only the key; flush reads the value, so ten sets of one key become one row. The search
// avoids building a string for a key already noted.
void SqliteStore::markDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqliteStore::deleteAll() {
  values_.deleteAll();
  // Sets made before the clear no longer matter. Later ones mark their keys again and are written
  // after the delete.
  dirty_.clear();
  clearPending_ = true;
}

// Folds newer changes into older ones: a=1, b=2 with a newer b=3 gives a=1, b=3. A newer clear
// would delete the older rows anyway, so it replaces the batch. Otherwise an older clear stays in
// force.
void SqliteStore::mergeNewer(Batch& older, Batch&& newer) {
  if (newer.clearAll) {
    older = std::move(newer);
    return;
  }
  for (auto& [key, value] : newer.rows) older.rows.insert_or_assign(key, std::move(value));
}

void SqliteStore::flush() {
  Batch batch;
  batch.clearAll = clearPending_;
  // A dirty key is always in values_, as setters add to both and deleteAll empties both, so find
  // can't give null. The values are copied, so the writer never reads values_.
  for (const auto& key : dirty_) batch.rows.emplace(key, *values_.find(key));
  dirty_.clear();
  clearPending_ = false;
  {
    std::lock_guard lock(mutex_);
    // With nothing new but a batch left from a failed write, the flush goes on and asks for
    // another try.
    if (batch.empty() && !pending_) return;
    if (pending_)
      mergeNewer(*pending_, std::move(batch));
    else
      pending_ = std::move(batch);
    requested_ = true;
  }
  wake_.notify_one();
}

bool SqliteStore::waitForWrites() {
  std::unique_lock lock(mutex_);
  // Both flags are needed: requested_ covers a batch not yet picked up, writing_ one already taken
  // out of pending_.
  idle_.wait(lock, [this] { return !requested_ && !writing_; });
  return !pending_.has_value();
}

void SqliteStore::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stop_; });
    // A request is looked at before the stop, so a flush made just before destruction is still
    // written.
    if (!requested_) break;
    // Cleared before the write, so a flush made during it sets the flag again and gets its own
    // pass.
    requested_ = false;
    if (!pending_) continue;
    Batch batch = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    lock.unlock();
    const bool ok = write(batch);
    lock.lock();
    writing_ = false;
    if (!ok) {
      // Sets made while this write was failing are newer than it.
      if (pending_) mergeNewer(batch, std::move(*pending_));
      // The failed batch waits for the next flush; requested_ stays as it is, so a lasting failure
      // doesn't make the thread spin.
      pending_ = std::move(batch);
    }
    if (!requested_) idle_.notify_all();
  }
  idle_.notify_all();
}

// Writes the batch in one transaction, all or nothing. Runs without mutex_, so flush doesn't wait
// for the disk.
bool SqliteStore::write(const Batch& batch) {
  auto fail = [&](int rc, const char* step) {
    // The message is built before the rollback, which would overwrite the connection's error text.
    log::error("store: writing " + file_.string() + " failed at " + step + " (" + resultText(rc, db_) + "); " +
               std::to_string(batch.rows.size()) + " changes are kept for the next flush");
    // Autocommit is off only inside a transaction. After a failed begin, or when SQLite has
    // already rolled back, there is nothing to undo.
    if (!sqlite3_get_autocommit(db_)) runOnce(rollback_);
    return false;
  };
  int rc = runOnce(begin_);
  if (rc != SQLITE_DONE) return fail(rc, "begin");
  // The clear must come before the rows, which hold the sets made after it.
  if (batch.clearAll && (rc = runOnce(clear_)) != SQLITE_DONE) return fail(rc, "clear");
  for (const auto& [key, value] : batch.rows) {
    // SQLITE_STATIC means SQLite does not copy the text; the batch outlives the step, and runOnce
    // then clears the binding.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // The variant's index is the kind number that rowValue reads back: 0 integer, 1 float, 2 text.
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      if (std::isnan(*f))
        sqlite3_bind_null(upsert_, 3);
      else
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if ((rc = runOnce(upsert_)) != SQLITE_DONE) return fail(rc, "row");
  }
  if ((rc = runOnce(commit_)) != SQLITE_DONE) return fail(rc, "commit");
  return true;
}

}  // namespace zibbo
