#include <gtest/gtest.h>

#include "core/Services.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/sdl/SdlDisplay.h"
#include "frontend/DemoScene.h"
#include "support/GoldenImage.h"
#include "ui/UiSkin.h"

namespace zibbo {
namespace {

// Half a second into the demo scene, drawn by the software renderer as the game draws it:
// the 2D panel has slid in, the pieces show their first faces.
TEST(DemoScenePicture, LooksAsItDid) {
  ResetHooks::resetAll();
  auto display = SdlDisplay::offscreen(540, 960);
  ASSERT_NE(display, nullptr);
  {
    World world;
    world.registerScene(DemoScene::kName, &DemoScene::Build);
    display->syncScreenSize(world);
    world.LoadSceneNow(DemoScene::kName);
    for (int i = 0; i < 30; ++i) {
      world.step(1.0f / 60.0f);
      display->draw(world);
      world.endOfFrame();
    }
    Image frame;
    ASSERT_TRUE(display->readPixels(frame));
    // Text is drawn by the system's font and the art by its painters: small drifts pass.
    EXPECT_TRUE(test::GoldenImage::matches(frame, "demo_scene.png", {24, 0.01}));
  }
  ResetHooks::resetAll();
  Resources::clear();
}

}  // namespace
}  // namespace zibbo
