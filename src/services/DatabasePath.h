#pragma once
// A location in the realtime database: the keys from the root down. "" and "/" are the root,
// and empty steps ("a//b", a leading or trailing "/") are skipped. A key is refused when it is
// empty, longer than 768 bytes, not UTF-8, or holds a control character or one of "/ . # $ [ ]".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo {

class DatabasePath {
 public:
  static constexpr std::size_t kMaxKeyBytes = 768;
  static constexpr std::size_t kMaxDepth = 32;

  // The root.
  DatabasePath() = default;
  explicit DatabasePath(std::vector<std::string> segments) : segments_(std::move(segments)) {}

  // Nothing when a step is not a valid key or the path is deeper than kMaxDepth; `error` says why.
  static std::optional<DatabasePath> parse(std::string_view text, std::string* error = nullptr);
  static bool isValidKey(std::string_view key, std::string* error = nullptr);

  const std::vector<std::string>& segments() const { return segments_; }
  std::size_t depth() const { return segments_.size(); }
  bool isRoot() const { return segments_.empty(); }
  // "a/b/c"; empty at the root.
  std::string text() const;
  // The last step; empty at the root.
  std::string key() const { return segments_.empty() ? std::string() : segments_.back(); }
  DatabasePath child(std::string key) const;
  // The first `n` steps.
  DatabasePath prefix(std::size_t n) const;

  // Whether `other` is this location or lies below it.
  bool contains(const DatabasePath& other) const;
  // Whether a change at one of the two can change the value at the other.
  bool overlaps(const DatabasePath& other) const { return contains(other) || other.contains(*this); }

  friend bool operator==(const DatabasePath&, const DatabasePath&) = default;

 private:
  std::vector<std::string> segments_;
};

}  // namespace zibbo
