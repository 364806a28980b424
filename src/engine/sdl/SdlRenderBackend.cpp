#include "engine/sdl/SdlRenderBackend.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <thread>

#include "core/Log.h"
#include "engine/DrawList.h"
#include "engine/Sprite.h"

namespace zibbo {

namespace {

// Text not drawn for this many frames is dropped; the sweep runs this often.
constexpr std::uint64_t kTextKeepFrames = 120;
constexpr std::uint64_t kSweepEvery = 60;
constexpr std::size_t kMaxTextTextures = 1024;
// Stretched copies of pictures drawn smaller than this (in pixels on the screen), dropped like
// text when not drawn. A larger one is stretched where it is drawn, each time: only inside the
// areas a partial frame repaints, exactly as the whole would be, so no copy of it is kept.
constexpr int kMaxStretchedArea = 128 * 128;
// Such a stretch goes through a scratch picture of about this many pixels, a band at a time.
constexpr int kStretchBandPixels = 64 * 1024;
// A part of one that fits a band is kept for the next frame, which mostly repaints the same
// areas (a blinking face, the aim's dots), up to this many pixels in all.
constexpr int kMaxKeptPartPixels = 128 * 1024;
constexpr std::uint64_t kStretchedKeepFrames = 120;
// A scratch picture larger than this goes at the end of a frame that did not use it: a large
// one is mostly the first frame's (before a size has its kept copy), and would otherwise stay
// for good; one that every frame uses (a turning fog's) stays while it does.
constexpr int kMaxKeptScratchArea = 256 * 256;
// Pictures upload through a buffer of about this many bytes; into the software renderer's
// textures, a large one on up to this many threads, each for at least this many pixels.
constexpr int kUploadBandBytes = 256 * 1024;
constexpr int kUploadThreads = 4;
constexpr int kPixelsPerUploadThread = 256 * 1024;
// Pictures from this size shed their rows while they upload, every this many rows.
constexpr std::size_t kShedRowsBytes = 1024 * 1024;
constexpr int kShedRows = 16;

std::uint8_t byte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

constexpr SDL_Color kWhite{255, 255, 255, 255};

// How a texture is copied: blended or straight, under a tint.
void copyMode(SDL_Texture* texture, bool blend, SDL_Color tint = kWhite) {
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
}

// The sprite's rectangle of its picture laid on a quad (top-left, top-right, bottom-right,
// bottom-left), drawn as the two triangles of `kQuad`.
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
std::array<SDL_Vertex, 4> quadOf(const Sprite& s, const std::array<SDL_FPoint, 4>& at, SDL_Color colour) {
  const Image& image = *s.image();
  const float u0 = static_cast<float>(s.x()) / static_cast<float>(image.width);
  const float v0 = static_cast<float>(s.y()) / static_cast<float>(image.height);
  const float u1 = static_cast<float>(s.x() + s.width()) / static_cast<float>(image.width);
  const float v1 = static_cast<float>(s.y() + s.height()) / static_cast<float>(image.height);
  return {{{at[0], colour, {u0, v0}}, {at[1], colour, {u1, v0}}, {at[2], colour, {u1, v1}}, {at[3], colour, {u0, v1}}}};
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::size_t SdlRenderBackend::StretchHash::operator()(const StretchKey& k) const {
  std::size_t h = std::hash<const void*>()(k.image);
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ static_cast<std::size_t>(v);
  return h;
}

std::size_t SdlRenderBackend::PartHash::operator()(const PartKey& k) const {
  std::size_t h = StretchHash()(k.picture);
  for (int v : {k.x, k.y, k.width, k.height}) h = h * 1000003u ^ static_cast<std::size_t>(v);
  return h;
}

std::size_t SdlRenderBackend::stretchedCount() const {
  std::size_t n = 0;
  for (const auto& [key, s] : stretched_)
    if (s.texture) ++n;
  return n;
}

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [key, t] : images_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : stretched_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (Scratch* kept : {&scratch_, &turnScratch_, &partScratch_})
    if (kept->texture) SDL_DestroyTexture(kept->texture);
  dropParts(true);
}

void SdlRenderBackend::clipTo(const PixelRect& r) {
  const SDL_Rect c{r.x, r.y, r.width, r.height};
  if (sdlClipped_ && c.x == sdlClip_.x && c.y == sdlClip_.y && c.w == sdlClip_.w && c.h == sdlClip_.h) return;
  SDL_RenderSetClipRect(renderer_, &c);
  sdlClip_ = c;
  sdlClipped_ = true;
}

bool SdlRenderBackend::reaches(const PixelRect& bounds) const {
  if (clip_.empty()) return false;
  if (!partial_) return true;
  const PixelRect b = bounds.intersect(clip_);
  return std::any_of(areas_.begin(), areas_.end(), [&](const PixelRect& a) { return a.overlaps(b); });
}

template <typename Draw>
void SdlRenderBackend::inAreaRects(const PixelRect& bounds, Draw&& draw) {
  // An empty clip would switch clipping off in SDL: a call clipped to nothing is not made.
  if (clip_.empty()) return;
  if (!partial_) {
    clipTo(clip_);
    draw(clip_);
    return;
  }
  for (const PixelRect& a : areas_) {
    const PixelRect c = clip_.intersect(a);
    if (c.empty() || !c.overlaps(bounds)) continue;
    clipTo(c);
    draw(c);
  }
}

template <typename Draw>
void SdlRenderBackend::inAreas(const PixelRect& bounds, Draw&& draw) {
  inAreaRects(bounds, [&](const PixelRect&) { draw(); });
}

void SdlRenderBackend::beginFrame(int width, int height) {
  ++frame_;
  stillFrames_ = 0;
  partial_ = false;
  blackPending_ = clearPending_ = false;
  areas_.clear();
  viewport_ = clip_ = {0, 0, width, height};
  SDL_RenderSetClipRect(renderer_, nullptr);
  sdlClipped_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::beginPartialFrame(int width, int height, std::span<const PixelRect> areas) {
  ++frame_;
  stillFrames_ = 0;
  partial_ = true;
  const PixelRect target{0, 0, width, height};
  areas_.clear();
  for (const PixelRect& a : areas)
    if (!a.intersect(target).empty()) areas_.push_back(a.intersect(target));
  viewport_ = clip_ = target;
  // The black the frame starts from, unless a camera clears over all of it first.
  blackPending_ = true;
  clearPending_ = false;
}

void SdlRenderBackend::fillPending() {
  fillBlack();
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, 255);
  // Only what the clip lets through: the software renderer fills what it is given.
  inAreas(viewport_, [&] {
    const PixelRect part = viewport_.intersect({sdlClip_.x, sdlClip_.y, sdlClip_.w, sdlClip_.h});
    const SDL_Rect fill{part.x, part.y, part.width, part.height};
    SDL_RenderFillRect(renderer_, &fill);
  });
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::beforeDrawing(const SDL_Rect* opaqueOver) {
  if (!blackPending_ && !clearPending_) return;
  if (opaqueOver && partial_) {
    const PixelRect covered = clip_.intersect({opaqueOver->x, opaqueOver->y, opaqueOver->w, opaqueOver->h});
    if (!covered.empty() &&
        std::all_of(areas_.begin(), areas_.end(), [&](const PixelRect& a) { return covered.intersect(a) == a; })) {
      blackPending_ = clearPending_ = false;
      return;
    }
  }
  fillPending();
}

void SdlRenderBackend::fillBlack() {
  if (!blackPending_) return;
  blackPending_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (const PixelRect& a : areas_) {
    clipTo(a);
    const SDL_Rect r{a.x, a.y, a.width, a.height};
    SDL_RenderFillRect(renderer_, &r);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::beginCamera(const CameraPass& pass) {
  const PixelRect viewport{pass.x, pass.y, pass.width, pass.height};
  if (blackPending_ && pass.clear &&
      std::all_of(areas_.begin(), areas_.end(), [&](const PixelRect& a) { return viewport.intersect(a) == a; }))
    blackPending_ = false;
  fillPending();
  viewport_ = clip_ = viewport;
  if (pass.clear) {
    clearPending_ = true;
    clearColor_ = sdlColor(pass.background);
    // A whole frame clears at once; a partial one when the pass first draws.
    if (!partial_) fillPending();
  }
}

void SdlRenderBackend::setClip(const Rect* targetRect) { clip_ = DrawList::clipFor(viewport_, targetRect); }

const SdlRenderBackend::ImageTexture* SdlRenderBackend::imageTexture(const std::shared_ptr<const Image>& image) {
  auto it = images_.find(image.get());
  // A live weak reference means the same image; an expired one, a new image at an old address.
  if (it != images_.end() && !it->second.image.expired()) return &it->second;
  if (it != images_.end()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    images_.erase(it);
    forgetImage(image.get());
  }
  ImageTexture entry;
  entry.image = image;
  if (!image->ensurePixels()) {
    log::error("a picture of " + std::to_string(image->width) + "x" + std::to_string(image->height) +
               " has no pixels left to upload");
    return &images_.emplace(image.get(), std::move(entry)).first->second;
  }
  // The software renderer's textures are plain memory: the pixels are converted straight into them.
  entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, image->width,
                                    image->height);
  if (entry.texture) {
    const int w = image->width, h = image->height;
    if (releasePixels_) {
      // What is left to know of the pixels: which blocks of them let nothing through.
      entry.blocksWide = (w + kBlock - 1) / kBlock;
      entry.opaqueBlocks.assign(static_cast<std::size_t>(entry.blocksWide) * ((h + kBlock - 1) / kBlock), 1);
    }
    // Converts rows [y0, y0 + rows) to `to`; gives every alpha of them and-ed.
    // A large picture's rows go back to the system as they are converted, when it is let go
    // after: the picture and its texture are never both held whole, even for a moment.
    const bool shedRows = releasePixels_ && image->rgba.size() >= kShedRowsBytes;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto convert = [&](int y0, int rows, std::uint8_t* to, int pitch) {
      std::uint8_t alphas = 255;
      std::uintptr_t shed = (reinterpret_cast<std::uintptr_t>(image->pixel(0, y0)) + page - 1) / page * page;
      const auto shedUpTo = [&](int y) {
        const std::uintptr_t end =
            reinterpret_cast<std::uintptr_t>(image->rgba.data() +
                                             static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4) /
            page * page;
        if (end <= shed) return;
        madvise(reinterpret_cast<void*>(shed), end - shed, MADV_DONTNEED);
        shed = end;
      };
      for (int y = y0; y < y0 + rows; ++y) {
        if (shedRows && (y - y0) % kShedRows == 0) shedUpTo(y);
        const std::uint8_t* from = image->pixel(0, y);
        auto* out = reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y - y0) * pitch);
        std::uint8_t row = 255;
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* p = from + x * 4;
          out[x] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                   static_cast<std::uint32_t>(p[1]) << 8 | p[2];
          row &= p[3];
        }
        alphas &= row;
        if (row == 255 || entry.opaqueBlocks.empty()) continue;
        std::uint8_t* blocks = entry.opaqueBlocks.data() + static_cast<std::size_t>((y / kBlock) * entry.blocksWide);
        for (int bx = 0, x = 0; bx < entry.blocksWide; ++bx) {
          std::uint8_t block = 255;
          for (const int end = std::min(w, x + kBlock); x < end; ++x) block &= from[x * 4 + 3];
          if (block != 255) blocks[bx] = 0;
        }
      }
      if (shedRows) shedUpTo(y0 + rows);
      return alphas;
    };
    std::uint8_t alphas = 255;
    void* pixels = nullptr;
    int pitch = 0;
    if (software_ && SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) == 0) {
      // A large picture converts on a few threads at once, in bands of whole opacity blocks.
      auto* to = static_cast<std::uint8_t*>(pixels);
      if (shedRows) {
        // SDL cleared the new texture, which made all of it resident at once: its pages go back
        // (they read as zeros still) and come again only as the rows shed above fill them.
        const auto first = (reinterpret_cast<std::uintptr_t>(to) + page - 1) / page * page;
        const auto last = (reinterpret_cast<std::uintptr_t>(to) + static_cast<std::uintptr_t>(pitch) * h) / page * page;
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
      }
      const int bands = std::clamp(w * h / kPixelsPerUploadThread, 1, kUploadThreads);
      const int rowsPerBand = std::max(kBlock, (h / bands + kBlock - 1) / kBlock * kBlock);
      std::vector<std::uint8_t> bandAlphas(static_cast<std::size_t>(bands), 255);
      std::vector<std::thread> helpers;
      for (int b = 1; b < bands; ++b)
        if (const int y0 = b * rowsPerBand; y0 < h)
          helpers.emplace_back([&, b, y0] {
            bandAlphas[static_cast<std::size_t>(b)] =
                convert(y0, std::min(rowsPerBand, h - y0), to + static_cast<std::ptrdiff_t>(y0) * pitch, pitch);
          });
      bandAlphas[0] = convert(0, std::min(rowsPerBand, h), to, pitch);
      for (std::thread& t : helpers) t.join();
      for (std::uint8_t a : bandAlphas) alphas &= a;
      SDL_UnlockTexture(entry.texture);
    } else {
      // A band of rows at a time: no second copy of a large picture, even for a moment.
      pitch = w * 4;
      const int band = std::max(1, kUploadBandBytes / pitch);
      convert_.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(std::min(band, h)));
      for (int y = 0; y < h; y += band) {
        const int rows = std::min(band, h - y);
        alphas &= convert(y, rows, convert_.data(), pitch);
        const SDL_Rect r{0, y, w, rows};
        SDL_UpdateTexture(entry.texture, &r, convert_.data(), pitch);
      }
    }
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.opaque = alphas == 255;
    if (w == 1 && h == 1) {
      const std::uint8_t* p = image->pixel(0, 0);
      entry.solid = SDL_Color{p[0], p[1], p[2], p[3]};
    }
    if (releasePixels_) image->releasePixels();
  } else {
    log::error(std::string("cannot upload a picture of ") + std::to_string(image->width) + "x" +
               std::to_string(image->height) + ": " + SDL_GetError());
  }
  return &images_.emplace(image.get(), std::move(entry)).first->second;
}

