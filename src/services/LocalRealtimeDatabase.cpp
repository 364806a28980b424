/*
 * Public calls copy their arguments, and the user id of that moment, into a job for one worker,
 * which parses the path, checks the access rules, works on the file and posts the outcome to
 * queue_. A write replaces a whole subtree in one transaction and, once committed, refreshes the
 * listeners whose path overlaps it; a read rebuilds a JSON value from the leaf rows. The
 * connection, its prepared statements and the listener list belong to the worker and need no lock,
 * while userId_ is shared with callers under its own mutex. No statement may run before ensureOpen
 * has succeeded.
 */
#include "services/LocalRealtimeDatabase.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Settings.h"
#include "services/CloudAuth.h"
#include "services/DatabaseAccessRules.h"

namespace zibbo {

namespace {

using Json = nlohmann::json;

// The path is the clustering key, compared byte by byte, so a subtree lies in one contiguous range
// that the subtree statements can scan.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS nodes (path TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
// A subtree is its own row plus every row between "<path>/" and "<path>0" ('0' follows '/').
constexpr const char* kSelectAll = "SELECT path, value FROM nodes";
constexpr const char* kSelectSubtree = "SELECT path, value FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3)";
constexpr const char* kDeleteAll = "DELETE FROM nodes";
constexpr const char* kDeleteSubtree = "DELETE FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3)";
constexpr const char* kDeleteExact = "DELETE FROM nodes WHERE path = ?1";
constexpr const char* kInsert = "INSERT OR REPLACE INTO nodes (path, value) VALUES (?1, ?2)";

// Another instance's write is short; waiting this long for it beats failing the operation.
constexpr int kBusyTimeoutMs = 5000;
// Deeper JSON than the database can hold is refused while parsing, before it costs anything.
constexpr int kMaxParseDepth = static_cast<int>(DatabasePath::kMaxDepth) + 2;

// Joins the general text for the code with the connection's own message, leaving the latter out
// when it says the same. Call it before the connection is closed or used again, since the message
// belongs to its latest call.
std::string resultText(int rc, sqlite3* db) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* message = sqlite3_errmsg(db);
    if (message && text != message) text += std::string(": ") + message;
  }
  return text;
}

