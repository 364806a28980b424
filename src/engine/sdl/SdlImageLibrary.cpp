/*
 * Looks up the SDL_image functions by name on the first call and hands out that one result
 * afterwards; a failed load is kept too, and not tried again.
 */
#include "engine/sdl/SdlImageLibrary.h"

#include <SDL_image.h>

#include "core/SharedLibrary.h"

namespace zibbo {

const SdlImageLibrary& SdlImageLibrary::get() {
  static const SdlImageLibrary loaded = [] {
    SdlImageLibrary l;
    SharedLibrary so("libSDL2_image-2.0.so.0");
    decltype(&IMG_Init) init = nullptr;
    so.find(init, "IMG_Init");
    so.find(l.isPng, "IMG_isPNG");
    so.find(l.isJpg, "IMG_isJPG");
    so.find(l.loadTyped, "IMG_LoadTyped_RW");
    l.error_ = so.error();
    if (l.loaded()) init(IMG_INIT_PNG | IMG_INIT_JPG);
    return l;
  }();
  return loaded;
}

}  // namespace zibbo
