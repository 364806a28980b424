/*
 * Measures text and hands out opened fonts for two weights, keeping a few sizes of each open.
 * width(), ascent() and lineHeight() round the size to whole pixels and ask font() for a face,
 * which reuses an open one, resizes the least recently used or opens another from the mapped file.
 * If no face can be had they fall back to estimates in proportion to the size, so layout goes on
 * without fonts. The const methods change the cache, so calls from several threads would need a
 * lock around them.
 */
#include "engine/sdl/SdlFontCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"

namespace zibbo {

namespace {
constexpr int kMaxPixelSize = 512;

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). "né" is 3 bytes
// but 2 characters, so at size 20 it is taken as 22 wide.
float estimateWidth(std::string_view utf8, float size) {
  int characters = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return static_cast<float>(characters) * size * 0.55f;
}
}  // namespace

SdlFontCache::SdlFontCache(std::string regularPath, std::string boldPath)
    : paths_{std::move(regularPath), std::move(boldPath)} {
  started_ = TTF_Init() == 0;
  if (!started_) log::error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
}

SdlFontCache::~SdlFontCache() {
  // Open faces read from the mapped files, so they are closed before the unmapping, and SDL_ttf
  // stops last.
  for (auto& weight : faces_) {
    for (Open& open : weight) TTF_CloseFont(open.font);
    weight.clear();
  }
  for (const Mapped& file : files_)
    if (file.data) munmap(file.data, file.size);
  if (started_) TTF_Quit();
}

const SdlFontCache::Mapped& SdlFontCache::mapped(int which) const {
  Mapped& file = files_[which];
  // Tried once for each weight: after a failure the entry stays empty and font() opens by path
  // instead.
  if (mapTried_[which]) return file;
  mapTried_[which] = true;
  const int fd = ::open(paths_[which].c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat st {};
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    void* data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) file = {data, static_cast<std::size_t>(st.st_size)};
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  return file;
}

int SdlFontCache::pixelSizeFor(float size) {
  // Written this way round so that NaN also gives 1. Otherwise 24.6 becomes 25 and 0.3 is raised
  // to 1.
  if (!(size > 0.0f)) return 1;
  return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
}

// The font stays the cache's own: callers must not close it, and a later call may resize or close
// it, so it should be used at once and not kept.
TTF_Font* SdlFontCache::font(int pixelSize, bool bold) const {
  const int which = bold ? 1 : 0;
  if (!started_ || failed_[which]) return nullptr;
  std::vector<Open>& faces = faces_[which];
  for (Open& open : faces)
    if (open.pixelSize == pixelSize) {
      open.lastUse = ++uses_;
      return open.font;
    }
  if (faces.size() >= kFacesPerWeight) {
    // The face used longest ago takes the new size (its glyph cache starts over).
    Open& oldest = *std::min_element(faces.begin(), faces.end(),
                                     [](const Open& a, const Open& b) { return a.lastUse < b.lastUse; });
    if (TTF_SetFontSize(oldest.font, pixelSize) == 0) {
      oldest.pixelSize = pixelSize;
      oldest.lastUse = ++uses_;
      return oldest.font;
    }
    log::warning("cannot set font " + paths_[which] + " to " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    TTF_CloseFont(oldest.font);
    // The face that could not be resized is dropped, which makes room for opening a new one below.
    faces.erase(faces.begin() + (&oldest - faces.data()));
  }
  const Mapped& file = mapped(which);
  // The memory stream does not copy the file, so faces of one weight share the mapping. The 1 lets
  // SDL_ttf close the stream with the font, not the mapping.
  TTF_Font* f = file.data ? TTF_OpenFontRW(SDL_RWFromConstMem(file.data, static_cast<int>(file.size)), 1, pixelSize)
                          : TTF_OpenFont(paths_[which].c_str(), pixelSize);
  if (!f) {
    // Final for this weight: later calls return null at once, for sizes already open too, and the
    // error is logged only once.
    failed_[which] = true;
    log::error("cannot open font " + paths_[which] + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  faces.push_back({f, pixelSize, ++uses_});
  return f;
}

float SdlFontCache::width(std::string_view utf8, float size, bool bold) const {
  if (utf8.empty()) return 0;
  TTF_Font* f = font(pixelSizeFor(size), bold);
  if (!f) return estimateWidth(utf8, size);
  // A string_view need not end in a zero byte, which SDL_ttf requires. The member keeps its
  // capacity from call to call.
  scratch_.assign(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) != 0) return estimateWidth(utf8, size);
  return static_cast<float>(w);
}

float SdlFontCache::ascent(float size, bool bold) const {
  TTF_Font* f = font(pixelSizeFor(size), bold);
  return f ? static_cast<float>(TTF_FontAscent(f)) : size * 0.93f;
}

float SdlFontCache::lineHeight(float size, bool bold) const {
  TTF_Font* f = font(pixelSizeFor(size), bold);
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : size * 1.17f;
}

}  // namespace zibbo
