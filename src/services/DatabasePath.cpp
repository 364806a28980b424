/*
 * Turns slash-separated text into a list of checked keys and compares locations step by step. Only
 * parse runs the key check; the constructor and child take keys as given, so text from outside
 * goes through parse or isValidKey first. Refusals are returned with a reason, not thrown.
 */
#include "services/DatabasePath.h"

#include <nlohmann/json.hpp>

namespace zibbo {

namespace {

// Serializing a string makes the JSON library check its encoding; by default dump throws on bytes
// that are not UTF-8.
bool isUtf8(std::string_view text) {
  try {
    (void)nlohmann::json(std::string(text)).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

std::optional<DatabasePath> DatabasePath::parse(std::string_view text, std::string* error) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  // For "a//b" the steps are "a", "" and "b", and the empty one is dropped. Moving start to end +
  // 1 takes it past the size after the last step, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view step = text.substr(start, end - start);
    if (!step.empty()) {
      if (!isValidKey(step, error)) return std::nullopt;
      segments.emplace_back(step);
    }
    start = end + 1;
  }
  if (segments.size() > kMaxDepth) {
    if (error) *error = "path deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  return DatabasePath(std::move(segments));
}

bool DatabasePath::isValidKey(std::string_view key, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (key.empty()) return refuse("empty key");
  if (key.size() > kMaxKeyBytes) return refuse("key longer than " + std::to_string(kMaxKeyBytes) + " bytes");
  // The bytes are read as unsigned: as negative values, the bytes of a non-ASCII character would
  // fall below 0x20 and be refused.
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) return refuse("key with a control character");
    switch (c) {
      case '/':
      case '.':
      case '#':
      case '$':
      case '[':
      case ']':
        return refuse("key \"" + std::string(key) + "\" holds one of \"/ . # $ [ ]\"");
      default:
        break;
    }
  }
  if (!isUtf8(key)) return refuse("key that is not UTF-8");
  return true;
}

std::string DatabasePath::text() const {
  std::string out;
  for (const auto& s : segments_) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

DatabasePath DatabasePath::child(std::string key) const {
  DatabasePath next = *this;
  next.segments_.push_back(std::move(key));
  return next;
}

DatabasePath DatabasePath::prefix(std::size_t n) const {
  if (n >= segments_.size()) return *this;
  return DatabasePath(std::vector<std::string>(segments_.begin(), segments_.begin() + static_cast<std::ptrdiff_t>(n)));
}

// Whole steps are compared, so "a" contains "a/b" but not "ab"; the root contains every path.
bool DatabasePath::contains(const DatabasePath& other) const {
  if (other.segments_.size() < segments_.size()) return false;
  for (std::size_t i = 0; i < segments_.size(); ++i)
    if (segments_[i] != other.segments_[i]) return false;
  return true;
}

}  // namespace zibbo
