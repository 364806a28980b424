#pragma once
// Small text files of the data folder, read whole and replaced whole: a reader never sees
// half a file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zibbo {

class TextFile {
 public:
  // The file's bytes; none when it cannot be read or is larger than `maxBytes`, with `error`
  // saying why.
  static std::optional<std::string> read(const std::filesystem::path& path, std::size_t maxBytes, std::string& error);
  // Written beside the file, synced, then renamed over it. False with `error` set.
  static bool replace(const std::filesystem::path& path, const std::string& text, std::string& error);
};

}  // namespace zibbo