int runPlain(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string columnText(sqlite3_stmt* statement, int column) {
  // The blob is fetched before its size, the order SQLite asks for. A zero-length value comes back
  // as null and becomes an empty string.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes. bindSubtree passes temporaries that are gone
  // before the statement is stepped.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Binds ?1..?3 of the subtree statements for `path`.
void bindSubtree(sqlite3_stmt* statement, const std::string& path) {
  // For a/b the bounds are a/b/ and a/b0: a/b/c falls between them, while a/bc sorts after a/b0
  // and is left out. The row a/b itself is matched by ?1 alone.
  bindText(statement, 1, path);
  bindText(statement, 2, path + "/");
  bindText(statement, 3, path + "0");
}

DatabaseError error(DatabaseErrorCode code, std::string message) { return DatabaseError{code, std::move(message)}; }

std::optional<Json> parseLimited(std::string_view text) {
  // Returning false from the callback only discards the element at hand, and the rest could still
  // parse. The flag makes one element that is too deep refuse the whole text.
  bool tooDeep = false;
  Json value = Json::parse(
      text,
      [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxParseDepth) tooDeep = true;
        return !tooDeep;
      },
      false);
  // Parsing is told not to throw, so a syntax error shows up here as a discarded value.
  if (tooDeep || value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

std::filesystem::path LocalRealtimeDatabase::fileFor(const std::filesystem::path& dataFolder,
                                                     const Settings& settings) {
  const std::string named = settings.getString(Settings::kCloudDatabasePath);
  if (named.empty()) return dataFolder / kFileName;
  const std::filesystem::path path(named);
  return path.is_absolute() ? path : dataFolder / path;
}

LocalRealtimeDatabase::LocalRealtimeDatabase(std::filesystem::path file, MainThreadQueue& queue)
    : LocalRealtimeDatabase(std::move(file), queue, Options{}) {}

LocalRealtimeDatabase::LocalRealtimeDatabase(std::filesystem::path file, MainThreadQueue& queue, Options options)
    : file_(std::move(file)), queue_(queue), options_(options) {
  // Opening on the worker keeps disk waits away from the constructing thread. The result can be
  // ignored because every operation calls ensureOpen again and reports its own failure.
  worker_.post([this] {
    std::string ignored;
    ensureOpen(ignored);
  });
}

LocalRealtimeDatabase::~LocalRealtimeDatabase() {
  // Ends the auth reports first, as their handler writes to this object.
  authSubscription_.unsubscribe();
  worker_.setIdleTick(std::chrono::milliseconds(0), {});
  // Closing goes through the worker because the statements belong to it, and it queues behind the
  // operations already posted.
  worker_.post([this] {
    listeners_.clear();
    closeFile();
  });
  // The queued jobs hold a plain pointer to this object, so they must be finished before its
  // members go.
  worker_.waitForIdle();
}

void LocalRealtimeDatabase::setSignedInUserId(std::string_view userId) {
  std::lock_guard lock(userMutex_);
  userId_ = userId;
}

std::string LocalRealtimeDatabase::signedInUserId() const {
  std::lock_guard lock(userMutex_);
  return userId_;
}

void LocalRealtimeDatabase::followSignedInUser(CloudAuth& auth) {
  // The handler keeps a reference to auth, which must therefore outlive the subscription. No
  // current user, or a user without an id, becomes the empty id.
  auto update = [this, &auth] {
    const auto user = auth.currentUser();
    setSignedInUserId(user && user->userId ? *user->userId : std::string());
  };
  update();
  authSubscription_ = auth.stateChanged().subscribe(update);
}

void LocalRealtimeDatabase::setRawJson(std::string_view path, std::string_view json, DatabaseCompletion done) {
  // The views are copied because the job runs after the caller's buffers may be gone. The user id
  // is read now, so signing out before the job runs does not change the rights of this write.
  worker_.post([this, path = std::string(path), json = std::string(json), user = signedInUserId(),
                done = std::move(done)]() mutable { doSet(path, json, user, std::move(done)); });
}

void LocalRealtimeDatabase::remove(std::string_view path, DatabaseCompletion done) {
  worker_.post([this, path = std::string(path), user = signedInUserId(), done = std::move(done)]() mutable {
    doRemove(path, user, std::move(done));
  });
}

void LocalRealtimeDatabase::getValueOnce(std::string_view path, DatabaseValueCallback done) {
  worker_.post([this, path = std::string(path), user = signedInUserId(), done = std::move(done)]() mutable {
    doGet(path, user, std::move(done));
  });
}

Subscription LocalRealtimeDatabase::addValueListener(std::string_view path, DatabaseValueCallback onValue) {
  auto listener = std::make_shared<Listener>();
  listener->path = path;
  listener->userId = signedInUserId();
  listener->callback = std::move(onValue);
  worker_.post([this, listener] { attach(listener); });
  // The subscription holds the listener weakly and does not keep it alive. Ending it only clears
  // the flag: deliver checks that at once, and the worker drops the entry at its next
  // refreshListeners.
  std::weak_ptr<Listener> weak = listener;
  return Subscription([weak] {
    if (auto l = weak.lock()) l->alive.store(false);
  });
}

// ---- worker ----

void LocalRealtimeDatabase::doSet(const std::string& pathText, const std::string& json, const std::string& userId,
                                  DatabaseCompletion done) {
  std::string why;
  // Path and value are checked before the file is opened, so a malformed write takes no lock.
  const auto path = DatabasePath::parse(pathText, &why);
  if (!path) {
    log::warning("cloud database: refused a write to \"" + pathText + "\": " + why);
    return complete(std::move(done), error(DatabaseErrorCode::InvalidKey, why));
  }
  const auto parsed = parseLimited(json);
  if (!parsed) {
    log::warning("cloud database: refused a write to \"" + pathText + "\": the value is not JSON");
    return complete(std::move(done), error(DatabaseErrorCode::InvalidJson, "the value is not JSON text"));
  }
  // The value may only use the levels its path leaves over: at depth 3, that is kMaxDepth - 3.
  auto stored = DatabaseTree::normalize(*parsed, why, DatabasePath::kMaxDepth - path->depth());
  if (!stored) {
    log::warning("cloud database: refused a write to \"" + pathText + "\": " + why);
    return complete(std::move(done), error(DatabaseErrorCode::InvalidKey, why));
  }
  if (!ensureOpen(why)) return complete(std::move(done), error(DatabaseErrorCode::StorageFailure, why));

  // BEGIN IMMEDIATE takes the write lock up front, so no other process can change the record
  // between the rule check below and the commit.
  if (!run(begin_, why)) return complete(std::move(done), error(DatabaseErrorCode::StorageFailure, why));
  // Rolls back and reports the failure. The rollback has its own error string because message may
  // refer to why, which must keep the first cause. It moves done away, so it can be called only
  // once, and each use returns straight after.
  auto fail = [&](DatabaseErrorCode code, const std::string& message) {
    std::string ignored;
    run(rollback_, ignored);
    complete(std::move(done), error(code, message));
  };
  if (options_.enforceRules) {
    Json recordAfter;
    // The rules judge a score record as it would look after the write, so the new value is laid
    // over the stored record in a scratch tree. For other paths recordAfter stays null.
    if (const auto record = DatabaseAccessRules::scoreRecordOf(*path)) {
      const auto current = read(*record, why);
      if (!current) return fail(DatabaseErrorCode::StorageFailure, why);
      DatabaseTree tree;
      tree.set(DatabasePath(), *current);
      // The record sits at the first three segments, so the rest is the position inside it: for
      // a/b/c/d the value goes to d, and for a/b/c it replaces the whole record. scoreRecordOf
      // must therefore answer only for paths of at least three segments.
      const auto& s = path->segments();
      tree.set(DatabasePath(std::vector<std::string>(s.begin() + 3, s.end())), *stored);
      recordAfter = tree.root();
    }
    if (!DatabaseAccessRules::canSet(*path, userId, recordAfter)) {
      log::warning("cloud database: permission denied to write \"" + path->text() + "\"");
      return fail(DatabaseErrorCode::PermissionDenied, "Permission denied");
    }
  }
  // The old leaves go first, or those absent from the new value would survive: with a/x and a/y
  // stored, setting a to an object holding only x must also remove a/y.
  if (!deleteSubtree(*path, why)) return fail(DatabaseErrorCode::StorageFailure, why);
  // A leaf above the new value would hide it.
  for (std::size_t n = 0; n < path->depth(); ++n) {
    // For a/b/c this clears the rows of the root, a and a/b. The path itself was covered by
    // deleteSubtree.
    bindText(deleteExact_, 1, path->prefix(n).text());
    if (!run(deleteExact_, why)) return fail(DatabaseErrorCode::StorageFailure, why);
  }
  if (!writeValue(*path, *stored, why) || !run(commit_, why)) return fail(DatabaseErrorCode::StorageFailure, why);
  // Runs after the commit and before the completion, so listener reports for this write are queued
  // ahead of its own result.
  refreshListeners(&*path);
  complete(std::move(done), std::nullopt);
}

void LocalRealtimeDatabase::doRemove(const std::string& pathText, const std::string& userId, DatabaseCompletion done) {
  std::string why;
  const auto path = DatabasePath::parse(pathText, &why);
  if (!path) {
    log::warning("cloud database: refused a removal of \"" + pathText + "\": " + why);
    return complete(std::move(done), error(DatabaseErrorCode::InvalidKey, why));
  }
  // Unlike a write, a removal is judged by path and user alone, so it can be refused without
  // reading the file.
  if (options_.enforceRules && !DatabaseAccessRules::canRemove(*path, userId)) {
    log::warning("cloud database: permission denied to remove \"" + path->text() + "\"");
    return complete(std::move(done), error(DatabaseErrorCode::PermissionDenied, "Permission denied"));
  }
  if (!ensureOpen(why) || !run(begin_, why))
    return complete(std::move(done), error(DatabaseErrorCode::StorageFailure, why));
  // Deleting a path that has no rows also counts as success. A failed delete or commit is rolled
  // back so that the connection can begin its next transaction.
  if (!deleteSubtree(*path, why) || !run(commit_, why)) {
    std::string ignored;
    run(rollback_, ignored);
    return complete(std::move(done), error(DatabaseErrorCode::StorageFailure, why));
  }
  refreshListeners(&*path);
  complete(std::move(done), std::nullopt);
}

void LocalRealtimeDatabase::doGet(const std::string& pathText, const std::string& userId, DatabaseValueCallback done) {
  std::string why;
  const auto path = DatabasePath::parse(pathText, &why);
  if (!path) return report(std::move(done), {error(DatabaseErrorCode::InvalidKey, why), std::nullopt});
  if (options_.enforceRules && !DatabaseAccessRules::canRead(*path, userId)) {
    log::warning("cloud database: permission denied to read \"" + path->text() + "\"");
    return report(std::move(done), {error(DatabaseErrorCode::PermissionDenied, "Permission denied"), std::nullopt});
  }
  std::optional<Json> value;
  // A single SELECT sees one consistent state of the file, so no explicit transaction is needed.
  if (ensureOpen(why)) value = read(*path, why);
  // Only a failed read gives no value. A path without rows yields the root of an empty tree and is
  // reported as a success.
  if (!value) return report(std::move(done), {error(DatabaseErrorCode::StorageFailure, why), std::nullopt});
  report(std::move(done), {std::nullopt, DataSnapshot(path->key(), DatabaseTree::present(*value))});
}

void LocalRealtimeDatabase::attach(const std::shared_ptr<Listener>& listener) {
  // The subscription may have ended while this job was still waiting.
  if (!listener->alive.load()) return;
  std::string why;
  const auto path = DatabasePath::parse(listener->path, &why);
  // A listener that fails here or in the checks below gets this one error event and is never added
  // to listeners_, so it hears nothing more.
  if (!path) return deliver(listener, {error(DatabaseErrorCode::InvalidKey, why), std::nullopt});
  if (options_.enforceRules && !DatabaseAccessRules::canRead(*path, listener->userId)) {
    log::warning("cloud database: permission denied to listen at \"" + path->text() + "\"");
    return deliver(listener, {error(DatabaseErrorCode::PermissionDenied, "Permission denied"), std::nullopt});
  }
  std::optional<Json> value;
  if (ensureOpen(why)) value = read(*path, why);
  if (!value) return deliver(listener, {error(DatabaseErrorCode::StorageFailure, why), std::nullopt});
  // refresh relies on parsed and last, so both are set before the listener joins the list.
  listener->parsed = *path;
  listener->last = DatabaseTree::present(*value);
  deliver(listener, {std::nullopt, DataSnapshot(path->key(), *listener->last)});
  listeners_.push_back(listener);
  // The first attached listener starts the polling, which then goes on even if the list empties.
  // The current version is the baseline, so the first tick does not reread without a change.
  if (!polling_ && options_.pollInterval.count() > 0) {
    polling_ = true;
    if (const auto version = dataVersion()) lastDataVersion_ = *version;
    worker_.setIdleTick(options_.pollInterval, [this] { poll(); });
  }
}

void LocalRealtimeDatabase::poll() {
  if (listeners_.empty() || !db_) return;
  // SQLite changes data_version only for commits made by other connections. This instance's own
  // writes leave it alone, which is why doSet and doRemove refresh the listeners themselves.
  const auto version = dataVersion();
  if (!version || *version == lastDataVersion_) return;
  lastDataVersion_ = *version;
  // The version does not tell which path changed, so null asks for every listener to be checked.
  refreshListeners(nullptr);
}

void LocalRealtimeDatabase::refreshListeners(const DatabasePath* changed) {
  std::erase_if(listeners_, [](const auto& l) { return !l->alive.load(); });
  for (const auto& listener : listeners_)
    if (!changed || listener->parsed.overlaps(*changed)) refresh(listener);
}

void LocalRealtimeDatabase::refresh(const std::shared_ptr<Listener>& listener) {
  std::string why;
  const auto value = read(listener->parsed, why);
  if (!value) {
    // The next change or poll tries again.
    log::warning("cloud database: cannot read \"" + listener->parsed.text() + "\" for a listener: " + why);
    return;
  }
  Json presented = DatabaseTree::present(*value);
  // A poll or an overlapping write often leaves this value as it was; comparing with the last
  // report keeps listeners from hearing the same value twice.
  if (listener->last && *listener->last == presented) return;
  listener->last = presented;
  deliver(listener, {std::nullopt, DataSnapshot(listener->parsed.key(), std::move(presented))});
}

// ---- storage ----

bool LocalRealtimeDatabase::ensureOpen(std::string& why) {
  // While the file is closed, each operation tries again to open it. An outage is logged once:
  // three failed attempts and then a success give one error line and one info line.
  if (db_) return true;
  if (openFile(why)) {
    if (openFailedLogged_) log::info("cloud database: " + file_.string() + " is usable again");
    openFailedLogged_ = false;
    return true;
  }
  if (!openFailedLogged_)
    log::error("cloud database: cannot use " + file_.string() + " (" + why +
               "); its operations fail until it can be opened, and the file is left as it is");
  openFailedLogged_ = true;
  return false;
}

bool LocalRealtimeDatabase::openFile(std::string& why) {
  // The error code is not looked at, because a folder that could not be made shows up as a failure
  // to open the file.
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The text is built before closeFile, as it needs the handle; SQLite can hand one out even when
  // opening fails. Closing resets db_ to null, which lets ensureOpen try again.
  auto failed = [&](int code) {
    why = "cannot open " + file_.string() + ": " + resultText(code, db_);
    closeFile();
    return false;
  };
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // With a write-ahead log, readers in other processes can go on while one instance writes.
  if ((rc = runPlain(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return failed(rc);
  // FULL syncs the log at each commit, so a write reported as done survives a power cut.
  if ((rc = runPlain(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(rc);
  if ((rc = runPlain(db_, kCreateTable)) != SQLITE_OK) return failed(rc);
  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } statements[] = {
      {"BEGIN IMMEDIATE", &begin_},
      {"COMMIT", &commit_},
      {"ROLLBACK", &rollback_},
      {kSelectAll, &selectAll_},
      {kSelectSubtree, &selectSubtree_},
      {kDeleteAll, &deleteAll_},
      {kDeleteSubtree, &deleteSubtree_},
      {kDeleteExact, &deleteExact_},
      {kInsert, &insert_},
      {"PRAGMA data_version", &dataVersion_},
  };
  // Preparing needs the table to exist, so this follows kCreateTable. A statement added to this
  // list must also be added in closeFile.
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
  }
  return true;
}

void LocalRealtimeDatabase::closeFile() {
  // sqlite3_close refuses while any statement is left, so all are finalized first. Finalizing null
  // does nothing, which lets this clean up after an openFile that stopped halfway.
  for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &selectAll_, &selectSubtree_, &deleteAll_, &deleteSubtree_,
                           &deleteExact_, &insert_, &dataVersion_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::optional<Json> LocalRealtimeDatabase::read(const DatabasePath& path, std::string& why) {
  const std::string base = path.text();
  sqlite3_stmt* select = path.isRoot() ? selectAll_ : selectSubtree_;
  if (!path.isRoot()) bindSubtree(select, base);
  DatabaseTree tree;
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const std::string rowPath = columnText(select, 0);
    // Makes the row's path relative to the one asked for: with base a/b, the row a/b/c gives c and
    // the row a/b gives the empty path. For the root the base is empty and there is no slash to
    // skip.
    const std::string_view relative =
        rowPath.size() > base.size() ? std::string_view(rowPath).substr(base.empty() ? 0 : base.size() + 1) : "";
    const auto at = DatabasePath::parse(relative);
    auto value = Json::parse(columnText(select, 1), nullptr, false);
    // Only another program could have written such a row; it is left alone.
    if (!at || value.is_discarded() || value.is_structured() || value.is_null()) {
      log::warning("cloud database: skipping the unreadable row \"" + rowPath + "\" of " + file_.string());
      continue;
    }
    tree.set(*at, std::move(value));
  }
  // Rows gathered before an error are thrown away, so a caller never takes half a value for the
  // whole.
  const bool ok = rc == SQLITE_DONE;
  if (!ok) why = "cannot read " + file_.string() + ": " + resultText(rc, db_);
  // Resetting ends the read; a statement left open would hold its old view of the file. The error
  // text above is taken first.
  sqlite3_reset(select);
  sqlite3_clear_bindings(select);
  if (!ok) return std::nullopt;
  return tree.root();
}

bool LocalRealtimeDatabase::deleteSubtree(const DatabasePath& path, std::string& why) {
  if (path.isRoot()) return run(deleteAll_, why);
  bindSubtree(deleteSubtree_, path.text());
  return run(deleteSubtree_, why);
}

bool LocalRealtimeDatabase::writeValue(const DatabasePath& path, const Json& stored, std::string& why) {
  // Stops at the first failed row. The rows already inserted are undone by the caller's rollback,
  // so this must run inside a transaction.
  for (const auto& [at, value] : DatabaseTree::leaves(stored, path)) {
    bindText(insert_, 1, at.text());
    // Stored as JSON text, so types survive: the string "5" keeps its quotes and stays distinct
    // from the number 5.
    bindText(insert_, 2, value.dump());
    if (!run(insert_, why)) return false;
  }
  return true;
}

bool LocalRealtimeDatabase::run(sqlite3_stmt* statement, std::string& why) {
  const int rc = sqlite3_step(statement);
  // Reset on success and failure alike, so the statement can be run again. The bindings go too, so
  // callers must bind every parameter before each run.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  why = "cannot write " + file_.string() + ": " + resultText(rc, db_);
  return false;
}

std::optional<std::int64_t> LocalRealtimeDatabase::dataVersion() {
  if (!dataVersion_) return std::nullopt;
  std::optional<std::int64_t> version;
  if (sqlite3_step(dataVersion_) == SQLITE_ROW) version = sqlite3_column_int64(dataVersion_, 0);
  sqlite3_reset(dataVersion_);
  return version;
}

// ---- delivery ----

void LocalRealtimeDatabase::complete(DatabaseCompletion done, std::optional<DatabaseError> result) {
  if (!done) return;
  // The action holds only the callback and its result, not this object, so it can still run after
  // the database is destroyed.
  queue_.post([done = std::move(done), result = std::move(result)] { done(result); });
}

void LocalRealtimeDatabase::report(DatabaseValueCallback done, DatabaseValueEvent event) {
  if (!done) return;
  queue_.post([done = std::move(done), event = std::move(event)] { done(event); });
}

void LocalRealtimeDatabase::deliver(const std::shared_ptr<Listener>& listener, DatabaseValueEvent event) {
  // The flag is checked when the action runs, not when it is posted, so a report already queued is
  // dropped if the subscription ends first. The shared pointer keeps the callback alive until
  // then.
  queue_.post([listener, event = std::move(event)] {
    if (listener->alive.load() && listener->callback) listener->callback(event);
  });
}

}  // namespace zibbo
