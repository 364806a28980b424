#pragma once
// What a player or a deployment may set in the optional settings.json of the data folder: one
// JSON object of named values. Anything missing, unreadable or of the wrong type falls back to
// the caller's default with a log line that names the key, never its value (the file may hold
// a passphrase).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace zibbo {

class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";
  // Keys the game reads.
  static constexpr std::string_view kRemoteConfigSource = "remoteConfigSource";  // a path or an http(s) URL
  static constexpr std::string_view kCloudDatabasePath = "cloudDatabasePath";
  static constexpr std::string_view kLinkPassphrase = "linkPassphrase";
  static constexpr std::string_view kFollowPage = "followPage";  // a silent push message's default page
  static constexpr std::string_view kRenderer = "renderer";      // auto, software or accelerated

  // Each replaces whatever was loaded before. False when the values fell back to defaults for
  // a reason worth a warning; a missing file is normal and gives true.
  bool loadFromFile(const std::filesystem::path& path);
  bool loadFromText(std::string_view text);
  void clear();

  bool contains(std::string_view key) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  std::int64_t getInt(std::string_view key, std::int64_t def = 0) const;
  bool getBool(std::string_view key, bool def = false) const;

 private:
  // A value of a kind no getter reads (null, fraction, array, object).
  struct Other {};
  using Value = std::variant<Other, bool, std::int64_t, std::string>;

  bool load(std::string_view text, const std::string& source);
  template <typename T>
  const T* get(std::string_view key, std::string_view kindName) const;

  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  // Keys already reported as of the wrong kind, so a value read every frame warns once.
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace zibbo