bool SdlRenderBackend::opaqueRect(const Sprite& sprite, const ImageTexture& texture) {
  if (sprite.opaque()) return true;
  const StretchKey key{sprite.image().get(), sprite.x(), sprite.y(), sprite.width(), sprite.height(), 0, 0};
  auto [it, fresh] = opaqueRects_.try_emplace(key, false);
  if (fresh) {
    const Image& image = *sprite.image();
    bool opaque = sprite.width() > 0 && sprite.height() > 0;
    if (image.hasPixels()) {
      for (int y = sprite.y(); y < sprite.y() + sprite.height() && opaque; ++y)
        for (int x = sprite.x(); x < sprite.x() + sprite.width() && opaque; ++x) opaque = image.pixel(x, y)[3] == 255;
    } else if (!texture.opaqueBlocks.empty()) {
      // Every block it reaches must be opaque; one reaching past its edge may say no when it is.
      for (int by = sprite.y() / kBlock; by <= (sprite.y() + sprite.height() - 1) / kBlock && opaque; ++by)
        for (int bx = sprite.x() / kBlock; bx <= (sprite.x() + sprite.width() - 1) / kBlock && opaque; ++bx)
          opaque = texture.opaqueBlocks[static_cast<std::size_t>(by * texture.blocksWide + bx)];
    } else {
      opaque = false;
    }
    it->second = opaque;
  }
  return it->second;
}

