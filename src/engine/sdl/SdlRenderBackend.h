#pragma once
// Draws frames with an SDL renderer (accelerated or software). Images upload once as textures,
// kept while the image lives; text renders once per piece, size and weight, and is dropped
// when it has not been drawn for a while. The software renderer also keeps stretched copies of
// sprites drawn at the same size frame after frame, since stretching while blending is most of
// its work.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/LineMesh.h"
#include "engine/RenderBackend.h"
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
  void beginCamera(const CameraPass& pass) override;
  void drawSprite(const SpriteDraw& draw) override;
  void drawLine(const LineDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void setClip(const Rect* targetRect) override;
  void endFrame() override;
  const TextMeasurer& measurer() const override { return fonts_; }
  bool readPixels(Image& out) override;

  SdlFontCache& fonts() { return fonts_; }
  std::size_t imageTextureCount() const { return images_.size(); }
  std::size_t textTextureCount() const { return texts_.size(); }
  std::size_t stretchedCount() const;

 private:
  struct ImageTexture {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture = nullptr;  // none when the upload failed
    bool opaque = false;             // no pixel lets anything through: needs no blending
  };
  struct Stretched {
    SDL_Texture* texture = nullptr;  // none until the size has held for two frames
    std::uint64_t lastUsed = 0;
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
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };

  const ImageTexture* imageTexture(const std::shared_ptr<const Image>& image);
  // Whether the sprite's own rectangle is opaque, though its atlas may not be.
  bool opaqueRect(const Sprite& sprite);
  SDL_Texture* stretched(const Sprite& sprite, int width, int height);
  const TextTexture* textTexture(const TextDraw& draw, int pixelSize);
  void drawUnderline(const TextDraw& draw, int pixelSize, float width);
  void sweep();

  SDL_Renderer* renderer_;
  SDL_Rect viewport_{0, 0, 0, 0};  // of the camera pass
  SdlFontCache fonts_;
  std::unordered_map<const Image*, ImageTexture> images_;
  std::unordered_map<std::string, TextTexture> texts_;
  std::unordered_map<StretchKey, Stretched, StretchHash> stretched_;
  std::unordered_map<StretchKey, bool, StretchHash> opaqueRects_;
  bool software_ = false;
  std::uint64_t frame_ = 0;
  std::string key_;
  std::vector<MeshVertex> mesh_;
  std::vector<int> indices_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<std::uint8_t> convert_;
};

}  // namespace zibbo
