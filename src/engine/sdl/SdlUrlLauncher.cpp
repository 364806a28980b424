/*
 * Turns the result of SDL_OpenURL, which is 0 on success, into a bool and logs SDL's error text on
 * failure.
 */
#include "engine/sdl/SdlUrlLauncher.h"

#include <SDL.h>

#include "core/Log.h"

namespace zibbo {

bool SdlUrlLauncher::open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  log::warning(std::string("SdlUrlLauncher: SDL_OpenURL failed: ") + SDL_GetError());
  return false;
}

}  // namespace zibbo
