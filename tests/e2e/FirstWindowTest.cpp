#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace {

int runGame(const std::string& args) {
  const std::string cmd = std::string(ZIBBO_EXE) + " " + args + " > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FirstWindow, HeadlessScreenshotShowsTheTitle) {
  zibbo::test::TempDir dir;
  const auto shot = (dir / "out.png").string();
  ASSERT_EQ(runGame("--headless --frames 3 --data-dir " + dir.path().string() + " --screenshot " + shot), 0);

  SDL_Surface* raw = IMG_Load(shot.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->w, 540);
  EXPECT_EQ(img->h, 960);

  // The title sits in the upper third: count bright, warm pixels there.
  int bright = 0;
  for (int y = 0; y < img->h / 3; ++y) {
    const auto* row = static_cast<const Uint8*>(img->pixels) + y * img->pitch;
    for (int x = 0; x < img->w; ++x) {
      const Uint8* p = row + x * 4;
      if (p[0] > 200 && p[1] > 170) ++bright;
    }
  }
  SDL_FreeSurface(img);
  EXPECT_GT(bright, 500);
}

TEST(FirstWindow, BadOptionsExitWithAnError) { EXPECT_NE(runGame("--frames"), 0); }

}  // namespace