bool SdlRenderBackend::stretchInto(SDL_Texture* target, const Sprite& sprite, SDL_Texture* texture, int width,
                                   int height) {
  // Straight through, no blending: the picture's own pixels, filtered to the new size.
  const SDL_Rect from{sprite.x(), sprite.y(), sprite.width(), sprite.height()};
  const SDL_Rect to{0, 0, width, height};
  if (SDL_SetRenderTarget(renderer_, target) != 0) return false;
  copyMode(texture, false);
  const bool copied = SDL_RenderCopy(renderer_, texture, &from, &to) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  return copied;
}

SDL_Point SdlRenderBackend::drawnSize(const SpriteDraw& d) {
  const auto& [tl, tr, br, bl] = d.corners;
  return {static_cast<int>(std::lround(std::fabs(tr.x - tl.x))), static_cast<int>(std::lround(std::fabs(bl.y - tl.y)))};
}

void SdlRenderBackend::markUsed(Stretched& entry, bool fresh) {
  if (entry.lastUsed == frame_) return;
  entry.usedBefore = fresh ? 0 : entry.lastUsed;
  entry.lastUsed = frame_;
}

SDL_Texture* SdlRenderBackend::stretched(const Sprite& sprite, SDL_Texture* texture, int width, int height) {
  const StretchKey key{sprite.image().get(), sprite.x(), sprite.y(), sprite.width(), sprite.height(), width, height};
  auto [it, fresh] = stretched_.try_emplace(key);
  Stretched& entry = it->second;
  markUsed(entry, fresh);
  // A size not drawn in the frame before may be a scale animation passing through.
  if (entry.texture || entry.usedBefore == 0 || entry.usedBefore + 1 < frame_ || width * height > kMaxStretchedArea)
    return entry.texture;
  // One kept size of a picture at a time, besides those drawn in this frame too: a picture
  // scaling through sizes (a panel coming in) never leaves a trail of copies behind it.
  for (auto other = stretched_.begin(); other != stretched_.end();) {
    const StretchKey& k = other->first;
    if (other->second.texture && other->second.lastUsed != frame_ && k.image == key.image && k.x == key.x &&
        k.y == key.y && k.w == key.w && k.h == key.h) {
      SDL_DestroyTexture(other->second.texture);
      other = stretched_.erase(other);
    } else {
      ++other;
    }
  }
  // The frame before drew this size through a scratch picture, which now gives way to the copy
  // (unless this frame has used it already): a large one and its copy are never both held.
  dropLargeScratches(false);
  entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (entry.texture && !stretchInto(entry.texture, sprite, texture, width, height)) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  return entry.texture;
}

