/*
 * Keeps one JSON tree in stored form and converts between that form and what readers see. A value
 * goes through normalize before set places it, and what get returns is still in stored form until
 * present converts it. set and leaves rely on this and do not check it. Removing a value also
 * prunes the objects it empties, so an empty database is a null root.
 */
#include "services/DatabaseTree.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace zibbo {

namespace {

using Json = nlohmann::json;

// A key that reads as an array index: digits without a leading zero, small enough.
std::optional<std::size_t> indexOf(const std::string& key) {
  // Nine digits at most keep the index arithmetic in present from overflowing.
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return value;
}

std::optional<Json> normalizeAt(const Json& value, std::string& error, std::size_t depthLeft) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::boolean:
    case Json::value_t::string:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return value;
    case Json::value_t::array:
    case Json::value_t::object: {
      // Only arrays and objects use up a level: with none left a scalar still passes, but even an
      // empty object is refused.
      if (depthLeft == 0) {
        error = "value nested too deeply";
        return std::nullopt;
      }
      Json out = Json::object();
      auto add = [&](const std::string& key, const Json& child) {
        auto kept = normalizeAt(child, error, depthLeft - 1);
        if (!kept) return false;
        // Dropping nulls turns [5, null, 7] into {"0": 5, "2": 7}. A child that normalizes to
        // nothing is dropped too, so {"a": {"b": {}}} collapses to null.
        if (!kept->is_null()) out[key] = std::move(*kept);
        return true;
      };
      if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
          if (!add(std::to_string(i), value[i])) return std::nullopt;
      } else {
        for (const auto& [key, child] : value.items()) {
          if (!DatabasePath::isValidKey(key, &error)) return std::nullopt;
          if (!add(key, child)) return std::nullopt;
        }
      }
      return out.empty() ? Json() : out;
    }
    default:
      error = "value of a kind JSON text cannot hold";
      return std::nullopt;
  }
}

void collect(const Json& stored, const DatabasePath& at, std::vector<std::pair<DatabasePath, Json>>& out) {
  if (stored.is_null()) return;
  if (!stored.is_object()) {
    out.emplace_back(at, stored);
    return;
  }
  for (const auto& [key, child] : stored.items()) collect(child, at.child(key), out);
}

}  // namespace

std::optional<Json> DatabaseTree::normalize(const Json& value, std::string& error, std::size_t maxDepth) {
  return normalizeAt(value, error, maxDepth);
}

Json DatabaseTree::present(const Json& stored) {
  if (!stored.is_object()) return stored;
  // As the backend does: all keys indexes, and more than half of 0..max present.
  bool allIndexes = true;
  std::size_t maxIndex = 0;
  for (const auto& [key, child] : stored.items()) {
    const auto index = indexOf(key);
    if (!index) {
      allIndexes = false;
      break;
    }
    maxIndex = std::max(maxIndex, *index);
  }
  // Keys "0" and "2" give 4 > 3, so the reader gets an array with null in the gap; "0" and "3"
  // give 4 > 4, which fails, and the object stays. The test also keeps a lone key such as
  // "999999999" from building a huge array.
  if (allIndexes && !stored.empty() && stored.size() * 2 > maxIndex + 1) {
    Json array = Json::array();
    for (std::size_t i = 0; i <= maxIndex; ++i) {
      const auto it = stored.find(std::to_string(i));
      array.push_back(it == stored.end() ? Json() : present(*it));
    }
    return array;
  }
  Json out = Json::object();
  for (const auto& [key, child] : stored.items()) out[key] = present(child);
  return out;
}

std::vector<std::pair<DatabasePath, Json>> DatabaseTree::leaves(const Json& stored, const DatabasePath& at) {
  std::vector<std::pair<DatabasePath, Json>> out;
  collect(stored, at, out);
  return out;
}

Json DatabaseTree::get(const DatabasePath& path) const {
  const Json* node = &root_;
  for (const auto& key : path.segments()) {
    // A scalar on the way has nothing below it, so the answer is null, as for a missing key.
    if (!node->is_object()) return Json();
    const auto it = node->find(key);
    if (it == node->end()) return Json();
    node = &*it;
  }
  return *node;
}

void DatabaseTree::set(const DatabasePath& path, Json stored) {
  const auto& keys = path.segments();
  if (stored.is_null()) {
    // Walk down keeping the chain, then erase and prune upwards.
    std::vector<Json*> chain{&root_};
    for (const auto& key : keys) {
      Json* node = chain.back();
      // When the path leads nowhere, nothing changes; a removal does not replace a scalar on the
      // way.
      if (!node->is_object()) return;
      const auto it = node->find(key);
      if (it == node->end()) return;
      chain.push_back(&*it);
    }
    if (keys.empty()) {
      root_ = Json();
      return;
    }
    // chain[i] is the object holding keys[i]. Going from the bottom up, each object is used before
    // it is erased from its own parent. Removing "a/b/c" where b holds only c and a also holds d
    // erases c, then b, and stops at a.
    for (std::size_t i = keys.size(); i-- > 0;) {
      Json* parent = chain[i];
      parent->erase(keys[i]);
      if (!parent->empty()) break;
      if (i == 0) root_ = Json();
    }
    return;
  }
  Json* node = &root_;
  for (const auto& key : keys) {
    // Makes way for the next key: a scalar here is lost, and a null root becomes an object. The
    // lookup below then adds a missing key as null.
    if (!node->is_object()) *node = Json::object();
    node = &(*node)[key];
  }
  *node = std::move(stored);
}

}  // namespace zibbo
