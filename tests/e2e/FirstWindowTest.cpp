/*
 * Runs the game binary headless, has it save a screenshot, and judges the screen by counting
 * pixels of certain colours in horizontal bands, so no reference image is needed. Each case pairs
 * command-line options with a check on the decoded picture. The exit status is asserted first,
 * since the image is read only after a run that ended well.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// Gives the exit code, or -1 when the process did not exit normally, so a crash cannot pass for 0.
int runGame(const std::string& args) {
  const std::string cmd = std::string(ZIBBO_EXE) + " " + args + " > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pixels of the rows [top, bottom) that pass the test.
int countPixels(SDL_Surface* img, int top, int bottom, const std::function<bool(const Uint8*)>& pass) {
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad them beyond four bytes a
    // pixel.
    const auto* row = static_cast<const Uint8*>(img->pixels) + y * img->pitch;
    for (int x = 0; x < img->w; ++x) n += pass(row + x * 4) ? 1 : 0;
  }
  return n;
}

// The first screens a headless run shows: a fresh install's splash, then the privacy opt-in,
// a light dialog over it; with a game asked for, the play screen with its bright score line.
TEST(FirstWindow, HeadlessScreenshotShowsTheFirstScreen) {
  struct Case {
    const char* what;
    const char* options;
    std::function<void(SDL_Surface*)> check;
  };
  const auto near = [](const Uint8* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
  };
  const auto light = [](const Uint8* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; };
  // The blue limit keeps this apart from light: a white dialog pixel never counts as warm.
  const auto warm = [](const Uint8* p) { return p[0] > 200 && p[1] > 170 && p[2] < 150; };
  const std::vector<Case> cases = {
      {"a fresh install's first frame", "--frames 1",
       [&](SDL_Surface* img) {
         const auto splash = [&](const Uint8* p) { return near(p, 24, 14, 48); };
         // At 540x960 the top quarter holds 129600 pixels and the limit is 103680, so over 80%
         // must be splash.
         EXPECT_GT(countPixels(img, 0, img->h / 4, splash), img->w * img->h / 5) << "the splash";
         EXPECT_GT(countPixels(img, img->h / 3, img->h / 2, warm), 2000) << "its logo";
       }},
      {"a fresh install a moment later", "--frames 30",
       [&](SDL_Surface* img) {
         EXPECT_GT(countPixels(img, img->h / 4, img->h * 3 / 4, light), img->w * img->h / 4) << "the dialog";
         EXPECT_EQ(countPixels(img, img->h / 3, img->h / 2, warm), 0) << "the logo is under it";
       }},
      {"a game asked for", "--frames 3 --mode classic",
       [&](SDL_Surface* img) { EXPECT_GT(countPixels(img, 0, img->h / 3, warm), 500) << "the score line"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one run's saved state from the next.
    zibbo::test::TempDir dir;
    const auto shot = (dir / "out.png").string();
    ASSERT_EQ(runGame(std::string("--headless ") + c.options + " --data-dir " + dir.path().string() + " --screenshot " +
                      shot),
              0);
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in R, G, B, A order on every platform, which the colour tests index
    // by.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 540);
    EXPECT_EQ(img->h, 960);
    c.check(img);
    SDL_FreeSurface(img);
  }
}

TEST(FirstWindow, BadOptionsExitWithAnError) { EXPECT_NE(runGame("--frames"), 0); }

}  // namespace