SDL_Texture* SdlRenderBackend::scratch(Scratch& kept, int width, int height, int access) {
  kept.lastUsed = frame_;
  if (!kept.texture || kept.width < width || kept.height < height) {
    if (kept.texture) SDL_DestroyTexture(kept.texture);
    kept.width = std::max(width, kept.width);
    kept.height = std::max(height, kept.height);
    kept.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, kept.width, kept.height);
    if (!kept.texture) {
      kept.width = kept.height = 0;
      return nullptr;
    }
    SDL_SetTextureScaleMode(kept.texture, SDL_ScaleModeLinear);
  }
  return kept.texture;
}

SDL_Texture* SdlRenderBackend::stretchOnce(const Sprite& sprite, SDL_Texture* texture, int width, int height) {
  SDL_Texture* target = scratch(scratch_, width, height);
  return target && stretchInto(target, sprite, texture, width, height) ? target : nullptr;
}

bool SdlRenderBackend::drawStretchedInPlace(const Sprite& s, SDL_Texture* texture, const SDL_Rect& at,
                                            const PixelRect& bounds, bool blend, SDL_Color tint) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  const auto* source =
      static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(s.y()) * pitch + s.x() * 4;
  const PixelRect whole{at.x, at.y, at.w, at.h};
  bool drawn = true;
  beforeDrawing(blend ? nullptr : &at);
  const auto show = [&](SDL_Texture* from, int x, int y, int width, int height) {
    copyMode(from, blend, tint);
    const SDL_Rect source{0, 0, width, height}, to{x, y, width, height};
    SDL_RenderCopy(renderer_, from, &source, &to);
  };
  inAreaRects(bounds, [&](const PixelRect& area) {
    const PixelRect part = whole.intersect(area);
    if (part.empty() || !drawn) return;
    // The same part as the frame before: its pixels are kept.
    const PartKey key{{s.image().get(), s.x(), s.y(), s.width(), s.height(), at.w, at.h},
                      part.x - at.x,
                      part.y - at.y,
                      part.width,
                      part.height};
    if (const auto kept = parts_.find(key); kept != parts_.end()) {
      kept->second.lastUsed = frame_;
      show(kept->second.texture, part.x, part.y, part.width, part.height);
      return;
    }
    const int pixelsOfPart = part.width * part.height;
    if (pixelsOfPart <= kStretchBandPixels && keptPartPixels_ + pixelsOfPart <= kMaxKeptPartPixels) {
      SDL_Texture* into =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, part.width, part.height);
      void* out = nullptr;
      int outPitch = 0;
      if (into && SDL_LockTexture(into, nullptr, &out, &outPitch) == 0) {
        stretcher_.run(source, pitch, {s.width(), s.height()}, {at.w, at.h}, {key.x, key.y, part.width, part.height},
                       static_cast<std::uint8_t*>(out), outPitch);
        SDL_UnlockTexture(into);
        parts_.emplace(key, KeptPart{into, frame_});
        keptPartPixels_ += pixelsOfPart;
        show(into, part.x, part.y, part.width, part.height);
        return;
      }
      if (into) SDL_DestroyTexture(into);
    }
    const int rows = std::max(1, kStretchBandPixels / part.width);
    for (int y = part.y; y < part.y + part.height && drawn; y += rows) {
      const int band = std::min(rows, part.y + part.height - y);
      SDL_Texture* into = scratch(partScratch_, part.width, band, SDL_TEXTUREACCESS_STREAMING);
      void* out = nullptr;
      int outPitch = 0;
      if (!into || SDL_LockTexture(into, nullptr, &out, &outPitch) != 0) {
        drawn = false;
        break;
      }
      stretcher_.run(source, pitch, {s.width(), s.height()}, {at.w, at.h}, {part.x - at.x, y - at.y, part.width, band},
                     static_cast<std::uint8_t*>(out), outPitch);
      SDL_UnlockTexture(into);
      show(into, part.x, y, part.width, band);
    }
  });
  SDL_UnlockTexture(texture);
  return drawn;
}

