#pragma once
// What a read or a value listener reports: a location's key and its value at that moment.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo {

class DataSnapshot {
 public:
  DataSnapshot() = default;
  // `value` as a reader sees it (null when the location is empty).
  DataSnapshot(std::string key, nlohmann::json value) : key_(std::move(key)), value_(std::move(value)) {}

  // The location's last path step; empty at the root.
  const std::string& key() const { return key_; }
  bool exists() const { return !value_.is_null(); }
  // A text, a number, a bool, an object, an array, or null.
  const nlohmann::json& value() const { return value_; }
  // The value as JSON text; empty when the location is empty.
  std::string rawJson() const;

  bool hasChildren() const { return childrenCount() > 0; }
  std::size_t childrenCount() const;
  // An empty snapshot of that key when there is no such child.
  DataSnapshot child(std::string_view key) const;
  // In the backend's key order: index-like keys by number first, then the rest as text.
  std::vector<DataSnapshot> children() const;

 private:
  std::string key_;
  nlohmann::json value_;
};

}  // namespace zibbo
