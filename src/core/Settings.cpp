/*
 * Turns a JSON file or text into a map of typed values that the getters read under one mutex. Both
 * loaders end in load(), which empties the old state, parses, sorts each member into bool,
 * integer, text or Other, and then puts the new map in place. The getters share one lookup that
 * tells a missing key, which is silent, from one of another kind, which is logged once until the
 * next clear or load.
 */
#include "core/Settings.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "core/Log.h"

namespace zibbo {

namespace {
// Gives only a position or the library's numeric id, never what(), so that no file content reaches
// the log.
std::string errorPlace(const nlohmann::json::exception& e) {
  if (const auto* p = dynamic_cast<const nlohmann::json::parse_error*>(&e)) return "at byte " + std::to_string(p->byte);
  return "error " + std::to_string(e.id);
}
}  // namespace

bool Settings::loadFromFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload reports failure through the status instead of throwing.
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    clear();
    log::info("Settings: no " + path.string() + ", using defaults");
    return true;
  }
  std::string text;
  bool readable = std::filesystem::is_regular_file(status);
  if (readable) {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    readable = in.is_open() && !in.bad();
  }
  if (!readable) {
    clear();
    log::warning("Settings: cannot read " + path.string() + ", using defaults");
    return false;
  }
  return load(text, path.string());
}

bool Settings::loadFromText(std::string_view text) { return load(text, "settings text"); }

void Settings::clear() {
  std::lock_guard lock(mutex_);
  values_.clear();
  warned_.clear();
}

bool Settings::load(std::string_view text, const std::string& source) {
  // Clearing first means a failed load leaves no values of the previous one, and wrong kinds are
  // reported afresh.
  clear();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // The parser's own message quotes the text it choked on, which may be a secret.
    log::warning("Settings: " + source + " is not valid JSON (" + errorPlace(e) + "), using defaults");
    return false;
  }
  if (!root.is_object()) {
    log::warning("Settings: " + source + " is not a JSON object, using defaults");
    return false;
  }
  std::map<std::string, Value, std::less<>> values;
  for (const auto& item : root.items()) {
    const auto& v = item.value();
    Value value = Other{};
    if (v.is_boolean()) {
      value = v.get<bool>();
    } else if (v.is_number_integer()) {
      // An unsigned number above 9223372036854775807 would turn negative in the cast, so it is
      // kept as Other and getInt() gives its default.
      if (v.is_number_unsigned() &&
          v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        value = Other{};
      else
        value = v.get<std::int64_t>();
    } else if (v.is_string()) {
      value = v.get<std::string>();
    }
    values[item.key()] = std::move(value);
  }
  // The map was filled without the lock, which is held only for the move, so no reader meets a
  // half-filled map.
  std::lock_guard lock(mutex_);
  values_ = std::move(values);
  return true;
}

// The caller must hold mutex_ and keep it while using the result, which points into values_.
template <typename T>
const T* Settings::get(std::string_view key, std::string_view kindName) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (const T* v = std::get_if<T>(&it->second)) return v;
  if (warned_.insert(std::string(key)).second)
    log::warning("Settings: \"" + std::string(key) + "\" is not " + std::string(kindName) + ", using the default");
  return nullptr;
}

bool Settings::contains(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
  std::lock_guard lock(mutex_);
  // The text is copied while the lock is still held.
  const std::string* v = get<std::string>(key, "a text");
  return v ? *v : std::string(def);
}

std::int64_t Settings::getInt(std::string_view key, std::int64_t def) const {
  std::lock_guard lock(mutex_);
  const std::int64_t* v = get<std::int64_t>(key, "an integer");
  return v ? *v : def;
}

bool Settings::getBool(std::string_view key, bool def) const {
  std::lock_guard lock(mutex_);
  const bool* v = get<bool>(key, "true or false");
  return v ? *v : def;
}

}  // namespace zibbo
