#pragma once
// PNG files to and from images: read through SDL_image, written by our own few lines over zlib
// (writing a picture, as a fresh profile does, need not load SDL_image and its libraries).
// Failures are logged and reported as false.
#include <string>

#include "engine/Image.h"

namespace zibbo {

class SdlImageIo {
 public:
  static bool loadPng(const std::string& path, Image& out);
  static bool savePng(const std::string& path, const Image& image);
};

}  // namespace zibbo