void SdlRenderBackend::drawSprite(const SpriteDraw& d) {
  if (!d.sprite || !d.sprite->valid()) return;
  const auto& [tl, tr, br, bl] = d.corners;
  PixelRect bounds;
  {
    const float x0 = std::min({tl.x, tr.x, br.x, bl.x}), x1 = std::max({tl.x, tr.x, br.x, bl.x});
    const float y0 = std::min({tl.y, tr.y, br.y, bl.y}), y1 = std::max({tl.y, tr.y, br.y, bl.y});
    bounds = {static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2,
              static_cast<int>(std::ceil(x1 - x0)) + 5, static_cast<int>(std::ceil(y1 - y0)) + 5};
  }
  // Outside every area of a partial frame there is nothing to do (a picture new to the frame
  // is always inside one: it is a change).
  if (partial_ && !reaches(bounds)) {
    // Still on the screen, though: a copy kept for it stays.
    if (software_ && d.sprite->image()) {
      const Sprite& s = *d.sprite;
      const SDL_Point size = drawnSize(d);
      const auto it = stretched_.find({s.image().get(), s.x(), s.y(), s.width(), s.height(), size.x, size.y});
      if (it != stretched_.end()) markUsed(it->second, false);
    }
    return;
  }
  const ImageTexture* entry = imageTexture(d.sprite->image());
  if (!entry || !entry->texture) return;
  SDL_Texture* texture = entry->texture;
  const Sprite& s = *d.sprite;
  const SDL_Color tint = sdlColor(d.tint);
  // Blending costs most of a software frame; an opaque picture drawn opaque can do without.
  const bool blend = tint.a != 255 || !(entry->opaque || opaqueRect(*d.sprite, *entry));

  const bool axisAligned = near(tl.y, tr.y) && near(bl.y, br.y) && near(tl.x, bl.x) && near(tr.x, br.x);
  if (axisAligned) {
    const SDL_Rect src{s.x(), s.y(), s.width(), s.height()};
    const SDL_FRect dst{std::min(tl.x, tr.x), std::min(tl.y, bl.y), std::fabs(tr.x - tl.x), std::fabs(bl.y - tl.y)};
    const int flip = (tr.x < tl.x ? SDL_FLIP_HORIZONTAL : 0) | (bl.y < tl.y ? SDL_FLIP_VERTICAL : 0);
    // Whole pixels, rounded: pictures laid edge to edge leave no gap between them.
    const SDL_Point size = drawnSize(d);
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), size.x, size.y};
    const int w = at.w, h = at.h;
    if (software_ && entry->solid) {
      // A plain colour over a large area: the renderer's fill is many times cheaper than a blit.
      const SDL_Color c = *entry->solid;
      const auto mul = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
      const SDL_Color fill{mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), mul(c.a, tint.a)};
      beforeDrawing(fill.a == 255 ? &at : nullptr);
      SDL_SetRenderDrawBlendMode(renderer_, fill.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
      inAreas(bounds, [&] { SDL_RenderFillRect(renderer_, &at); });
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      return;
    }
    const bool stretching = w != s.width() || h != s.height();
    if (software_ && flip == 0 && stretching && w * h > kMaxStretchedArea && s.width() >= 2 && s.height() >= 2 &&
        drawStretchedInPlace(s, texture, at, bounds, blend, tint))
      return;
    if (software_ && flip == 0 && stretching && w > 0 && h > 0) {
      SDL_Texture* copy = stretched(s, texture, w, h);
      if (!copy && reaches(bounds)) copy = stretchOnce(s, texture, w, h);
      if (copy) {
        beforeDrawing(blend ? nullptr : &at);
        copyMode(copy, blend, tint);
        const SDL_Rect from{0, 0, w, h};
        inAreas(bounds, [&] { SDL_RenderCopy(renderer_, copy, &from, &at); });
        return;
      }
      if (!reaches(bounds)) return;
    }
    // Unstretched, the picture's pixels land on exactly `at`.
    beforeDrawing(!blend && flip == 0 && software_ && !stretching ? &at : nullptr);
    copyMode(texture, blend, tint);
    if (flip == 0 && software_)
      inAreas(bounds, [&] { SDL_RenderCopy(renderer_, texture, &src, &at); });
    else if (flip == 0)
      inAreas(bounds, [&] { SDL_RenderCopyF(renderer_, texture, &src, &dst); });
    else
      inAreas(bounds, [&] {
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      });
    return;
  }
  beforeDrawing(nullptr);
  if (drawTurnedLarge(d, texture, bounds)) return;
  const auto v = quadOf(s, {{{tl.x, tl.y}, {tr.x, tr.y}, {br.x, br.y}, {bl.x, bl.y}}}, tint);
  copyMode(texture, blend);
  inAreas(bounds, [&] { SDL_RenderGeometry(renderer_, texture, v.data(), 4, kQuad, 6); });
}

