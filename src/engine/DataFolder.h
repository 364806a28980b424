#pragma once
// The app's data folder and the file operations the game does in it. Every name is relative
// to the folder (an absolute path is taken only when it lies inside); anything that would
// leave it, by "..", by a link or by being elsewhere, is refused with a log line. Failures
// come back as false or nothing, never as exceptions.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

namespace zibbo {

class DataFolder {
 public:
  DataFolder() = default;
  explicit DataFolder(const std::filesystem::path& path) { setPath(path); }

  // Set by the App at start (SDL_GetPrefPath or --data-dir); the folder is made when missing.
  bool setPath(const std::filesystem::path& path);
  // Absolute and without a trailing separator; empty until set.
  std::filesystem::path path() const;
  std::string pathText() const { return path().string(); }

  // The absolute path of `name`, or nothing (logged) when it is not inside the folder.
  std::optional<std::filesystem::path> resolve(std::string_view name) const;
  // Whether an absolute path, its links followed, lies inside the folder.
  bool contains(const std::filesystem::path& path) const;
  // Whether `path` lies inside `root` (or is it), both with their links followed.
  static bool isInside(const std::filesystem::path& path, const std::filesystem::path& root);

  bool folderExists(std::string_view name) const;
  // True when the folder exists afterwards; parents are made too.
  bool createFolder(std::string_view name) const;
  // The names of the plain files directly in the folder, sorted; empty when it is missing.
  std::vector<std::string> listFiles(std::string_view name) const;
  // The folder and everything in it; true when it is gone afterwards. Never the data folder.
  bool deleteFolder(std::string_view name) const;

  bool fileExists(std::string_view name) const;
  std::optional<DateTime> lastWriteTimeUtc(std::string_view name) const;
  // Replaces the file as a whole (a reader never sees half of it); the folder must exist.
  bool writeAllBytes(std::string_view name, std::span<const std::uint8_t> bytes) const;
  bool writeAllText(std::string_view name, std::string_view text) const;
  std::optional<std::vector<std::uint8_t>> readAllBytes(std::string_view name) const;
  std::optional<std::string> readAllText(std::string_view name) const;
  // True when the file is gone afterwards.
  bool deleteFile(std::string_view name) const;

 private:
  struct Roots {
    std::filesystem::path path;
    std::filesystem::path canonical;
  };
  Roots roots() const;
  std::optional<std::filesystem::path> resolveChild(std::string_view name, const char* operation) const;
  bool writeFile(std::string_view name, const char* data, std::size_t size, const char* operation) const;

  mutable std::mutex mutex_;
  Roots roots_;
};

}  // namespace zibbo
