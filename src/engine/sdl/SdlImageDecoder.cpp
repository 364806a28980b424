/*
 * Each step hands on a new object: the bytes are wrapped in an SDL stream, SDL_image makes a
 * surface from it, SDL converts that to four bytes a pixel, and the rows are copied into an Image.
 * A step that fails ends in nullopt, with the stream and surfaces made so far released.
 */
#include "engine/sdl/SdlImageDecoder.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "core/Log.h"
#include "engine/sdl/SdlImageLibrary.h"

namespace zibbo {

std::optional<Image> SdlImageDecoder::decode(std::span<const std::uint8_t> bytes) const {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  const SdlImageLibrary& img = SdlImageLibrary::get();
  if (!img.loaded()) {
    log::error(img.error());
    return std::nullopt;
  }
  // The size is passed as an int, hence the limit checked above.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  // Only the formats the game downloads; anything else is not a picture here.
  SDL_Surface* loaded = nullptr;
  if (img.isPng(rw))
    loaded = img.loadTyped(rw, 0, "PNG");
  else if (img.isJpg(rw))
    loaded = img.loadTyped(rw, 0, "JPG");
  SDL_RWclose(rw);
  if (!loaded) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;

  Image image(rgba->w, rgba->h);
  const bool locked = SDL_MUSTLOCK(rgba) == 0 || SDL_LockSurface(rgba) == 0;
  if (locked) {
    const auto row = static_cast<std::size_t>(rgba->w) * 4;
    // Row by row, because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(image.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  if (!locked || image.empty()) return std::nullopt;
  return image;
}

}  // namespace zibbo
