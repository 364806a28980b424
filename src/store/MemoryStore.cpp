/*
 * Keeps each value in a sorted map as a variant whose alternative also tells its kind. The typed
 * getters share lookup, which turns both an absent key and a kind mismatch into a null pointer and
 * so into the default; the setters share put. There is no locking here, so callers on several
 * threads must provide their own.
 */
#include "store/MemoryStore.h"

#include "core/Log.h"

namespace zibbo {

std::string_view MemoryStore::kindName(Kind kind) {
  switch (kind) {
    case Kind::Int:
      return "integer";
    case Kind::Float:
      return "float";
    case Kind::String:
      return "text";
  }
  return "?";
}

const MemoryStore::Value* MemoryStore::find(std::string_view key) const {
  auto it = table_.find(key);
  return it == table_.end() ? nullptr : &it->second;
}

// Replaces the kind along with the value, so setting a float over an integer makes the key a
// float. The key text is copied only for a new key.
void MemoryStore::put(std::string_view key, Value value) {
  auto it = table_.find(key);
  if (it == table_.end())
    table_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

const MemoryStore::Value* MemoryStore::lookup(std::string_view key, Kind wanted) const {
  const Value* value = find(key);
  // An absent key returns null quietly; only a mismatch is logged.
  if (!value || kindOf(*value) == wanted) return value;
  log::warning("store: key \"" + std::string(key) + "\" holds " + std::string(kindName(kindOf(*value))) + ", read as " +
               std::string(kindName(wanted)) + " gives the default");
  return nullptr;
}

std::int32_t MemoryStore::getInt(std::string_view key) const {
  const Value* v = lookup(key, Kind::Int);
  return v ? std::get<std::int32_t>(*v) : 0;
}

float MemoryStore::getFloat(std::string_view key) const {
  const Value* v = lookup(key, Kind::Float);
  return v ? std::get<float>(*v) : 0.0f;
}

std::string MemoryStore::getString(std::string_view key) const {
  const Value* v = lookup(key, Kind::String);
  return v ? std::get<std::string>(*v) : std::string();
}

void MemoryStore::setInt(std::string_view key, std::int32_t value) { put(key, Value(value)); }
void MemoryStore::setFloat(std::string_view key, float value) { put(key, Value(value)); }
void MemoryStore::setString(std::string_view key, std::string_view value) {
  // Builds the text in place, because string's constructor from a view is explicit.
  put(key, Value(std::in_place_type<std::string>, value));
}

bool MemoryStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

void MemoryStore::deleteAll() { table_.clear(); }

}  // namespace zibbo
