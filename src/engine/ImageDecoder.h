#pragma once
// Turns picture file bytes (PNG, JPEG) into an Image. The SDL backend provides one at start
// (Services::provide<ImageDecoder>); without it, texture downloads fail cleanly.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/Image.h"

namespace zibbo {

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // Nothing when the bytes are not a picture it reads. Called from worker threads.
  virtual std::optional<Image> decode(std::span<const std::uint8_t> bytes) const = 0;
};

}  // namespace zibbo
