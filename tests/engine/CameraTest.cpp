/*
 * Checks the arithmetic of an orthographic Camera and the lookups that find cameras in a World.
 * Screen size comes from the world's input, and together with the camera's viewport it gives the
 * pixel rectangle that the conversions between screen, viewport and world work from. The lookups
 * go by drawing depth, layer mask or name, and must follow cameras as they are added, disabled or
 * destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/World.h"

namespace zibbo {
namespace {

struct CameraCase {
  int screenWidth, screenHeight;
  float size;
  Rect viewport;
  Vec3 position;
};

Camera& addCamera(World& world, const CameraCase& c) {
  // The screen size belongs to the world, so two cameras in one world share it.
  world.input().screenWidth = c.screenWidth;
  world.input().screenHeight = c.screenHeight;
  GameObject& o = world.CreateObject("Main Camera");
  o.transform().setLocalPosition(c.position);
  Camera& cam = o.AddComponent<Camera>();
  cam.setOrthographicSize(c.size);
  cam.setRect(c.viewport);
  return cam;
}

class CameraFixture : public ::testing::Test {
 protected:
  Camera& makeCamera(const CameraCase& c) { return addCamera(world, c); }
  World world;
};

void expectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The tablet's column starts at 0.125 x 1536 = 192 pixels and is 1152 wide, which over 2048 high
// is again 9:16.
const CameraCase kCases[] = {
    {540, 960, 5.12f, {0, 0, 1, 1}, {0, 0, 10}},
    {1080, 1920, 5.689f, {0, 0, 1, 1}, {0.5f, -2, 10}},
    {1536, 2048, 5.12f, {0.125f, 0, 0.75f, 1}, {0, 0, -10}},      // a 3:4 tablet's centred column
    {1125, 2436, 4.8f, {0, 0.0172f, 1, 0.9507f}, {0, 0.3f, 10}},  // a notched phone's safe area
    {1920, 1080, 3.0f, {0.5f, 0.5f, 0.5f, 0.5f}, {-4, 7, 0}},     // landscape, a quarter viewport
};

TEST(Camera, ScreenWorldAndViewportRoundTrip) {
  for (const CameraCase& c : kCases) {
    // A world of its own for each case keeps earlier cameras and screen sizes out of it.
    World local;
    Camera& cam = addCamera(local, c);
    const Rect px = cam.pixelRect();
    const std::string label = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight);
    // Both corners, the centre, a point at a fraction of a pixel, and one far off the screen: the
    // conversions must not clamp to the viewport.
    const std::vector<Vec3> screens = {{px.x, px.y, 0},
                                       {px.xMax(), px.yMax(), 1},
                                       {px.x + px.width * 0.5f, px.y + px.height * 0.5f, 10},
                                       {px.x + 17.5f, px.y + px.height * 0.3f, 2.5f},
                                       {-40, 5000, 0}};
    for (const Vec3& s : screens) {
      // Floats near 5000 are about 0.0005 apart, so the tolerance allows for a few roundings.
      expectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, 2e-3f, label + " screen");
      const Vec3 v = cam.ScreenToViewportPoint(s);
      expectNear(cam.ViewportToScreenPoint(v), s, 2e-3f, label + " viewport");
      expectNear(cam.ViewportToWorldPoint(v), cam.ScreenToWorldPoint(s), 2e-3f, label + " viewport world");
    }
    // The viewport's centre is the camera's position; its edges are one size up and down and
    // size x aspect left and right.
    const Vec3 center = cam.ViewportToWorldPoint({0.5f, 0.5f, 0});
    expectNear(center, c.position, 1e-4f, label + " centre");
    const Vec3 corner = cam.ViewportToWorldPoint({1, 1, 0});
    EXPECT_NEAR(corner.y - c.position.y, c.size, 1e-3f) << label;
    EXPECT_NEAR(corner.x - c.position.x, c.size * cam.aspect(), 1e-3f) << label;
    EXPECT_NEAR(cam.aspect(), px.width / px.height, 1e-6f) << label;
    // A screen point's z is its distance in front of a camera that looks along -z.
    EXPECT_FLOAT_EQ(cam.ScreenToWorldPoint({0, 0, 3}).z, c.position.z - 3);
  }
}

TEST_F(CameraFixture, FittedPortraitShowsTheDesignedWidth) {
  // A 9:16 screen with size 3.2 x 16/9 shows 6.4 units across.
  Camera& cam = makeCamera({1080, 1920, 3.2f * 16.0f / 9.0f, {0, 0, 1, 1}, {0, 0, 10}});
  // The size is half the height, 5.689 units; times 9/16 that is 3.2 to each side, so 6.4 across.
  EXPECT_NEAR(cam.ViewportToWorldPoint({1, 0, 0}).x - cam.ViewportToWorldPoint({0, 0, 0}).x, 6.4f, 1e-4f);
  EXPECT_NEAR(cam.pixelsPerUnit(), 1920.0f / (2 * cam.orthographicSize()), 1e-3f);
}

TEST_F(CameraFixture, ViewportIsClampedToTheScreen) {
  Camera& cam = makeCamera({100, 200, 1, {-0.5f, 0.5f, 1, 1}, {}});
  // Across, -0.5 to 0.5 is cut to 0 to 0.5, which is 50 of 100 pixels; upward, 0.5 to 1.5 is cut
  // to 0.5 to 1, the 100 pixels from 100 on.
  EXPECT_EQ(cam.pixelRect(), (Rect{0, 100, 50, 100}));
}

TEST_F(CameraFixture, ImpossibleSizeIsRefused) {
  Camera& cam = makeCamera({100, 100, 1, {0, 0, 1, 1}, {}});
  EXPECT_THROW(cam.setOrthographicSize(0), std::logic_error);
  EXPECT_THROW(cam.setOrthographicSize(-2), std::logic_error);
  // A refused size leaves the old one in place.
  EXPECT_FLOAT_EQ(cam.orthographicSize(), 1);
}

TEST_F(CameraFixture, LayersAndCameraLookups) {
  Camera& a = makeCamera({100, 100, 1, {0, 0, 1, 1}, {}});
  a.setDepth(5);
  a.setCullingMask(1u << 16);
  GameObject& ob = world.CreateObject("ui camera");
  Camera& b = ob.AddComponent<Camera>();
  b.setDepth(-1);
  // The two masks are complements, so a layer from 0 to 31 is seen by exactly one of these
  // cameras.
  b.setCullingMask(~(1u << 16));
  GameObject& oc = world.CreateObject("off camera");
  Camera& c = oc.AddComponent<Camera>();
  c.setDepth(10);
  oc.SetActive(false);

  EXPECT_TRUE(a.seesLayer(16));
  EXPECT_FALSE(a.seesLayer(0));
  EXPECT_FALSE(b.seesLayer(16));
  // The mask has 32 bits, so layers 32 and -1 are outside it and are not seen even by this nearly
  // full mask.
  EXPECT_FALSE(b.seesLayer(32));
  EXPECT_FALSE(b.seesLayer(-1));
  // Lower depth comes first, and the camera on the inactive object is left out.
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&b, &a}));
  EXPECT_EQ(Camera::main(world), &a);  // by name, though it draws last
  EXPECT_EQ(Camera::forLayer(world, 16), &a);
  EXPECT_EQ(Camera::forLayer(world, 3), &b);
  a.setCullingMask(0);
  EXPECT_EQ(Camera::forLayer(world, 16), nullptr);

  // The lookups follow cameras that come, go and are switched off or destroyed.
  oc.SetActive(true);
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&b, &a, &c}));
  b.setEnabled(false);
  world.Destroy(&oc);
  // A disabled camera and a destroyed one are both gone at once, before endOfFrame has run.
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&a}));
  world.endOfFrame();
  GameObject& od = world.CreateObject("late camera");
  Camera& d = od.AddComponent<Camera>();
  world.Destroy(&b);
  world.endOfFrame();
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&d, &a}));
  // One made in a batch, as a scene is built, is one camera.
  world.beginBatch();
  Camera& e = world.CreateObject("batch camera").AddComponent<Camera>();
  world.endBatch();
  // Neither d nor e was given a depth; they come before a at depth 5, in the order they were made.
  // A camera registered twice by the batch would show up here as a fourth entry.
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&d, &e, &a}));
}

}  // namespace
}  // namespace zibbo