bool SdlRenderBackend::drawTurnedLarge(const SpriteDraw& d, SDL_Texture* texture, const PixelRect& bounds) {
  // The software renderer samples a turned picture pixel by pixel with no filtering, which
  // costs most of a frame for a screenful; at three times its size or more, turning it at its
  // own size and stretching the result is smoother and several times cheaper.
  constexpr float kMinScale = 3.0f;
  constexpr float kMinArea = 256.0f * 256.0f;
  if (!software_) return false;
  const Sprite& s = *d.sprite;
  const auto& [tl, tr, br, bl] = d.corners;
  const float scale = std::min(std::hypot(tr.x - tl.x, tr.y - tl.y) / static_cast<float>(s.width()),
                               std::hypot(bl.x - tl.x, bl.y - tl.y) / static_cast<float>(s.height()));
  const float x0 = std::min({tl.x, tr.x, br.x, bl.x}), x1 = std::max({tl.x, tr.x, br.x, bl.x});
  const float y0 = std::min({tl.y, tr.y, br.y, bl.y}), y1 = std::max({tl.y, tr.y, br.y, bl.y});
  if (scale < kMinScale || (x1 - x0) * (y1 - y0) < kMinArea) return false;
  if (!reaches(bounds)) return true;
  // The small picture maps exactly onto the turned picture's bounding box, so the stretch
  // lands inside what the draw was said to touch.
  const int w = static_cast<int>(std::ceil((x1 - x0) / scale)), h = static_cast<int>(std::ceil((y1 - y0) / scale));
  const SDL_Rect at{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                    static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
  SDL_Texture* turned = scratch(turnScratch_, w, h);
  SDL_Texture* stretched = scratch(scratch_, at.w, at.h);
  if (!turned || !stretched) return false;
  const float kx = (x1 - x0) / static_cast<float>(w), ky = (y1 - y0) / static_cast<float>(h);
  const auto shrink = [&](Vec2 p) { return SDL_FPoint{(p.x - x0) / kx, (p.y - y0) / ky}; };
  const auto v = quadOf(s, {shrink(tl), shrink(tr), shrink(br), shrink(bl)}, kWhite);
  // Turned at its own size, then stretched straight (no blending) into a screen-sized
  // scratch: the renderer would otherwise make and fill a fresh picture for a blended stretch.
  if (SDL_SetRenderTarget(renderer_, turned) != 0) return false;
  const SDL_Rect small{0, 0, w, h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(renderer_, &small);
  copyMode(texture, false);
  bool done = SDL_RenderGeometry(renderer_, texture, v.data(), 4, kQuad, 6) == 0;
  const SDL_Rect large{0, 0, at.w, at.h};
  copyMode(turned, false);
  done =
      done && SDL_SetRenderTarget(renderer_, stretched) == 0 && SDL_RenderCopy(renderer_, turned, &small, &large) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (!done) return false;
  // Around the turned picture the scratch is clear: always blended.
  copyMode(stretched, true, sdlColor(d.tint));
  inAreas(bounds, [&] { SDL_RenderCopy(renderer_, stretched, &large, &at); });
  return true;
}

void SdlRenderBackend::drawLine(const LineDraw& d) {
  fillPending();
  mesh_.clear();
  indices_.clear();
  LineMesh::build(d, 1.0f, mesh_, indices_);
  if (indices_.empty()) return;
  vertices_.clear();
  float x0 = mesh_[0].position.x, x1 = x0, y0 = mesh_[0].position.y, y1 = y0;
  for (const MeshVertex& m : mesh_) {
    vertices_.push_back({{m.position.x, m.position.y}, sdlColor(m.color), {0, 0}});
    x0 = std::min(x0, m.position.x);
    x1 = std::max(x1, m.position.x);
    y0 = std::min(y0, m.position.y);
    y1 = std::max(y1, m.position.y);
  }
  const PixelRect bounds{static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2,
                         static_cast<int>(std::ceil(x1 - x0)) + 5, static_cast<int>(std::ceil(y1 - y0)) + 5};
  inAreas(bounds, [&] {
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  });
}

const SdlRenderBackend::TextTexture* SdlRenderBackend::textTexture(const TextDraw& d, int pixelSize) {
  // The software renderer blends a colour-modulated copy through a slow general path, so there
  // each colour gets its own texture; other renderers tint one white texture.
  const SDL_Color baked = software_ ? sdlColor(d.color.withAlpha(1.0f)) : SDL_Color{255, 255, 255, 255};
  key_.clear();
  key_ += d.bold ? 'b' : 'r';
  key_ += std::to_string(pixelSize);
  if (software_) {
    // "#rrggbb", written out: this runs for every piece of text of every frame drawn.
    static constexpr char kHex[] = "0123456789abcdef";
    key_ += '#';
    for (const std::uint8_t v : {baked.r, baked.g, baked.b}) {
      key_ += kHex[v >> 4];
      key_ += kHex[v & 15];
    }
  }
  key_ += ':';
  key_.append(d.text);
  auto it = texts_.find(key_);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  TTF_Font* font = fonts_.font(pixelSize, d.bold);
  if (!font) return nullptr;
  // A failure is kept too, so text that cannot be drawn is reported once, not every frame.
  TextTexture t;
  t.lastUsed = frame_;
  const std::string text(d.text);
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), baked)) {
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (t.texture)
      SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    else
      log::warning(std::string("cannot upload text: ") + SDL_GetError());
  } else {
    log::warning("cannot render text \"" + text + "\": " + TTF_GetError());
  }
  if (texts_.size() >= kMaxTextTextures) sweep();
  const TextTexture& kept = texts_.emplace(key_, t).first->second;
  return kept.texture ? &kept : nullptr;
}

