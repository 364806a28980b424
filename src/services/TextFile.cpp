/*
 * Reads a small file whole under a size limit, and replaces one by way of a temporary neighbour.
 * The target keeps its old content until the final rename, so a failure before that leaves it
 * untouched. Both functions report failure through the return value and a message in error.
 */
#include "services/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zibbo {

namespace fs = std::filesystem;

std::optional<std::string> TextFile::read(const fs::path& path, std::size_t maxBytes, std::string& error) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string() + " (" + ec.message() + ")";
    return std::nullopt;
  }
  if (size > maxBytes) {
    error = path.filename().string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without the end-of-file bit, which is caught here.
  if (!in.good() && !in.eof()) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  // The file may have grown since file_size was asked, so the limit is checked on the bytes
  // actually read.
  if (text.size() > maxBytes) {
    error = path.filename().string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  return text;
}

bool TextFile::replace(const fs::path& path, const std::string& text, std::string& error) {
  fs::path temp = path;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  bool written = true;
  while (done < text.size()) {
    // write may take only part of the data: after 5 of 8 bytes the next call sends the last 3.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // content.
  written = written && ::fsync(fd) == 0;
  // close and the later calls may overwrite errno.
  const int savedErrno = errno;
  ::close(fd);
  std::error_code ec;
  if (!written) {
    error = "cannot write " + temp.string() + ": " + std::strerror(savedErrno);
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace zibbo
