#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/sdl/SdlDisplay.h"
#include "gameplay/board/GameStats.h"
#include "support/ImageCompare.h"

namespace zibbo::testing {
namespace {

// The play screen drawn twice, frame by frame: once as the game draws it (only what changed,
// each picture's pixels given up once it is a texture) and once whole, from the pictures.
// Through the top bar sliding in, shots flying and bursting, the pause panel and back, every
// frame matches to the pixel, and most are drawn in part.
TEST_F(GameSceneTest, FramesDrawnInPartLookLikeTheSameFramesDrawnWhole) {
  auto partial = SdlDisplay::offscreen(540, 960);
  auto whole = SdlDisplay::offscreen(540, 960);
  ASSERT_TRUE(partial && whole);
  whole->setPartialFrames(false);
  partial->backend().setReleaseUploadedPixels(true);
  partial->syncScreenSize(world);
  GameManager& gm = start(GameModeEnum::Classic, 4242);
  int compared = 0, drawn = 0;
  Image a, b;
  const auto frame = [&] {
    // The whole frame first: it needs the pixels of any picture new to this frame.
    whole->invalidate();
    whole->draw(world);
    drawn += partial->draw(world) ? 1 : 0;
    ASSERT_TRUE(partial->readPixels(a));
    ASSERT_TRUE(whole->readPixels(b));
    const test::ImageDifference d = test::ImageCompare::compare(b, a, 0);
    ASSERT_TRUE(d.sameSize);
    ASSERT_EQ(d.differing, 0u) << "frame " << world.time().frameCount << ": largest difference " << d.largestDelta;
    ++compared;
  };
  const auto run = [&](int frames) {
    for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
      step();
      frame();
    }
  };
  run(70);
  for (const Vec2 at : {Vec2{270, 520}, Vec2{120, 600}, Vec2{430, 640}}) {
    world.input().pointerPosition = at;
    world.input().pointerDown = world.input().pointerHeld = true;
    step();
    frame();
    world.input().pointerHeld = false;
    world.input().pointerUp = true;
    step();
    frame();
    run(90);
  }
  EXPECT_GT(gm.gameStats().zibbosUsed, 0);
  tap(*find("button pause"));
  frame();
  run(60);
  tap(*find("button resume"));
  frame();
  run(60);
  EXPECT_GT(compared, 400);
  // Pictures on the screen are held once, as textures.
  for (const char* path : {"UI/panel", "Sets/1/background", "Sets/1/gun base"})
    EXPECT_FALSE(Resources::getSprite(path)->image()->hasPixels()) << path;
  EXPECT_GT(partial->partialFrames(), drawn / 2) << drawn << " frames drawn";
}

}  // namespace
}  // namespace zibbo::testing
