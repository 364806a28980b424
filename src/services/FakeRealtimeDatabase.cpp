/*
 * Keeps a JSON tree in memory and reports its changes to listeners. Writes and seeds meet in
 * apply(), which checks the path and value, stores the result and has changed() compare what each
 * listener last saw with what it would see now. Public operations log the call first, then use up
 * a scripted error if one is waiting, and touch the tree only without one. The mutex guards all of
 * this, while callbacks run from queued tasks.
 */
#include "services/FakeRealtimeDatabase.h"

#include <utility>

#include "core/Log.h"
#include "core/MainThreadQueue.h"

namespace zibbo {

namespace {

DatabaseError error(DatabaseErrorCode code, std::string message) { return DatabaseError{code, std::move(message)}; }

}  // namespace

bool FakeRealtimeDatabase::seed(std::string_view path, std::string_view json) {
  std::lock_guard lock(mutex_);
  if (auto e = apply(path, json)) {
    log::warning("fake database: cannot seed \"" + std::string(path) + "\": " + e->message);
    return false;
  }
  return true;
}

// A bad path is ignored without a log entry.
void FakeRealtimeDatabase::seedRemove(std::string_view path) {
  std::lock_guard lock(mutex_);
  apply(path, std::nullopt);
}

void FakeRealtimeDatabase::pushError(DatabaseError e) {
  std::lock_guard lock(mutex_);
  errors_.push_back(std::move(e));
}

// Leaves each listener's `last` alone, so an invented report does not affect which later changes
// are noticed.
void FakeRealtimeDatabase::reportToListeners(std::string_view path, DatabaseValueEvent event) {
  std::lock_guard lock(mutex_);
  const auto parsed = DatabasePath::parse(path);
  if (!parsed) return;
  for (const auto& l : listeners_)
    if (l->alive.load() && l->path == *parsed) deliver(l, event);
}

void FakeRealtimeDatabase::setRawJson(std::string_view path, std::string_view json, DatabaseCompletion done) {
  std::lock_guard lock(mutex_);
  // Logged before the outcome is known, so failed writes show up in sets() too.
  sets_.push_back({std::string(path), std::string(json)});
  auto result = takeError();
  if (!result) result = apply(path, json);
  complete(std::move(done), std::move(result));
}

void FakeRealtimeDatabase::remove(std::string_view path, DatabaseCompletion done) {
  std::lock_guard lock(mutex_);
  removes_.emplace_back(path);
  auto result = takeError();
  if (!result) result = apply(path, std::nullopt);
  complete(std::move(done), std::move(result));
}

// The value is read now and carried in the task, so a write made before the queue runs does not
// alter this result.
void FakeRealtimeDatabase::getValueOnce(std::string_view path, DatabaseValueCallback done) {
  std::lock_guard lock(mutex_);
  reads_.emplace_back(path);
  DatabaseValueEvent event;
  std::string why;
  // Comes before the path check, so a read of a bad path also uses up a scripted error.
  if (auto e = takeError())
    event.error = std::move(e);
  else if (const auto parsed = DatabasePath::parse(path, &why))
    event.snapshot = DataSnapshot(parsed->key(), DatabaseTree::present(tree_.get(*parsed)));
  else
    event.error = error(DatabaseErrorCode::InvalidKey, why);
  if (done) queue_.post([done = std::move(done), event = std::move(event)] { done(event); });
}

Subscription FakeRealtimeDatabase::addValueListener(std::string_view path, DatabaseValueCallback onValue) {
  std::lock_guard lock(mutex_);
  listened_.emplace_back(path);
  auto listener = std::make_shared<Listener>();
  listener->callback = std::move(onValue);
  std::string why;
  const auto parsed = DatabasePath::parse(path, &why);
  // On either failure the listener is not added to listeners_; the queued task alone keeps it
  // alive until the error is delivered.
  if (auto e = takeError()) {
    deliver(listener, {std::move(e), std::nullopt});
  } else if (!parsed) {
    deliver(listener, {error(DatabaseErrorCode::InvalidKey, why), std::nullopt});
  } else {
    listener->path = *parsed;
    // Remembers the first value reported, so changed() stays silent until the location really
    // differs from it.
    listener->last = DatabaseTree::present(tree_.get(*parsed));
    deliver(listener, {std::nullopt, DataSnapshot(parsed->key(), listener->last)});
    listeners_.push_back(listener);
  }
  // Weak, so the subscription does not keep the listener alive. Ending it just clears the atomic
  // flag, without the lock; reports still queued are then skipped.
  std::weak_ptr<Listener> weak = listener;
  return Subscription([weak] {
    if (auto l = weak.lock()) l->alive.store(false);
  });
}

std::vector<FakeRealtimeDatabase::Write> FakeRealtimeDatabase::sets() const {
  std::lock_guard lock(mutex_);
  return sets_;
}

std::vector<std::string> FakeRealtimeDatabase::removes() const {
  std::lock_guard lock(mutex_);
  return removes_;
}

std::vector<std::string> FakeRealtimeDatabase::reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

std::vector<std::string> FakeRealtimeDatabase::listenedPaths() const {
  std::lock_guard lock(mutex_);
  return listened_;
}

std::size_t FakeRealtimeDatabase::listenerCount(std::string_view path) const {
  std::lock_guard lock(mutex_);
  const auto parsed = DatabasePath::parse(path);
  if (!parsed) return 0;
  std::size_t n = 0;
  for (const auto& l : listeners_)
    if (l->alive.load() && l->path == *parsed) ++n;
  return n;
}

std::size_t FakeRealtimeDatabase::listenerCount() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& l : listeners_)
    if (l->alive.load()) ++n;
  return n;
}

