#pragma once
// Draws frames with an SDL renderer (accelerated or software). Images upload once as textures,
// kept while the image lives; text renders once per piece, size and weight, and is dropped
// when it has not been drawn for a while. The software renderer also keeps stretched copies of
// small sprites drawn at the same size frame after frame, since stretching while blending is most
// of its work; a sprite whose size keeps changing is stretched the same way each time, so a
// frame's pixels never depend on which it was. A large stretched sprite is stretched where it is
// drawn, exactly as SDL would stretch it whole, and keeps no copy. A partial frame draws each
// call only inside the areas it reaches.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/LineMesh.h"
#include "engine/RenderBackend.h"
#include "engine/sdl/LinearStretch.h"
#include "engine/sdl/SdlFontCache.h"

namespace zibbo {

class SdlRenderBackend : public RenderBackend {
 public:
  // Borrows the renderer, which must outlive the backend.
  explicit SdlRenderBackend(SDL_Renderer* renderer);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void beginFrame(int width, int height) override;
  void beginPartialFrame(int width, int height, std::span<const PixelRect> areas) override;
  void beginCamera(const CameraPass& pass) override;
  void drawSprite(const SpriteDraw& draw) override;
  void drawLine(const LineDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void setClip(const Rect* targetRect) override;
  void endFrame() override;
  const TextMeasurer& measurer() const override { return fonts_; }
  // A frame with nothing to draw: textures of pictures nobody holds still go, now and then;
  // once the screen has stood still a while, so do the text and stretched copies that it does
  // not show (a panel's way in leaves a trail of them).
  void idleFrame();
  bool readPixels(Image& out) override;

  SdlFontCache& fonts() { return fonts_; }
  // Whether an image gives up its pixels once it is a texture (the game's own renderer does;
  // tests that read pictures after drawing them do not).
  void setReleaseUploadedPixels(bool release) { releasePixels_ = release; }
  std::size_t imageTextureCount() const { return images_.size(); }
  std::size_t textTextureCount() const { return texts_.size(); }
  std::size_t stretchedCount() const;

 private:
  struct ImageTexture {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture = nullptr;  // none when the upload failed
    bool opaque = false;             // no pixel lets anything through: needs no blending
    // Once the image's pixels are released: for each block of kBlock x kBlock pixels, rows
    // first, whether it is opaque.
    std::vector<std::uint8_t> opaqueBlocks;
    int blocksWide = 0;
    // A one-pixel picture (a dimmer, a plain bar) is its colour: drawn as a fill.
    std::optional<SDL_Color> solid;
  };
  static constexpr int kBlock = 4;
  struct Stretched {
    SDL_Texture* texture = nullptr;  // none until the size has held for two frames
    std::uint64_t lastUsed = 0;
    std::uint64_t usedBefore = 0;  // the frame it was drawn in before `lastUsed`
  };
  // A drawing surface for one draw at a time, grown as needed.
  struct Scratch {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;  // the frame
  };
  struct StretchKey {
    const Image* image;
    int x, y, w, h;     // the sprite's rectangle
    int width, height;  // drawn size
    bool operator==(const StretchKey&) const = default;
  };
  struct StretchHash {
    std::size_t operator()(const StretchKey& k) const;
  };
  // A part of a large stretched picture, as a partial frame draws it.
  struct PartKey {
    StretchKey picture;
    int x, y, width, height;  // within the stretched picture
    bool operator==(const PartKey&) const = default;
  };
  struct PartHash {
    std::size_t operator()(const PartKey& k) const;
  };
  struct KeptPart {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };

  const ImageTexture* imageTexture(const std::shared_ptr<const Image>& image);
  // Whether the sprite's own rectangle is opaque, though its atlas may not be.
  bool opaqueRect(const Sprite& sprite, const ImageTexture& texture);
  // An upright draw's size in whole pixels, rounded rather than cut: a size a hair under a
  // whole number (a tile exactly a screen tall) keeps its last row.
  static SDL_Point drawnSize(const SpriteDraw& draw);
  // A kept copy drawn (or still on the screen) in this frame; `fresh` when just made.
  void markUsed(Stretched& entry, bool fresh);
  // A kept copy at that size, once the size has held for two frames; else none.
  SDL_Texture* stretched(const Sprite& sprite, SDL_Texture* texture, int width, int height);
  // The scratch, at least that large; none when it cannot be made.
  SDL_Texture* scratch(Scratch& kept, int width, int height, int access = SDL_TEXTUREACCESS_TARGET);
  // A large upright picture stretched to `at` straight onto the screen, only where the frame
  // draws; false (nothing drawn) when its pixels cannot be reached.
  bool drawStretchedInPlace(const Sprite& sprite, SDL_Texture* texture, const SDL_Rect& at, const PixelRect& bounds,
                            bool blend, SDL_Color tint);
  // Kept parts not drawn in this frame go (or all of them).
  void dropParts(bool all);
  // Large scratches not used in this frame (or, between frames, any large one) go.
  void dropLargeScratches(bool usedThisFrameToo);
  // Stretches into the top-left corner of a scratch picture, for this draw only.
  SDL_Texture* stretchOnce(const Sprite& sprite, SDL_Texture* texture, int width, int height);
  bool stretchInto(SDL_Texture* target, const Sprite& sprite, SDL_Texture* texture, int width, int height);
  // A large turned picture drawn well above its own size (a drifting fog): turned at its own
  // size into a scratch picture, then stretched into place. False when it is not such a draw.
  bool drawTurnedLarge(const SpriteDraw& draw, SDL_Texture* texture, const PixelRect& bounds);
  // Runs `draw` with SDL clipping to the clip, once, or once for each area of a partial frame
  // that the call reaches.
  template <typename Draw>
  void inAreas(const PixelRect& bounds, Draw&& draw);
  // The same, giving `draw` the rectangle it is clipped to.
  template <typename Draw>
  void inAreaRects(const PixelRect& bounds, Draw&& draw);
  bool reaches(const PixelRect& bounds) const;
  void clipTo(const PixelRect& r);
  void fillBlack();
  // A partial frame's fills (its black, the camera pass's clear) wait for the pass's first
  // drawing: when that is an opaque picture over every area, they would be painted over
  // unseen and are left out (the fill of many short rows costs as much as the picture).
  void fillPending();
  // Before a drawing: the pending fills, unless `opaqueOver` (what the drawing covers with
  // opaque pixels, if anything) hides them all.
  void beforeDrawing(const SDL_Rect* opaqueOver);
  const TextTexture* textTexture(const TextDraw& draw, int pixelSize);
  void drawUnderline(const TextDraw& draw, int pixelSize, float width, const PixelRect& bounds);
  void sweep();
  void sweepNotShown();
  // Drops what was kept of a picture that is gone.
  void forgetImage(const Image* image);

  SDL_Renderer* renderer_;
  PixelRect viewport_;  // of the camera pass
  PixelRect clip_;      // within it
  bool partial_ = false;
  bool blackPending_ = false;  // a partial frame's areas still to be cleared to black
  bool clearPending_ = false;  // and still to be cleared to the camera pass's colour
  SDL_Color clearColor_{0, 0, 0, 255};
  std::vector<PixelRect> areas_;
  SDL_Rect sdlClip_{0, 0, 0, 0};  // what SDL clips to now
  bool sdlClipped_ = false;
  Scratch scratch_;      // a stretched picture, for one draw
  Scratch turnScratch_;  // a turned one at its own size
  Scratch partScratch_;  // a band of a large picture stretched in place
  LinearStretch stretcher_;
  SdlFontCache fonts_;
  std::unordered_map<const Image*, ImageTexture> images_;
  std::unordered_map<std::string, TextTexture> texts_;
  std::unordered_map<StretchKey, Stretched, StretchHash> stretched_;
  std::unordered_map<StretchKey, bool, StretchHash> opaqueRects_;
  std::unordered_map<PartKey, KeptPart, PartHash> parts_;
  int keptPartPixels_ = 0;
  bool software_ = false;
  bool releasePixels_ = false;
  std::uint64_t frame_ = 0;
  std::uint64_t idleFrames_ = 0;
  std::uint64_t stillFrames_ = 0;  // idle frames since the last one drawn
  std::string key_;
  std::vector<MeshVertex> mesh_;
  std::vector<int> indices_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<std::uint8_t> convert_;
};

}  // namespace zibbo
