#pragma once
// PNG files to and from images, through SDL_image. Failures are logged and reported as false.
#include <string>

#include "engine/Image.h"

namespace zibbo {

class SdlImageIo {
 public:
  static bool loadPng(const std::string& path, Image& out);
  static bool savePng(const std::string& path, const Image& image);
};

}  // namespace zibbo
