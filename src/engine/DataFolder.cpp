/*
 * Turns the names the game uses into paths inside one folder and does the file work there. setPath
 * has to succeed first: it stores the folder twice, as a plain absolute path and with its links
 * followed, and until then resolve refuses every name. Each operation sends its name through
 * resolve, or through resolveChild when it writes or deletes, and touches the disk only with the
 * path that comes back. The two roots are the shared state; a mutex guards them and callers work
 * on a copy.
 */
#include "engine/DataFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/Log.h"

namespace zibbo {

namespace fs = std::filesystem;

namespace {

bool hasParentStep(const fs::path& p) {
  return std::any_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

// Both canonical: no links, no dots, no trailing separator.
bool startsWith(const fs::path& p, const fs::path& root) {
  // Goes part by part, not by characters: "/data2" is not inside "/data", because "data2" and
  // "data" differ as parts. The root itself counts as inside.
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  (void)q;
  return r == root.end();
}

// A dangling link would be taken as a plain name by weakly_canonical, and a write would then
// follow it to wherever it points.
bool hasDanglingLink(const fs::path& full) {
  // Walks down from the root one part at a time, so a dangling link in the middle of the path is
  // found too, not only one at its end.
  fs::path cur = full.root_path();
  for (const auto& part : full.relative_path()) {
    cur /= part;
    std::error_code ec;
    const auto st = fs::symlink_status(cur, ec);
    if (ec || st.type() == fs::file_type::not_found) return false;
    // symlink_status looks at the link itself while exists follows it, so a link that is there but
    // leads to nothing gives two different answers.
    if (st.type() == fs::file_type::symlink && !fs::exists(cur, ec)) return true;
  }
  return false;
}

void refused(std::string_view name, const char* operation, const char* why) {
  log::warning(std::string("DataFolder: refused \"") + std::string(name) + "\" (" + operation + "): " + why);
}

void failed(const fs::path& path, const char* operation, const std::string& why) {
  log::warning(std::string("DataFolder: ") + operation + " failed for " + path.string() + ": " + why);
}

}  // namespace

bool DataFolder::setPath(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec).lexically_normal();
  // lexically_normal keeps a closing separator, which leaves an empty file name: "/data/" becomes
  // "/data" here. The bare root has no file name either and must stay as it is.
  if (!ec && !absolute.has_filename() && absolute != absolute.root_path()) absolute = absolute.parent_path();
  if (!ec) fs::create_directories(absolute, ec);
  // canonical works only on a path that exists, so the folder has to be made first.
  fs::path canonical = ec ? fs::path() : fs::canonical(absolute, ec);
  if (ec || path.empty()) {
    log::error("DataFolder: cannot use \"" + path.string() +
               "\" as the data folder: " + (ec ? ec.message() : std::string("empty path")));
    // A failed call also drops the folder set before, so later names are refused instead of
    // landing in the old place.
    std::lock_guard lock(mutex_);
    roots_ = {};
    return false;
  }
  // Both paths change under one lock, so no reader sees one new and one old.
  std::lock_guard lock(mutex_);
  roots_ = {std::move(absolute), std::move(canonical)};
  return true;
}

fs::path DataFolder::path() const { return roots().path; }

DataFolder::Roots DataFolder::roots() const {
  std::lock_guard lock(mutex_);
  return roots_;
}

bool DataFolder::isInside(const fs::path& path, const fs::path& root) {
  std::error_code ec;
  const fs::path r = fs::canonical(root, ec);
  if (ec) return false;
  const fs::path p = fs::weakly_canonical(path, ec);
  return !ec && startsWith(p, r);
}

bool DataFolder::contains(const fs::path& path) const {
  const Roots r = roots();
  if (r.path.empty() || !path.is_absolute() || hasParentStep(path) || hasDanglingLink(path)) return false;
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  return !ec && startsWith(p, r.canonical);
}

std::optional<fs::path> DataFolder::resolve(std::string_view name) const {
  const Roots r = roots();
  if (r.path.empty()) {
    log::error("DataFolder: used before the data folder was set");
    return std::nullopt;
  }
  // The system calls take C strings and would stop at the zero byte, so the file opened would not
  // be the one that was checked.
  if (name.find('\0') != std::string_view::npos) {
    refused(name, "resolve", "not a file name");
    return std::nullopt;
  }
  const fs::path p{std::string(name)};
  // Has to come before lexically_normal, which folds such steps away: "saves/../x" would arrive as
  // "x".
  if (hasParentStep(p)) {
    refused(name, "resolve", "\"..\" is not allowed");
    return std::nullopt;
  }
  fs::path full = (p.is_absolute() ? p : r.path / p).lexically_normal();
  if (!full.has_filename() && full != full.root_path()) full = full.parent_path();
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(full, ec);
  if (ec || hasDanglingLink(full) || !startsWith(canonical, r.canonical)) {
    refused(name, "resolve", "outside the data folder");
    return std::nullopt;
  }
  // The canonical form served only for the check; the path returned still has its links
  // unfollowed.
  return full;
}

std::optional<fs::path> DataFolder::resolveChild(std::string_view name, const char* operation) const {
  auto full = resolve(name);
  if (!full) return std::nullopt;
  std::error_code ec;
  // Compares with links followed, so ".", the folder's own absolute path and a link back to it are
  // all caught.
  if (fs::weakly_canonical(*full, ec) == roots().canonical) {
    refused(name, operation, "the data folder itself");
    return std::nullopt;
  }
  return full;
}

bool DataFolder::folderExists(std::string_view name) const {
  auto full = resolve(name);
  std::error_code ec;
  return full && fs::is_directory(*full, ec);
}

bool DataFolder::createFolder(std::string_view name) const {
  auto full = resolve(name);
  if (!full) return false;
  std::error_code ec;
  fs::create_directories(*full, ec);
  if (fs::is_directory(*full)) return true;
  failed(*full, "create folder", ec ? ec.message() : "a file has that name");
  return false;
}

std::vector<std::string> DataFolder::listFiles(std::string_view name) const {
  std::vector<std::string> names;
  auto full = resolve(name);
  std::error_code ec;
  if (!full || !fs::is_directory(*full, ec)) return names;
  for (fs::directory_iterator it(*full, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec: an entry whose type cannot be read is skipped, while an error in ec
    // would end the loop.
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  if (ec) failed(*full, "list files", ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

bool DataFolder::deleteFolder(std::string_view name) const {
  auto full = resolveChild(name, "delete folder");
  if (!full) return false;
  std::error_code ec;
  // Does not follow a link, so a link to a folder is seen as a link and refused below.
  const auto st = fs::symlink_status(*full, ec);
  if (st.type() == fs::file_type::not_found) return true;
  if (st.type() != fs::file_type::directory) {
    failed(*full, "delete folder", "not a folder");
    return false;
  }
  // remove_all does not follow links inside, so nothing outside the folder is touched.
  fs::remove_all(*full, ec);
  if (ec) failed(*full, "delete folder", ec.message());
  return !fs::exists(fs::symlink_status(*full, ec));
}

bool DataFolder::fileExists(std::string_view name) const {
  auto full = resolve(name);
  std::error_code ec;
  return full && fs::is_regular_file(*full, ec);
}

std::optional<DateTime> DataFolder::lastWriteTimeUtc(std::string_view name) const {
  auto full = resolve(name);
  if (!full) return std::nullopt;
  std::error_code ec;
  const auto written = fs::last_write_time(*full, ec);
  if (ec) {
    failed(*full, "last write time", ec.message());
    return std::nullopt;
  }
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;
  // floor rounds to the earlier tick before 1970 as well, where a plain cast would round towards
  // the epoch.
  const auto sinceEpoch = std::chrono::floor<Ticks>(std::chrono::file_clock::to_sys(written).time_since_epoch());
  return DateTime::fromTicks(DateTime::kUnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

bool DataFolder::writeFile(std::string_view name, const char* data, std::size_t size, const char* operation) const {
  auto full = resolveChild(name, operation);
  if (!full) return false;
  static std::atomic<unsigned> counter{0};
  // The new content goes to a file beside the target, such as "a.txt.part0", because a rename
  // within one folder replaces the target in one step. The counter is shared by all DataFolder
  // objects in the process and keeps two writes at once from using the same part file.
  const fs::path part = full->parent_path() / (full->filename().string() + ".part" + std::to_string(counter++));
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) {
    failed(*full, operation, "cannot create the file");
    return false;
  }
  bool good = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the expression so the file is closed even after a failed write. It also
  // flushes, so a full disk may show up only here.
  good = std::fclose(f) == 0 && good;
  std::error_code ec;
  if (good) fs::rename(part, *full, ec);
  if (!good || ec) {
    // remove overwrites ec, so the message below goes by good alone.
    fs::remove(part, ec);
    failed(*full, operation, good ? "cannot replace the file" : "write error");
    return false;
  }
  return true;
}

bool DataFolder::writeAllBytes(std::string_view name, std::span<const std::uint8_t> bytes) const {
  return writeFile(name, reinterpret_cast<const char*>(bytes.data()), bytes.size(), "write");
}

bool DataFolder::writeAllText(std::string_view name, std::string_view text) const {
  return writeFile(name, text.data(), text.size(), "write");
}

std::optional<std::vector<std::uint8_t>> DataFolder::readAllBytes(std::string_view name) const {
  auto text = readAllText(name);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> DataFolder::readAllText(std::string_view name) const {
  auto full = resolve(name);
  if (!full) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(*full, ec)) {
    failed(*full, "read", "no such file");
    return std::nullopt;
  }
  std::ifstream in(*full, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !in.is_open()) {
    failed(*full, "read", "read error");
    return std::nullopt;
  }
  // An empty file gives an empty string, which is not the same as nothing.
  return text;
}

bool DataFolder::deleteFile(std::string_view name) const {
  auto full = resolveChild(name, "delete file");
  if (!full) return false;
  std::error_code ec;
  const auto st = fs::symlink_status(*full, ec);
  if (st.type() == fs::file_type::not_found) return true;
  if (st.type() == fs::file_type::directory) {
    failed(*full, "delete file", "a folder");
    return false;
  }
  // Removes a link itself, not the file it points to.
  fs::remove(*full, ec);
  if (ec) failed(*full, "delete file", ec.message());
  return !ec;
}

}  // namespace zibbo
