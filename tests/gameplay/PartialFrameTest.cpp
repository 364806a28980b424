#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/sdl/SdlDisplay.h"
#include "gameplay/board/GameStats.h"
#include "support/ImageCompare.h"

namespace zibbo::testing {
namespace {

// The play screen drawn twice, frame by frame: once as the game draws it (only what changed)
// and once whole. Through the top bar sliding in, shots flying and bursting, the pause panel
// and back, every frame matches to the pixel, and most are drawn in part.
TEST_F(GameSceneTest, FramesDrawnInPartLookLikeTheSameFramesDrawnWhole) {
  auto partial = SdlDisplay::offscreen(540, 960);
  auto whole = SdlDisplay::offscreen(540, 960);
  ASSERT_TRUE(partial && whole);
  whole->setPartialFrames(false);
  partial->syncScreenSize(world);
  GameManager& gm = start(GameModeEnum::Classic, 4242);
  int compared = 0, drawn = 0;
  Image a, b;
  const auto frame = [&] {
    drawn += partial->draw(world) ? 1 : 0;
    whole->invalidate();
    whole->draw(world);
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
  EXPECT_GT(partial->partialFrames(), drawn / 2) << drawn << " frames drawn";
}

}  // namespace
}  // namespace zibbo::testing
