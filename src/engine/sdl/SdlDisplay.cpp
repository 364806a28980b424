/*
 * Draws the world's frames and shows them, doing as little as each frame's changes allow. The
 * factories make a window or a memory surface, choose a renderer and pass it to attach(), which
 * builds the backend and two draw lists. draw() records a frame into next_, compares it with
 * shown_, replays all or part of it and swaps the two; present() then puts the result on screen.
 * The flags drawWhole_, presentWhole_ and pending_, with pendingAreas_, carry what is still owed
 * between these calls, and invalidate() sets the first two from outside.
 */
#include "engine/sdl/SdlDisplay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Log.h"
#include "engine/World.h"
#include "engine/sdl/SdlImageIo.h"

namespace zibbo {

// A usable area of 1920x1080 keeps 540x960. One of 1366x728 allows 655.2 by height and 2185.6 by
// width; the smaller wins, giving 368x655. An unknown area (0 or less) keeps the full size, and
// the result is never below 9x16.
void SdlDisplay::fittedWindowSize(int usableWidth, int usableHeight, int& width, int& height) {
  width = kWindowWidth;
  height = kWindowHeight;
  if (usableWidth <= 0 || usableHeight <= 0 || (kWindowWidth <= usableWidth && kWindowHeight <= usableHeight)) return;
  const double byHeight = 0.9 * usableHeight;
  const double byWidth = 0.9 * usableWidth * kWindowHeight / kWindowWidth;
  height = std::max(16, static_cast<int>(std::lround(std::min(byHeight, byWidth))));
  width = std::max(9, static_cast<int>(std::lround(height * static_cast<double>(kWindowWidth) / kWindowHeight)));
}

std::unique_ptr<SdlDisplay> SdlDisplay::openWindow(bool software, bool fitScreen) {
  bool startedVideo = false;
  // Video is started only if it is not running yet, and only then does the display stop it again.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::error(std::string("cannot start SDL video: ") + SDL_GetError());
      return nullptr;
    }
    startedVideo = true;
  }
  int width = kWindowWidth, height = kWindowHeight;
  SDL_Rect usable;
  if (fitScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    fittedWindowSize(usable.w, usable.h, width, height);
    if (width != kWindowWidth)
      log::info("the screen shows " + std::to_string(usable.w) + "x" + std::to_string(usable.h) +
                ": the window opens at " + std::to_string(width) + "x" + std::to_string(height));
  }
  SDL_Window* window = SDL_CreateWindow("Zibbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  std::unique_ptr<SdlDisplay> d;
  if (window)
    d = onWindow(window, software);
  else
    log::error(std::string("cannot open the window: ") + SDL_GetError());
  if (!d) {
    // onWindow() does not take the window over, so after its failure the window is still ours to
    // destroy, before video stops.
    if (window) SDL_DestroyWindow(window);
    if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Ownership passes to the display only now; before this its destructor would leave the window
  // and video alone.
  d->ownsWindow_ = true;
  d->ownsVideo_ = startedVideo;
  return d;
}

// Tries an accelerated renderer with vsync, then one without, then software. The caller keeps the
// window and must keep it alive longer than the display.
std::unique_ptr<SdlDisplay> SdlDisplay::onWindow(SDL_Window* window, bool software) {
  if (!window) throw std::logic_error("SdlDisplay:onWindow");
  std::unique_ptr<SdlDisplay> d(new SdlDisplay());
  d->window_ = window;
  SDL_Renderer* r = nullptr;
  if (!software) {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) log::info(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
  }
  const bool usedSoftware = !r;
  // The window's pixels in plain shared memory: SDL would otherwise put them in a texture of
  // an OpenGL renderer of its own, which may be a software rasteriser itself.
  if (!r) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    log::error(std::string("cannot make a renderer: ") + SDL_GetError());
    return nullptr;
  }
  if (!d->attach(r, usedSoftware)) return nullptr;
  return d;
}

