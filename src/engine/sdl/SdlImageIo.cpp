/*
 * Reads a whole file into memory and hands it to the SDL decoder, or builds a PNG in memory and
 * puts it on disk. Saving runs in stages: the pixels are packed with zlib, wrapped in checksummed
 * chunks, written to a side file and renamed into place. Both directions log the path when they
 * fail, and loading leaves the caller's image untouched then.
 */
#include "engine/sdl/SdlImageIo.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/Log.h"
#include "engine/sdl/SdlImageDecoder.h"

namespace zibbo {

bool SdlImageIo::loadPng(const std::string& path, Image& out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the buffer directly and leave the stream's state alone, so this catches a
  // file that did not open. An empty one passes here and is turned down by the decoder.
  if (!in.good() && !in.eof()) {
    log::error("cannot read picture " + path);
    return false;
  }
  std::optional<Image> image = SdlImageDecoder().decode(bytes);
  if (!image) {
    log::error("not a picture: " + path);
    return false;
  }
  out = std::move(*image);
  return true;
}

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Highest byte first, as PNG wants its numbers: 258 goes out as 0, 0, 1, 2.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so its start is noted after the
  // length is written.
  const std::size_t from = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + from, static_cast<uInt>(out.size() - from))));
}

// 8-bit RGBA, every row unfiltered, deflated whole; empty when zlib fails.
std::vector<std::uint8_t> encodePng(const Image& image) {
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Each row is led by its filter type, 0 for none: a picture of 2 by 2 makes 2 * (8 + 1) = 18
    // bytes.
    raw.push_back(0);
    raw.insert(raw.end(), image.pixel(0, y), image.pixel(0, y) + rowBytes);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  // compress2 has replaced the upper bound with the size really used.
  packed.resize(packedSize);
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(image.width));
  putBigEndian(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, no filter choice, not interlaced
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace

bool SdlImageIo::savePng(const std::string& path, const Image& image) {
  if (!image.hasPixels()) {
    log::error("no picture to write to " + path);
    return false;
  }
  const std::vector<std::uint8_t> bytes = encodePng(image);
  if (bytes.empty()) {
    log::error("cannot write picture " + path + ": it could not be compressed");
    return false;
  }
  // Written beside it first: a failed write never leaves half a picture under its name.
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk shows in the check below and the file
    // is complete before the rename.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      log::error("cannot write picture " + path);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    log::error("cannot write picture " + path + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace zibbo
