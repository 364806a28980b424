// Zibbo: opens the game's window and runs it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Log.h"

namespace {

struct Args {
  bool headless = false;
  long frames = -1;
  std::string screenshot;
  std::string dataDir;
};

bool parseArgs(int argc, char** argv, Args& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& dst) {
      if (i + 1 >= argc) return false;
      dst = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames" && value(v)) {
      out.frames = std::strtol(v.c_str(), nullptr, 10);
    } else if (a == "--screenshot" && value(out.screenshot)) {
    } else if (a == "--data-dir" && value(out.dataDir)) {
    } else {
      std::fprintf(stderr, "zibbo: unknown or incomplete option %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zibbo;
  Args args;
  if (!parseArgs(argc, argv, args)) return 2;
  if (args.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::warning(std::string("no display (") + SDL_GetError() + "), running on the dummy driver");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      log::error(std::string("SDL could not start: ") + SDL_GetError());
      return 1;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) log::warning("no sound device, running silent");
  TTF_Init();

  SDL_Window* window = SDL_CreateWindow("Zibbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, args.headless ? SDL_RENDERER_SOFTWARE : 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 72);
  if (!font) log::error(std::string("font: ") + TTF_GetError());

  bool running = true;
  long frame = 0;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        running = false;
    }
    SDL_SetRenderDrawColor(renderer, 40, 60, 120, 255);
    SDL_RenderClear(renderer);
    int w = 540, h = 960;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (font) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Zibbo", SDL_Color{255, 230, 90, 255});
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
      SDL_Rect dst{(w - s->w) / 2, h / 6, s->w, s->h};
      SDL_RenderCopy(renderer, t, nullptr, &dst);
      SDL_DestroyTexture(t);
      SDL_FreeSurface(s);
    }
    ++frame;
    const bool last = args.frames >= 0 && frame >= args.frames;
    if (last && !args.screenshot.empty()) {
      SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
      if (IMG_SavePNG(shot, args.screenshot.c_str()) != 0) log::error("screenshot failed");
      SDL_FreeSurface(shot);
    }
    SDL_RenderPresent(renderer);
    if (last) running = false;
    if (!args.headless) SDL_Delay(16);
  }
  if (font) TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
