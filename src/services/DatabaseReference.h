#pragma once
// A location of a RealtimeDatabase, made from a path and child steps; cheap to copy. The
// operations are the database's, at this location.
#include <string>
#include <string_view>

#include "core/Event.h"
#include "services/DatabaseValueEvent.h"

namespace zibbo {

class RealtimeDatabase;

class DatabaseReference {
 public:
  // Refers to no database; its operations throw std::logic_error.
  DatabaseReference() = default;
  DatabaseReference(RealtimeDatabase* database, std::string path);

  bool valid() const { return database_ != nullptr; }
  RealtimeDatabase* database() const { return database_; }
  // The steps from the root joined by "/"; empty at the root.
  const std::string& path() const { return path_; }
  // The last step; empty at the root.
  std::string key() const;
  // `relativePath` may hold several steps ("a/b").
  DatabaseReference child(std::string_view relativePath) const;
  // The root's parent is the root.
  DatabaseReference parent() const;
  DatabaseReference root() const { return DatabaseReference(database_, {}); }

  void setRawJson(std::string_view json, DatabaseCompletion done = {}) const;
  void remove(DatabaseCompletion done = {}) const;
  void getValueOnce(DatabaseValueCallback done) const;
  [[nodiscard]] Subscription addValueListener(DatabaseValueCallback onValue) const;

  friend bool operator==(const DatabaseReference& a, const DatabaseReference& b) {
    return a.database_ == b.database_ && a.path_ == b.path_;
  }

 private:
  RealtimeDatabase& database(const char* operation) const;

  RealtimeDatabase* database_ = nullptr;
  std::string path_;
};

}  // namespace zibbo
