/*
 * A pass lists the folder, sorts the paths and puts each file through checks of kind, size and
 * readability before the reader sees its content. What fails a check or is refused goes to
 * reject(); what passes is removed and then handed on. A file that can be neither removed nor
 * moved is remembered in stuck_, which later passes skip. Filesystem errors arrive as error codes
 * and end in the log.
 */
#include "services/InboxFolder.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/Log.h"

namespace zibbo {

namespace fs = std::filesystem;

namespace {

// An empty file only just made may still be being written.
bool justWritten(const fs::path& file) {
  std::error_code ec;
  const auto written = fs::last_write_time(file, ec);
  // A file whose time cannot be read counts as finished; one dated in the future has a negative
  // age and so counts as just written.
  return !ec && fs::file_time_type::clock::now() - written < std::chrono::seconds(2);
}

}  // namespace

InboxFolder::InboxFolder(fs::path inbox, std::string name, std::size_t maxBytes, std::string what)
    : inbox_(std::move(inbox)), name_(std::move(name)), maxBytes_(maxBytes), what_(std::move(what)) {
  std::error_code ec;
  fs::create_directories(folder(), ec);
  if (ec) log::warning(what_ + ": the inbox " + folder().string() + " cannot be made (" + ec.message() + ")");
}

std::size_t InboxFolder::takeAll(const Reader& reader) {
  std::error_code ec;
  if (!fs::is_directory(folder(), ec)) return 0;
  // The paths are collected first because the loop below removes and moves files, which must not
  // disturb a running directory iteration.
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec))
    if (!it->path().filename().string().starts_with(".")) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  std::size_t taken = 0;
  for (const fs::path& file : files) {
    if (stuck_.contains(file)) continue;
    std::error_code kind;
    if (!fs::is_regular_file(file, kind)) {
      reject(file, "it is not a file");
      continue;
    }
    const auto size = fs::file_size(file, kind);
    // Skipped without a rejection, so the next pass looks at it again.
    if (!kind && size == 0 && justWritten(file)) continue;
    // A file of exactly maxBytes_ still passes. The check comes before the read, so an oversized
    // file is never loaded into memory.
    if (kind || size > maxBytes_) {
      reject(file, kind ? "its size cannot be read" : "it is larger than " + std::to_string(maxBytes_) + " bytes");
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      reject(file, "it cannot be read");
      continue;
    }
    // Closed before the removal, since some platforms refuse to delete an open file.
    in.close();
    const std::string name = file.filename().string();
    Verdict verdict;
    try {
      verdict = reader(name, content);
    } catch (const std::exception& e) {
      // An exception from the reader becomes a refusal, so one bad file does not keep the rest
      // from being taken.
      verdict.refusal = std::string("it cannot be read: ") + e.what();
    }
    if (!verdict.refusal.empty()) {
      reject(file, verdict.refusal);
      continue;
    }
    // Removed before it is handed on: a file is taken at most once.
    std::error_code gone;
    // A false result without an error means the file had already gone; it is not taken then
    // either.
    if (!fs::remove(file, gone) || gone) {
      log::error(what_ + ": " + name + " cannot be removed (" + gone.message() + "); it is not taken");
      stuck_.insert(file);
      continue;
    }
    ++taken;
    if (verdict.taken) verdict.taken();
  }
  return taken;
}

void InboxFolder::reject(const fs::path& file, const std::string& why) {
  std::error_code ec;
  fs::create_directories(rejectedFolder(), ec);
  fs::path target = rejectedFolder() / file.filename();
  // A second "a.txt" becomes "a.txt.1" and a third "a.txt.2"; the search stops at ".999".
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n)
    target = rejectedFolder() / (file.filename().string() + "." + std::to_string(n));
  fs::rename(file, target, ec);
  if (ec) {
    // Remembered so that the next pass does not judge and log the same file again.
    stuck_.insert(file);
    log::warning(what_ + ": " + file.filename().string() + " is rejected (" + why + ") and stays, since it " +
                 "cannot be moved (" + ec.message() + ")");
    return;
  }
  log::warning(what_ + ": " + file.filename().string() + " is rejected (" + why + "); moved to " + target.string());
}

}  // namespace zibbo
