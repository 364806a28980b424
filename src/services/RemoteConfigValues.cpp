/*
 * Answers typed lookups from two tables under one mutex: the active remote texts first, the
 * registered defaults second. The getters go through lookup, which hands back a copy as text, so a
 * default and a remote value pass the same conversion. parseJson and toJson touch no object state;
 * a table from parseJson takes effect when it is given to setActive, which replaces the whole
 * active table.
 */
#include "services/RemoteConfigValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

namespace zibbo {

namespace {

std::string_view trim(std::string_view text) {
  // isspace is undefined for negative values, and char may be signed, hence the cast.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void RemoteConfigValues::setDefaults(RemoteConfigDefaults defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

void RemoteConfigValues::setActive(Texts values) {
  std::lock_guard lock(mutex_);
  active_ = std::move(values);
}

RemoteConfigValues::Texts RemoteConfigValues::active() const {
  std::lock_guard lock(mutex_);
  return active_;
}

// Returns a copy because a reference into the maps could dangle once the lock is released. An
// active entry hides the default even when its text later fails to convert.
std::string RemoteConfigValues::lookup(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return toText(it->second);
  throw RemoteConfigError("no remote value and no default for this key");
}

std::int64_t RemoteConfigValues::getLong(std::string_view key) const {
  const std::string text = lookup(key);
  std::string_view digits = trim(text);
  // from_chars takes a leading minus but no plus, so "+42" is parsed as "42".
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check rejects trailing text: "12ab" parses 12 but stops at 'a'. A number past 64 bits,
  // such as 9223372036854775808, sets ec instead.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    throw RemoteConfigError("the value is not a 64-bit integer");
  return value;
}

bool RemoteConfigValues::getBool(std::string_view key) const {
  const std::string word = lower(trim(lookup(key)));
  static constexpr std::string_view yes[] = {"true", "1", "yes", "on", "t", "y"};
  static constexpr std::string_view no[] = {"false", "0", "no", "off", "f", "n", ""};
  if (std::find(std::begin(yes), std::end(yes), word) != std::end(yes)) return true;
  if (std::find(std::begin(no), std::end(no), word) != std::end(no)) return false;
  throw RemoteConfigError("the value is not a boolean");
}

std::string RemoteConfigValues::getString(std::string_view key) const { return lookup(key); }

std::string RemoteConfigValues::toText(const RemoteConfigValue& value) {
  struct Visitor {
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

std::optional<RemoteConfigValues::Texts> RemoteConfigValues::parseJson(std::string_view text, std::string& error) {
  // The last argument turns exceptions off, so bad input comes back as a discarded value.
  const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Texts values;
  for (const auto& [key, value] : root.items()) {
    // A null leaves the key out, so lookup falls through to its default.
    if (value.is_null()) continue;
    if (value.is_string())
      values[key] = value.get<std::string>();
    else if (value.is_boolean())
      values[key] = value.get<bool>() ? "true" : "false";
    else
      values[key] = value.dump();  // numbers as written; objects and arrays as JSON text
  }
  return values;
}

std::string RemoteConfigValues::toJson(const Texts& values) {
  nlohmann::json root = nlohmann::json::object();
  // Each value is written as a JSON string, so parseJson gives back the same text: "5" stays "5".
  for (const auto& [key, value] : values) root[key] = value;
  return root.dump(2);
}

}  // namespace zibbo
