#include "engine/sdl/SdlImageIo.h"

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/Log.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlImageLibrary.h"

namespace zibbo {

bool SdlImageIo::loadPng(const std::string& path, Image& out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    log::error("cannot read picture " + path);
    return false;
  }
  std::optional<Image> image = SdlImageDecoder().decode(bytes);
  if (!image) {
    log::error("not a picture: " + path);
    return false;
  }
  out = std::move(*image);
  return true;
}

bool SdlImageIo::savePng(const std::string& path, const Image& image) {
  if (image.empty()) {
    log::error("no picture to write to " + path);
    return false;
  }
  const SdlImageLibrary& img = SdlImageLibrary::get();
  if (!img.loaded()) {
    log::error("cannot write picture " + path + ": " + img.error());
    return false;
  }
  // SDL wants a mutable pointer but only reads from it here.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::error("cannot write picture " + path + ": " + SDL_GetError());
    return false;
  }
  const bool ok = img.savePng(s, path.c_str()) == 0;
  if (!ok) log::error("cannot write picture " + path + ": " + SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace zibbo
