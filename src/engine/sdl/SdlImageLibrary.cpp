#include "engine/sdl/SdlImageLibrary.h"

#include <SDL_image.h>
#include <dlfcn.h>

#include <type_traits>

namespace zibbo {

const SdlImageLibrary& SdlImageLibrary::get() {
  static const SdlImageLibrary library = [] {
    SdlImageLibrary l;
    void* handle = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      l.error_ = std::string("SDL_image cannot be loaded: ") + (why ? why : "unknown");
      return l;
    }
    const auto find = [&](auto& to, const char* name) {
      to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(dlsym(handle, name));
      if (!to && l.error_.empty()) l.error_ = std::string("SDL_image lacks ") + name;
    };
    decltype(&IMG_Init) init = nullptr;
    find(init, "IMG_Init");
    find(l.isPng, "IMG_isPNG");
    find(l.isJpg, "IMG_isJPG");
    find(l.loadTyped, "IMG_LoadTyped_RW");
    find(l.savePng, "IMG_SavePNG");
    if (l.loaded()) init(IMG_INIT_PNG | IMG_INIT_JPG);
    return l;
  }();
  return library;
}

}  // namespace zibbo
