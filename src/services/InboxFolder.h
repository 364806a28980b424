#pragma once
// One folder of the data folder's inbox into which other programs drop files for the game
// (links, push messages). Each file is read, judged by its reader, removed and then handed
// on, so it is taken at most once; a file the reader refuses moves to the inbox's "rejected"
// folder. Files whose name starts with '.', and empty files made in the last two seconds, are
// still being written and wait. Not thread-safe: one thread takes the files.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace zibbo {

class InboxFolder {
 public:
  // What a reader makes of one file: a reason to refuse it, or what to do once it is gone.
  struct Verdict {
    std::string refusal;          // empty: taken
    std::function<void()> taken;  // runs after the file is removed; may be empty
  };
  using Reader = std::function<Verdict(const std::string& fileName, const std::string& content)>;

  // `inbox` holds the folder `name` and "rejected"; the folder is made when missing. `what`
  // names the files in log lines ("dynamic links", "push").
  InboxFolder(std::filesystem::path inbox, std::string name, std::size_t maxBytes, std::string what);

  // Every waiting file in name order; returns how many were taken.
  std::size_t takeAll(const Reader& reader);

  std::filesystem::path folder() const { return inbox_ / name_; }
  std::filesystem::path rejectedFolder() const { return inbox_ / "rejected"; }

 private:
  void reject(const std::filesystem::path& file, const std::string& why);

  const std::filesystem::path inbox_;
  const std::string name_;
  const std::size_t maxBytes_;
  const std::string what_;
  // Files that could not be removed or moved: taking them again would repeat them.
  std::set<std::filesystem::path> stuck_;
};

}  // namespace zibbo