void SdlRenderBackend::drawText(const TextDraw& d) {
  fillPending();
  if (d.text.empty() || d.color.a <= 0.0f) return;
  const int pixelSize = SdlFontCache::pixelSizeFor(d.pixelSize);
  const TextTexture* t = textTexture(d, pixelSize);
  if (!t) return;
  const SDL_Color c = sdlColor(d.color);
  if (software_)
    SDL_SetTextureColorMod(t->texture, 255, 255, 255);
  else
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t->texture, c.a);
  const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
  // The texture's box and the underline below it; turned text anywhere within its reach.
  const float reach = near(d.rotation, 0.0f) ? 0.0f : std::sqrt(w * w + h * h);
  const float below = static_cast<float>(pixelSize) * 0.25f + 2.0f;
  const PixelRect bounds =
      near(d.rotation, 0.0f)
          ? PixelRect{static_cast<int>(std::floor(d.position.x)) - 2, static_cast<int>(std::floor(d.position.y)) - 2,
                      static_cast<int>(std::ceil(w)) + 5, static_cast<int>(std::ceil(h + below)) + 5}
          : PixelRect{static_cast<int>(std::floor(d.position.x - reach - below)) - 2,
                      static_cast<int>(std::floor(d.position.y - reach - below)) - 2,
                      static_cast<int>(std::ceil(2 * (reach + below))) + 5,
                      static_cast<int>(std::ceil(2 * (reach + below))) + 5};
  if (near(d.rotation, 0.0f)) {
    // Whole pixels keep the glyphs as sharp as they were rendered.
    const SDL_FRect dst{std::round(d.position.x), std::round(d.position.y), w, h};
    inAreas(bounds, [&] { SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst); });
  } else {
    const SDL_FRect dst{d.position.x, d.position.y, w, h};
    const SDL_FPoint pivot{0, 0};
    inAreas(bounds,
            [&] { SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, -d.rotation, &pivot, SDL_FLIP_NONE); });
  }
  if (d.underline) drawUnderline(d, pixelSize, w, bounds);
}

