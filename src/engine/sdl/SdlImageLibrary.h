#pragma once
// SDL_image, loaded when a picture is first decoded: with its PNG, JPEG, TIFF and
// WebP libraries it is a megabyte of a process that mostly never reads or writes a picture.
#include <SDL.h>

#include <string>

namespace zibbo {

class SdlImageLibrary {
 public:
  // Loaded once, from any thread; `loaded()` false (and `error()` why) when it is not there.
  static const SdlImageLibrary& get();
  bool loaded() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  int (*isPng)(SDL_RWops* source) = nullptr;
  int (*isJpg)(SDL_RWops* source) = nullptr;
  SDL_Surface* (*loadTyped)(SDL_RWops* source, int freeSource, const char* type) = nullptr;

 private:
  SdlImageLibrary() = default;
  std::string error_;
};

}  // namespace zibbo
