#pragma once
// The picture decoder of window and headless SDL runs: PNG and JPEG through SDL_image
// (loaded by the first picture decoded).
#include "engine/ImageDecoder.h"

namespace zibbo {

class SdlImageDecoder final : public ImageDecoder {
 public:
  SdlImageDecoder() = default;
  std::optional<Image> decode(std::span<const std::uint8_t> bytes) const override;
};

}  // namespace zibbo