void SdlRenderBackend::drawUnderline(const TextDraw& d, int pixelSize, float width, const PixelRect& bounds) {
  const float thickness = std::max(1.0f, std::round(static_cast<float>(pixelSize) / 14.0f));
  const float below = fonts_.ascent(static_cast<float>(pixelSize), d.bold) + thickness;
  const float radians = d.rotation * std::numbers::pi_v<float> / 180.0f;
  // Along the text and down the glyphs, on a screen whose y runs down.
  const Vec2 along{std::cos(radians), -std::sin(radians)};
  const Vec2 down{std::sin(radians), std::cos(radians)};
  const Vec2 o = near(d.rotation, 0.0f) ? Vec2{std::round(d.position.x), std::round(d.position.y)} : d.position;
  const Vec2 a = o + down * below, b = a + along * width;
  const SDL_Color c = sdlColor(d.color);
  const SDL_Vertex v[4] = {{{a.x, a.y}, c, {0, 0}},
                           {{b.x, b.y}, c, {0, 0}},
                           {{b.x + down.x * thickness, b.y + down.y * thickness}, c, {0, 0}},
                           {{a.x + down.x * thickness, a.y + down.y * thickness}, c, {0, 0}}};
  static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
  inAreas(bounds, [&] { SDL_RenderGeometry(renderer_, nullptr, v, 4, quad, 6); });
}

void SdlRenderBackend::endFrame() {
  fillPending();
  dropParts(false);
  SDL_RenderSetClipRect(renderer_, nullptr);
  sdlClipped_ = false;
  partial_ = false;
  dropLargeScratches(false);
  if (frame_ % kSweepEvery == 0) sweep();
}

void SdlRenderBackend::dropParts(bool all) {
  for (auto it = parts_.begin(); it != parts_.end();) {
    if (!all && it->second.lastUsed == frame_) {
      ++it;
      continue;
    }
    keptPartPixels_ -= it->first.width * it->first.height;
    SDL_DestroyTexture(it->second.texture);
    it = parts_.erase(it);
  }
}

void SdlRenderBackend::dropLargeScratches(bool usedThisFrameToo) {
  for (Scratch* kept : {&scratch_, &turnScratch_, &partScratch_})
    if (kept->texture && (usedThisFrameToo || kept->lastUsed != frame_) &&
        kept->width * kept->height > kMaxKeptScratchArea) {
      SDL_DestroyTexture(kept->texture);
      *kept = Scratch{};
    }
}

void SdlRenderBackend::idleFrame() {
  dropLargeScratches(true);  // a still screen uses none
  if (++stillFrames_ == kSweepEvery) sweepNotShown();
  if (++idleFrames_ % kSweepEvery != 0) return;
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.image.expired()) {
      forgetImage(it->first);
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderBackend::sweepNotShown() {
  // Every frame replays every text and picture (the areas of a partial one only clip them, and
  // keep the copies of those outside them): what the last frame did not use is not shown.
  const auto dropUnused = [this](auto& kept) {
    const std::size_t before = kept.size();
    for (auto it = kept.begin(); it != kept.end();) {
      if (it->second.lastUsed == frame_) {
        ++it;
        continue;
      }
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = kept.erase(it);
    }
    return kept.size() != before;
  };
  const bool texts = dropUnused(texts_);
  const bool copies = dropUnused(stretched_);
  // Most of them are small, in the heap among what stays: its free pages go back.
  if (texts || copies) malloc_trim(0);
}

void SdlRenderBackend::forgetImage(const Image* image) {
  for (auto s = stretched_.begin(); s != stretched_.end();) {
    if (s->first.image == image) {
      if (s->second.texture) SDL_DestroyTexture(s->second.texture);
      s = stretched_.erase(s);
    } else {
      ++s;
    }
  }
  std::erase_if(opaqueRects_, [&](const auto& entry) { return entry.first.image == image; });
  for (auto it = parts_.begin(); it != parts_.end();) {
    if (it->first.picture.image == image) {
      keptPartPixels_ -= it->first.width * it->first.height;
      SDL_DestroyTexture(it->second.texture);
      it = parts_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderBackend::sweep() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames || texts_.size() >= kMaxTextTextures) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = stretched_.begin(); it != stretched_.end();) {
    const auto image = images_.find(it->first.image);
    if (frame_ - it->second.lastUsed > kStretchedKeepFrames || image == images_.end() ||
        image->second.image.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = stretched_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.image.expired()) {
      // A new picture may come at its address: nothing of this one may stay.
      forgetImage(it->first);
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

bool SdlRenderBackend::readPixels(Image& out) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  sdlClipped_ = false;
  Image image(w, h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
    log::error(std::string("cannot read the frame: ") + SDL_GetError());
    return false;
  }
  out = std::move(image);
  return true;
}

}  // namespace zibbo