nlohmann::json FakeRealtimeDatabase::value(std::string_view path) const {
  std::lock_guard lock(mutex_);
  const auto parsed = DatabasePath::parse(path);
  return parsed ? DatabaseTree::present(tree_.get(*parsed)) : nlohmann::json();
}

// Clears the call logs alone: the tree, the listeners and any unused scripted errors remain.
void FakeRealtimeDatabase::clearCalls() {
  std::lock_guard lock(mutex_);
  sets_.clear();
  removes_.clear();
  reads_.clear();
  listened_.clear();
}

// One queue serves sets, removes, reads and attaches alike, in call order; seeding does not draw
// from it.
std::optional<DatabaseError> FakeRealtimeDatabase::takeError() {
  if (errors_.empty()) return std::nullopt;
  DatabaseError e = std::move(errors_.front());
  errors_.pop_front();
  return e;
}

std::optional<DatabaseError> FakeRealtimeDatabase::apply(std::string_view pathText,
                                                         std::optional<std::string_view> json) {
  std::string why;
  const auto path = DatabasePath::parse(pathText, &why);
  if (!path) return error(DatabaseErrorCode::InvalidKey, why);
  // Stays null when no JSON is given, which is how a removal reaches the tree.
  nlohmann::json stored;
  if (json) {
    // With exceptions switched off, bad text yields a discarded value, which is tested next.
    const auto parsed = nlohmann::json::parse(*json, nullptr, false);
    if (parsed.is_discarded()) return error(DatabaseErrorCode::InvalidJson, "the value is not JSON text");
    // The depth limit counts from the root: at a path of depth 3, kMaxDepth - 3 levels are left
    // for the value.
    auto normalized = DatabaseTree::normalize(parsed, why, DatabasePath::kMaxDepth - path->depth());
    if (!normalized) return error(DatabaseErrorCode::InvalidKey, why);
    stored = std::move(*normalized);
  }
  tree_.set(*path, std::move(stored));
  changed(*path);
  return std::nullopt;
}

void FakeRealtimeDatabase::changed(const DatabasePath& path) {
  // Ended listeners are removed only here, so other loops over the list must test `alive`
  // themselves. Queued tasks hold their own reference and are unaffected.
  std::erase_if(listeners_, [](const auto& l) { return !l->alive.load(); });
  for (const auto& l : listeners_) {
    if (!l->path.overlaps(path)) continue;
    nlohmann::json now = DatabaseTree::present(tree_.get(l->path));
    // Overlap alone is not a change: writing 1 over 1 sends no report.
    if (now == l->last) continue;
    l->last = now;
    deliver(l, {std::nullopt, DataSnapshot(l->path.key(), std::move(now))});
  }
}

void FakeRealtimeDatabase::deliver(const std::shared_ptr<Listener>& listener, DatabaseValueEvent event) {
  queue_.post([listener, event = std::move(event)] {
    // Tested when the task runs, not when it is posted, so a listener that ended in between hears
    // nothing.
    if (listener->alive.load() && listener->callback) listener->callback(event);
  });
}

void FakeRealtimeDatabase::complete(DatabaseCompletion done, std::optional<DatabaseError> result) {
  if (done) queue_.post([done = std::move(done), result = std::move(result)] { done(result); });
}

}  // namespace zibbo
