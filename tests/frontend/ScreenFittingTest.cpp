/*
 * Checks how cameras, the UI root, safe-area panels and button colliders adapt to screens of
 * different shapes. Three tables feed the static calculations with screen sizes and compare the
 * results with worked values. The scene tests then attach the same kinds of component to objects
 * in a world and read the outcome after loading. There the order matters: the UI root has to be
 * fitted while the main camera still covers the whole screen, and placed objects have to follow
 * the camera after it is fitted.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Services.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "frontend/CameraColliderCompensate.h"
#include "frontend/FixedCameraWidth.h"
#include "frontend/FixedUIRootWidth.h"
#include "frontend/SafeArea.h"
#include "frontend/StatusBarCamera.h"
#include "ui/RectTransform.h"
#include "ui/ScreenPlacement.h"
#include "ui/UiBuilder.h"
#include "ui/UiRoot.h"

namespace zibbo {
namespace {

// The safe area is in pixels, the viewport in fractions of the screen, and size is the
// orthographic size, half the height drawn in world units.
struct CameraCase {
  std::string name;
  int width, height;
  Rect safeArea;
  Rect viewport;
  float size;
};

class CameraFitting : public ::testing::TestWithParam<CameraCase> {};

// The fixed camera width on a full-screen camera: the viewport and size for each screen, and
// always 6.4 units across the part it draws.
TEST_P(CameraFitting, FitsTheWidthInsideTheSafeArea) {
  const CameraCase& c = GetParam();
  const auto fit = FixedCameraWidth::Compute(5.12f, c.safeArea, static_cast<float>(c.width),
                                             static_cast<float>(c.height), c.width, c.height);
  EXPECT_NEAR(fit.viewport.x, c.viewport.x, 1e-5f);
  EXPECT_NEAR(fit.viewport.y, c.viewport.y, 1e-5f);
  EXPECT_NEAR(fit.viewport.width, c.viewport.width, 1e-5f);
  EXPECT_NEAR(fit.viewport.height, c.viewport.height, 1e-5f);
  EXPECT_NEAR(fit.size, c.size, 1e-3f);
  // Width over height of the part drawn, in pixels. Twice the size is the height in units, so
  // multiplying by this gives the width. Every row of the table comes out below 1, landscape
  // included, so the width check runs for all of them.
  const float aspect =
      (fit.viewport.width * static_cast<float>(c.width)) / (fit.viewport.height * static_cast<float>(c.height));
  if (aspect < 1) {
    EXPECT_NEAR(2 * fit.size * aspect, 6.4f, 1e-4f);
  }
}

// A safe area no wider than 9:16 becomes the viewport, and the size is 3.2 divided by its aspect.
// A wider one gives way to a centred column of full screen height, whose width is 9/16 of the safe
// area's height. For 1000x1600 with 1200 safe, that is 675 pixels: 0.675 of the width, starting at
// (1 - 0.675) / 2 = 0.1625.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraFitting,
    ::testing::Values(
        CameraCase{"phone9x16", 1080, 1920, {0, 0, 1080, 1920}, {0, 0, 1, 1}, 3.2f * 16 / 9},
        CameraCase{"tablet3x4", 1536, 2048, {0, 0, 1536, 2048}, {0.125f, 0, 0.75f, 1}, 3.2f * 16 / 9},
        // 1125x2436 with the notch and the home bar taken off the top and bottom.
        CameraCase{"notchedPhone",
                   1125,
                   2436,
                   {0, 102, 1125, 2202},
                   {0, 102.0f / 2436, 1, 2202.0f / 2436},
                   3.2f * 2202 / 1125},
        CameraCase{"tallPhoneNoNotch", 1080, 2340, {0, 0, 1080, 2340}, {0, 0, 1, 1}, 3.2f * 2340 / 1080},
        // Wider than 9:16 only because of the safe area: the column replaces it.
        CameraCase{
            "safeAreaWiderThanColumn", 1000, 1600, {0, 200, 1000, 1200}, {0.1625f, 0, 0.675f, 1}, 3.2f * 1600 / 675},
        CameraCase{"landscape",
                   1920,
                   1080,
                   {0, 0, 1920, 1080},
                   {0.341796875f, 0, 0.31640625f, 1},
                   3.2f / (0.31640625f * 1920 / 1080)}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

struct RootCase {
  std::string name;
  int designHeight;
  float aspect;
  int fitted;
};

class RootFitting : public ::testing::TestWithParam<RootCase> {};

// The design height is scaled by 640/1024 to a whole number, then divided by the aspect and cut to
// a whole number again. 1024 gives 640, and 640 / 0.75 = 853.3 becomes 853. Cutting only at the
// end would turn the 1100 row's 1374 into 1375. In landscape the 640 is multiplied by the aspect,
// so 16:9 gives the same 1137 as 9:16.
TEST_P(RootFitting, KeepsTheRootAbout640Wide) {
  const RootCase& c = GetParam();
  EXPECT_EQ(FixedUIRootWidth::FittedHeight(c.designHeight, c.aspect), c.fitted);
}

INSTANTIATE_TEST_SUITE_P(Table, RootFitting,
                         ::testing::Values(RootCase{"phone9x16", 1024, 0.5625f, 1137},
                                           RootCase{"tablet3x4", 1024, 0.75f, 853},
                                           RootCase{"tallPhone", 1024, 1125.0f / 2436, 1385},
                                           // 1100 x 640 is 704000, and 687 whole when divided by 1024.
                                           RootCase{"wholeQuotientFirst", 1100, 0.5f, 1374},
                                           RootCase{"square", 1024, 1.0f, 640},
                                           RootCase{"landscape", 1024, 16.0f / 9, 1137}),
                         [](const ::testing::TestParamInfo<RootCase>& info) { return info.param.name; });

struct SafeCase {
  std::string name;
  Rect safeArea;
  bool conformX, conformY;
  Vec2 min, max;
};

class SafeAreaAnchors : public ::testing::TestWithParam<SafeCase> {};

// Anchors are the safe area's edges as fractions of a 1000x2000 screen. The rectangle holds a
// position and a size, so the top edge is (100 + 1700) / 2000 = 0.9. An axis that isn't followed
// runs from 0 to 1.
TEST_P(SafeAreaAnchors, StretchOverTheAxesItFollows) {
  const SafeCase& c = GetParam();
  const auto a = SafeArea::Compute(c.safeArea, 1000, 2000, c.conformX, c.conformY);
  EXPECT_FLOAT_EQ(a.min.x, c.min.x);
  EXPECT_FLOAT_EQ(a.min.y, c.min.y);
  EXPECT_FLOAT_EQ(a.max.x, c.max.x);
  EXPECT_FLOAT_EQ(a.max.y, c.max.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SafeAreaAnchors,
    ::testing::Values(SafeCase{"both", {50, 100, 900, 1700}, true, true, {0.05f, 0.05f}, {0.95f, 0.9f}},
                      SafeCase{"verticalOnly", {50, 100, 900, 1700}, false, true, {0, 0.05f}, {1, 0.9f}},
                      SafeCase{"horizontalOnly", {50, 100, 900, 1700}, true, false, {0.05f, 0}, {0.95f, 1}},
                      SafeCase{"neitherCoversTheScreen", {50, 100, 900, 1700}, false, false, {0, 0}, {1, 1}}),
    [](const ::testing::TestParamInfo<SafeCase>& info) { return info.param.name; });

// The components in a scene: a 9:19.5 screen of 540x1170 with the safe area taken in by 60
// pixels at the top.
class FittingScene : public ::testing::Test {
 protected:
  // The screen and safe area have to be set before a test loads its scene, as most of the tests
  // read the fitted values straight after loading, without running a frame.
  void SetUp() override {
    ResetHooks::resetAll();
    world.input().screenWidth = 540;
    world.input().screenHeight = 1170;
    world.input().safeArea = {0, 0, 540, 1110};
  }
  void TearDown() override { ResetHooks::resetAll(); }
  // Puts exactly one fitting component on the camera: the status bar one or the fixed width one.
  Camera& mainCamera(Scene& scene, bool statusBar = false) {
    GameObject& o = scene.CreateObject("Main Camera");
    o.transform().setLocalPosition({0, 0, -10});
    Camera& c = o.AddComponent<Camera>();
    if (statusBar)
      o.AddComponent<StatusBarCamera>();
    else
      o.AddComponent<FixedCameraWidth>();
    return c;
  }
  UiRoot& root(Scene& scene) {
    UiRoot& r = UiBuilder::Root(scene, 1024);
    r.gameObject().AddComponent<FixedUIRootWidth>();
    return r;
  }
  // The builders capture the tests' local variables by reference. That works because LoadSceneNow
  // runs the builder before returning, while those variables still exist.
  void load(const std::string& name, World::SceneBuilder builder) {
    world.registerScene(name, std::move(builder));
    world.LoadSceneNow(name);
  }
  World world;
};

// The UI root is fitted first whichever object the scene makes first, so it reads the main
// camera over the whole screen, before the camera takes the safe area.
TEST_F(FittingScene, TheUiRootIsFittedBeforeTheCameraInEitherOrder) {
  UiRoot* first = nullptr;
  UiRoot* second = nullptr;
  Camera* camera = nullptr;
  load("camera first", [&](Scene& s) {
    camera = &mainCamera(s);
    first = &root(s);
  });
  // 640 / (540 / 1170) gives 1386. Had the root read the camera after it took the safe area, 640 /
  // (540 / 1110) would give 1315; the inequality below makes sure the two outcomes can be told
  // apart.
  const int fitted = FixedUIRootWidth::FittedHeight(1024, 540.0f / 1170.0f);
  EXPECT_EQ(first->designHeight(), fitted);
  EXPECT_NE(fitted, FixedUIRootWidth::FittedHeight(1024, 540.0f / 1110.0f));
  EXPECT_NEAR(camera->rect().height, 1110.0f / 1170.0f, 1e-5f);
  EXPECT_NEAR(camera->orthographicSize(), 3.2f * 1110 / 540, 1e-3f);
  // The second scene makes the root before the camera and must reach the same height. The pointers
  // from the first scene aren't used after this load.
  load("root first", [&](Scene& s) {
    second = &root(s);
    mainCamera(s);
  });
  EXPECT_EQ(second->designHeight(), fitted);
}

// The corner object is made before the camera, yet must end up at the edges of the fitted view:
// 3.2 units left of the centre and 3.2 * 1110 / 540 = 6.58 above it.
TEST_F(FittingScene, PlacementsFollowTheFittedCamera) {
  GameObject* corner = nullptr;
  load("placed", [&](Scene& s) {
    corner = &s.CreateObject("corner");
    corner->AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Left, ScreenPlacement::Vertical::Top);
    mainCamera(s);
  });
  EXPECT_NEAR(corner->transform().position().x, -3.2f, 1e-4f);
  EXPECT_NEAR(corner->transform().position().y, 3.2f * 1110 / 540, 1e-3f);
}

TEST_F(FittingScene, TheStatusBarCameraKeepsItsBottomEdge) {
  Camera* camera = nullptr;
  load("status", [&](Scene& s) { camera = &mainCamera(s, true); });
  // This camera fits a half width of 3.0, not 3.2, which gives a size of 6.17. Raising its centre
  // to 6.17 - 4.8 = 1.37 keeps the bottom edge at -4.8 whatever the size.
  const float size = 3.0f * 1110 / 540;
  EXPECT_NEAR(camera->orthographicSize(), size, 1e-3f);
  EXPECT_NEAR(camera->transform().position().y, size - 4.8f, 1e-4f);
  EXPECT_NEAR(camera->transform().position().y - size, -4.8f, 1e-4f);
}

TEST_F(FittingScene, ASafeAreaPanelStretchesOverTheSafeArea) {
  RectTransform* panel = nullptr;
  GameObject* stray = nullptr;
  load("safe", [&](Scene& s) {
    // A design height equal to the screen's 1170 pixels makes one UI unit one pixel, so the
    // panel's size can be compared with the safe area directly.
    UiRoot& r = UiBuilder::Root(s, 1170);
    panel = &UiBuilder::Rect(r.gameObject(), "safe");
    panel->gameObject().AddComponent<SafeArea>().setConformX(false);
    stray = &s.CreateObject("no layout");
    stray->AddComponent<SafeArea>();
  });
  EXPECT_FLOAT_EQ(panel->anchorMax().y, 1110.0f / 1170.0f);
  EXPECT_FLOAT_EQ(panel->size().y, 1110);
  EXPECT_FLOAT_EQ(panel->size().x, 540);
  EXPECT_EQ(panel->GetComponent<SafeArea>()->lastSafeArea(), (Rect{0, 0, 540, 1110}));
  // Without a RectTransform beside it, SafeArea asks for its object to be destroyed. No frame has
  // run yet, so the request can still be read from the object.
  EXPECT_TRUE(stray->destroyRequested());
}

TEST_F(FittingScene, AButtonsTouchAreaFollowsTheCameraSizeOnce) {
  BoxCollider2D* collider = nullptr;
  CameraColliderCompensate* fix = nullptr;
  load("buttons", [&](Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().setOrthographicSize(6.0f);
    GameObject& b = s.CreateObject("button");
    b.transform().setLocalPosition({1.0f, -2.0f, 0});
    collider = &b.AddComponent<BoxCollider2D>();
    fix = &b.AddComponent<CameraColliderCompensate>();
  });
  world.step(1.0f / 60);
  EXPECT_TRUE(fix->init());
  // The offset is p - size * p / 4.8 on each axis, which is zero at a size of 4.8. Here x gives 1
  // - 1.25 = -0.25 and y gives -2 + 2.5 = 0.5.
  EXPECT_NEAR(collider->offset().x, 1.0f - 6.0f * 1.0f / 4.8f, 1e-5f);
  EXPECT_NEAR(collider->offset().y, -2.0f - 6.0f * -2.0f / 4.8f, 1e-5f);
  // Clearing the offset by hand shows whether the next frame writes it again; it must stay zero,
  // since the correction is applied once.
  collider->setOffset({});
  world.step(1.0f / 60);
  EXPECT_EQ(collider->offset(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace zibbo
