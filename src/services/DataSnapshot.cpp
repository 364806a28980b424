/*
 * Reads the JSON value the snapshot holds, treating objects and arrays alike: an array element is
 * a child keyed by its index, and a null element counts as absent. One strict integer test serves
 * both the array lookup in child and the order of children, so a key is judged the same way in
 * both.
 */
#include "services/DataSnapshot.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace zibbo {

namespace {

std::optional<std::int64_t> asInteger(const std::string& key) {
  // Eleven characters are enough for "-2147483648", the longest 32-bit value.
  if (key.empty() || key.size() > 11) return std::nullopt;
  // Refuses "007" and "-0", so each number has one spelling and child("01") does not find element
  // 1.
  if (key.size() > 1 && (key[0] == '0' || (key[0] == '-' && key[1] == '0'))) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

bool keyBefore(const std::string& a, const std::string& b) {
  // As text "10" sorts before "2"; compared as numbers the order is "2", "10", and then "a", since
  // an integer key precedes a text key.
  const auto ia = asInteger(a), ib = asInteger(b);
  if (ia && ib) return *ia < *ib;
  if (ia || ib) return static_cast<bool>(ia);
  return a < b;
}

}  // namespace

std::string DataSnapshot::rawJson() const {
  if (value_.is_null()) return {};
  // Bytes that are not UTF-8 become replacement characters; the default handler would throw on
  // them.
  return value_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::size_t DataSnapshot::childrenCount() const {
  if (value_.is_object()) return value_.size();
  if (value_.is_array())
    return static_cast<std::size_t>(
        std::count_if(value_.begin(), value_.end(), [](const auto& v) { return !v.is_null(); }));
  return 0;
}

DataSnapshot DataSnapshot::child(std::string_view key) const {
  const std::string name(key);
  if (value_.is_object()) {
    const auto it = value_.find(name);
    if (it != value_.end()) return DataSnapshot(name, *it);
  } else if (value_.is_array()) {
    if (const auto index = asInteger(name); index && *index >= 0 && static_cast<std::size_t>(*index) < value_.size())
      return DataSnapshot(name, value_[static_cast<std::size_t>(*index)]);
  }
  return DataSnapshot(name, nullptr);
}

std::vector<DataSnapshot> DataSnapshot::children() const {
  std::vector<DataSnapshot> out;
  if (value_.is_object()) {
    for (const auto& [key, child] : value_.items()) out.emplace_back(key, child);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return keyBefore(a.key(), b.key()); });
  } else if (value_.is_array()) {
    for (std::size_t i = 0; i < value_.size(); ++i)
      if (!value_[i].is_null()) out.emplace_back(std::to_string(i), value_[i]);
  }
  return out;
}

}  // namespace zibbo
