/*
 * Keeps a database pointer and a tidied path, and hands each operation to that database together
 * with the path. Every path given to the constructor is tidied, so "/a//b/" and "a/b" compare
 * equal, and key and parent can split at the last slash. The pointer is not owned: the database
 * must outlive the operations called through the reference.
 */
#include "services/DatabaseReference.h"

#include <stdexcept>
#include <utility>

#include "services/RealtimeDatabase.h"

namespace zibbo {

namespace {

// Drops the separators at both ends and collapses doubled ones.
std::string tidy(std::string_view path) {
  // A slash is skipped at the start or after another slash, so at most one is left at the end to
  // drop: "//a//b/" becomes "a/b/", then "a/b".
  std::string out;
  for (char c : path) {
    if (c == '/' && (out.empty() || out.back() == '/')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

DatabaseReference::DatabaseReference(RealtimeDatabase* database, std::string path)
    : database_(database), path_(tidy(path)) {}

std::string DatabaseReference::key() const {
  const auto slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

DatabaseReference DatabaseReference::child(std::string_view relativePath) const {
  const std::string tail = tidy(relativePath);
  // "" and "/" add no step, so the result is the same location.
  if (tail.empty()) return *this;
  return DatabaseReference(database_, path_.empty() ? tail : path_ + "/" + tail);
}

DatabaseReference DatabaseReference::parent() const {
  const auto slash = path_.rfind('/');
  return DatabaseReference(database_, slash == std::string::npos ? std::string() : path_.substr(0, slash));
}

RealtimeDatabase& DatabaseReference::database(const char* operation) const {
  // Throws before the database is reached, so the callback is not called; the text names the
  // operation, as in "DatabaseReference:remove".
  if (!database_) throw std::logic_error(std::string("DatabaseReference:") + operation);
  return *database_;
}

void DatabaseReference::setRawJson(std::string_view json, DatabaseCompletion done) const {
  database("setRawJson").setRawJson(path_, json, std::move(done));
}

void DatabaseReference::remove(DatabaseCompletion done) const { database("remove").remove(path_, std::move(done)); }

void DatabaseReference::getValueOnce(DatabaseValueCallback done) const {
  database("getValueOnce").getValueOnce(path_, std::move(done));
}

Subscription DatabaseReference::addValueListener(DatabaseValueCallback onValue) const {
  return database("addValueListener").addValueListener(path_, std::move(onValue));
}

}  // namespace zibbo
