#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/sdl/SdlDisplay.h"
#include "support/GoldenImage.h"

namespace zibbo::testing {
namespace {

// A second into a Classic game of a fixed board, drawn by the software renderer as the game
// draws it: the top bar has slid in, the pieces hang under the ceiling, the launcher holds its
// two pieces, the first-time hint points at the danger meter and the goodie bar waits.
TEST_F(GameSceneTest, ThePlayScreenLooksAsItDid) {
  auto display = SdlDisplay::offscreen(540, 960);
  ASSERT_NE(display, nullptr);
  display->syncScreenSize(world);
  start(GameModeEnum::Classic, 4242);
  for (int i = 0; i < 64; ++i) {
    step();
    display->draw(world);
  }
  Image frame;
  ASSERT_TRUE(display->readPixels(frame));
  // Text is drawn by the system's font and the art by its painters: small drifts pass.
  EXPECT_TRUE(test::GoldenImage::matches(frame, "game_scene.png", {24, 0.01}));
}

}  // namespace
}  // namespace zibbo::testing
