#pragma once
// Where frames of the world are drawn: a window (of its own or the App's) with SDL's
// accelerated renderer and vsync where one exists, else the software renderer; or, headless,
// the software renderer drawing into memory. Screenshots read the frame last drawn.
// Each frame is first kept as a list of calls: a frame that would look like the one shown is
// neither drawn nor presented, and the software renderer draws and presents only the
// rectangles where calls changed.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/FrameRenderer.h"
#include "engine/Image.h"
#include "engine/sdl/SdlRenderBackend.h"

namespace zibbo {

class World;

class SdlDisplay {
 public:
  static constexpr int kWindowWidth = 540;
  static constexpr int kWindowHeight = 960;

  // A 540x960 window titled "Zibbo", resizable and high-DPI aware; with `fitScreen`, smaller
  // where the screen it opens on is too small for that. `software` skips the accelerated
  // renderer (headless runs on the dummy video driver). None, logged, on failure.
  static std::unique_ptr<SdlDisplay> openWindow(bool software = false, bool fitScreen = false);
  // 540x960 if that fits the usable area of a screen, else 9:16 at about 90 % of its height
  // (or width, on a screen narrower than that).
  static void fittedWindowSize(int usableWidth, int usableHeight, int& width, int& height);
  // On a window the App made and keeps.
  static std::unique_ptr<SdlDisplay> onWindow(SDL_Window* window, bool software = false);
  // No window: the software renderer drawing into a picture of that size.
  static std::unique_ptr<SdlDisplay> offscreen(int width, int height);
  ~SdlDisplay();
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // Drawable pixels, which on a high-DPI screen exceed the window's size.
  int width() const;
  int height() const;
  // Tells the world's input the drawable size (not the safe area, which the App owns), so
  // cameras and the pointer agree with what is drawn.
  void syncScreenSize(World& world) const;

  // False when the frame would look exactly like the one shown, which then stays.
  bool draw(World& world);
  // Shows what was drawn since the last present, if anything was.
  void present();
  // The next frame is drawn whole (after the window's pixels were lost or for a test); with
  // `presentOnly`, the pixels are there but the window must be shown them again.
  void invalidate(bool presentOnly = false);
  // Whether frames may be drawn in part; the software renderer does unless told not to.
  void setPartialFrames(bool partial) { partialFrames_ = partial; }
  // Frames presented so far, and frames drawn in part.
  long presentedFrames() const { return presented_; }
  long partialFrames() const { return partialDrawn_; }
  void renderFrame(World& world) {
    draw(world);
    present();
  }
  // The frame last drawn. An accelerated renderer keeps it only until present().
  bool readPixels(Image& out);
  bool saveScreenshot(const std::string& path);

  bool software() const { return software_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SdlRenderBackend& backend() { return *backend_; }
  const FrameRenderer& frameRenderer() const { return frames_; }
  const DrawList& shownFrame() const { return *shown_; }

 private:
  SdlDisplay() = default;
  bool attach(SDL_Renderer* renderer, bool software);

  SDL_Window* window_ = nullptr;
  bool ownsWindow_ = false;
  bool ownsVideo_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  std::unique_ptr<SdlRenderBackend> backend_;
  FrameRenderer frames_;
  std::unique_ptr<DrawList> next_, shown_;
  bool partialFrames_ = true;
  bool drawWhole_ = true;
  bool presentWhole_ = false;
  bool pending_ = false;  // drawn, not yet presented
  std::vector<SDL_Rect> pendingAreas_;
  long presented_ = 0;
  long partialDrawn_ = 0;
};

}  // namespace zibbo
