#include "engine/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace zibbo {

SdlImageDecoder::SdlImageDecoder() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::optional<Image> SdlImageDecoder::decode(std::span<const std::uint8_t> bytes) const {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  // Only the formats the game downloads; anything else is not a picture here.
  SDL_Surface* loaded = nullptr;
  if (IMG_isPNG(rw))
    loaded = IMG_LoadTyped_RW(rw, 0, "PNG");
  else if (IMG_isJPG(rw))
    loaded = IMG_LoadTyped_RW(rw, 0, "JPG");
  SDL_RWclose(rw);
  if (!loaded) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;

  Image image(rgba->w, rgba->h);
  const bool locked = SDL_MUSTLOCK(rgba) == 0 || SDL_LockSurface(rgba) == 0;
  if (locked) {
    const auto row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(image.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  if (!locked || image.empty()) return std::nullopt;
  return image;
}

}  // namespace zibbo