std::unique_ptr<SdlDisplay> SdlDisplay::offscreen(int width, int height) {
  if (width <= 0 || height <= 0) throw std::logic_error("SdlDisplay:offscreen");
  std::unique_ptr<SdlDisplay> d(new SdlDisplay());
  // Stored in the display at once, so the early returns below free it through the destructor.
  d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!d->surface_) {
    log::error(std::string("cannot make a picture to draw into: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(d->surface_);
  if (!r) {
    log::error(std::string("cannot make a software renderer: ") + SDL_GetError());
    return nullptr;
  }
  if (!d->attach(r, true)) return nullptr;
  return d;
}

// Takes the renderer over: from here the destructor destroys it. The backend is made first because
// both draw lists are given its measurer.
bool SdlDisplay::attach(SDL_Renderer* renderer, bool software) {
  renderer_ = renderer;
  software_ = software;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) log::info(std::string("drawing with the ") + info.name + " renderer");
  backend_ = std::make_unique<SdlRenderBackend>(renderer);
  next_ = std::make_unique<DrawList>(&backend_->measurer());
  shown_ = std::make_unique<DrawList>(&backend_->measurer());
  return true;
}

// Takes things down in the reverse order of making: the backend before the renderer it uses, the
// renderer before the surface or window it draws on, and video last.
SdlDisplay::~SdlDisplay() {
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlDisplay::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlDisplay::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlDisplay::syncScreenSize(World& world) const {
  int w = 0, h = 0;
  // A failed query or an empty size leaves the world's last size standing, so it never gets a
  // zero.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  InputSnapshot& in = world.input();
  if (in.screenWidth == w && in.screenHeight == h) return;
  in.screenWidth = w;
  in.screenHeight = h;
}

bool SdlDisplay::draw(World& world) {
  frames_.render(world, *next_);
  // Without a value the two frames cannot be matched by areas and the frame is drawn whole; an
  // empty list means nothing changed.
  const auto changes = next_->changesSince(*shown_);
  if (!drawWhole_ && changes && changes->empty()) {
    backend_->idleFrame();
    return false;
  }
  // Past about half the target, one whole frame costs less than its pieces.
  long long changed = 0;
  if (changes)
    for (const PixelRect& a : *changes) changed += a.area();
  const long long all = static_cast<long long>(next_->width()) * next_->height();
  // Partial drawing needs the software renderer, whose pixels outlast a present. At 540x960 the
  // target has 518400 pixels: changes adding up to 259200 are still drawn in pieces, one pixel
  // more draws the frame whole.
  const bool whole = drawWhole_ || !software_ || !partialFrames_ || !changes || changed * 2 > all;
  if (whole) {
    next_->replay(*backend_);
    presentWhole_ = true;
  } else {
    next_->replay(*backend_, *changes);
    ++partialDrawn_;
    // Added to, not replaced: several draws may come before one present, and the areas of each
    // must reach the window.
    for (const PixelRect& a : *changes) pendingAreas_.push_back({a.x, a.y, a.width, a.height});
  }
  drawWhole_ = false;
  pending_ = true;
  // The frame just drawn becomes the one to compare with, and the older list is recorded over next
  // time.
  std::swap(next_, shown_);
  return true;
}

void SdlDisplay::present() {
  if (!pending_ && !presentWhole_) return;
  // SDL may still be holding back batched drawing commands; they must reach the window's pixels
  // before the rectangles are shown. One whole frame among the pending ones sends everything
  // through the other branch.
  if (window_ && software_ && !presentWhole_) {
    // The software renderer draws into the window's own pixels: show the window those that changed.
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, pendingAreas_.data(), static_cast<int>(pendingAreas_.size()));
  } else {
    // Only invalidate(true) leads here with nothing pending: the same pixels are to be shown
    // again.
    if (!pending_) SDL_RenderFlush(renderer_);
    SDL_RenderPresent(renderer_);
  }
  pending_ = presentWhole_ = false;
  pendingAreas_.clear();
  ++presented_;
}

// The request is kept until the next draw() or present() meets it. With presentOnly in software,
// present() alone is enough; otherwise a draw() must come first, and it draws even an unchanged
// frame.
void SdlDisplay::invalidate(bool presentOnly) {
  // Without keeping its pixels, an accelerated renderer needs a frame drawn to show one.
  if (presentOnly && software_)
    presentWhole_ = true;
  else
    drawWhole_ = true;
}

bool SdlDisplay::readPixels(Image& out) { return backend_->readPixels(out); }

bool SdlDisplay::saveScreenshot(const std::string& path) {
  Image frame;
  return readPixels(frame) && SdlImageIo::savePng(path, frame);
}

}  // namespace zibbo
