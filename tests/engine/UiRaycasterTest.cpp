/*
 * Checks which colliders lie under a screen point, in what order they are returned, and which
 * camera each hit is credited to. The fixture places two cameras over one another and target()
 * adds objects with a 2 by 2 collider, so that tests differ just in position, layer and sorting.
 * Screen point (270, 480) is the centre of the view and looks at world x and y 0, and 100 pixels
 * make one unit. names() reduces the hits to object names in the order the raycaster gives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/UiRaycaster.h"
#include "engine/World.h"

namespace zibbo {
namespace {

// Two cameras of size 4.8 (100 pixels a unit) over the default 540x960 screen: the game below,
// the UI (layer 5) above it.
class UiRaycasterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The masks are complements: the game camera leaves out layer 5 and the UI camera sees nothing
    // else. An object made by target() is thus seen by one camera unless a test changes a mask.
    game = &addCamera("game camera", 0, ~(1u << 5));
    ui = &addCamera("ui camera", 1, 1u << 5);
  }
  Camera& addCamera(const std::string& name, float depth, std::uint32_t mask) {
    GameObject& o = world.CreateObject(name);
    // Both cameras stand at z 10, so among the targets a larger z is nearer to the viewer.
    o.transform().setLocalPosition({0, 0, 10});
    Camera& c = o.AddComponent<Camera>();
    c.setOrthographicSize(4.8f);
    c.setDepth(depth);
    c.setCullingMask(mask);
    return c;
  }
  GameObject& target(const std::string& name, Vec3 position, int layer = 0, int sortingLayer = 0, int order = 0,
                     bool renderer = true) {
    GameObject& o = world.CreateObject(name);
    o.setLayer(layer);
    o.transform().setLocalPosition(position);
    o.AddComponent<BoxCollider2D>(Vec2{2, 2});
    if (renderer) {
      auto& r = o.AddComponent<SpriteRenderer>();
      r.setSortingLayer(sortingLayer);
      r.setSortingOrder(order);
    }
    return o;
  }
  std::vector<std::string> names(Vec2 screen) {
    std::vector<std::string> out;
    for (const RaycastHit& h : UiRaycaster::RaycastAll(world, screen)) out.push_back(h.gameObject->name());
    return out;
  }

  World world;
  Camera* game = nullptr;
  Camera* ui = nullptr;
};

TEST_F(UiRaycasterFixture, HitsComeTopFirst) {
  target("board", {0, 0, 0});
  target("piece far", {0, 0, -2}, 0, 0, 1);
  target("piece near", {0, 0, 2}, 0, 0, 1);
  target("piece later", {0, 0, 2}, 0, 0, 1);
  target("effect", {0, 0, -5}, 0, 3, -100);
  target("panel", {0, 0, -9}, 5, -10, 0);
  target("bare", {0, 0, 1}, 0, 0, 0, false);  // no renderer: layer 0, order 0
  // The rules apply in turn: camera depth, sorting layer, sorting order, nearness, then the later
  // created. Panel wins through the UI camera despite sorting layer -10 and z -9; effect wins on
  // sorting layer 3 despite order -100. The two pieces at z 2 tie, so the later one leads.
  EXPECT_EQ(names({270, 480}),
            (std::vector<std::string>{"panel", "effect", "piece later", "piece near", "piece far", "bare", "board"}));
  const auto hits = UiRaycaster::RaycastAll(world, {270, 480});
  EXPECT_EQ(hits.front().camera, ui);
  EXPECT_EQ(hits.back().camera, game);
  // The hit point lies on the object's own plane, not at the camera's z of 10.
  EXPECT_FLOAT_EQ(hits.back().worldPoint.z, 0);
}

TEST_F(UiRaycasterFixture, OnlyActiveCollidersUnderThePointInAViewCount) {
  GameObject& a = target("a", {0, 0, 0});
  target("b", {2.5f, 0, 0});
  target("hidden", {0, 0, 0}).SetActive(false);
  target("off", {0, 0, 0}).GetComponent<BoxCollider2D>()->setEnabled(false);
  // Box a reaches from -1 to 1, which is 100 pixels either side of the centre, so 99 is in and 101
  // is out. Box b starts at 1.5 units, or 150 pixels. The hidden and switched-off colliders cover
  // the first point too but do not count.
  EXPECT_EQ(names({270 + 99, 480}), (std::vector<std::string>{"a"}));
  EXPECT_EQ(names({270 + 101, 480}), (std::vector<std::string>{}));
  EXPECT_EQ(names({270 + 200, 480}), (std::vector<std::string>{"b"}));

  // A collider follows its object's scale, rotation and offset.
  a.transform().setLocalScale(0.5f);
  // At half scale the box reaches 0.5 units, so 50 pixels, and 60 is outside.
  EXPECT_EQ(names({270 + 60, 480}), (std::vector<std::string>{}));
  a.transform().setLocalScale(1);
  auto* box = a.GetComponent<BoxCollider2D>();
  box->setSize({4, 1});
  box->setOffset({0, 1});
  a.transform().setLocalRotation(90);  // now 1 wide and 4 high, centred one unit left
  EXPECT_EQ(names({270 - 100, 480 + 150}), (std::vector<std::string>{"a"}));
  EXPECT_EQ(names({270 + 20, 480}), (std::vector<std::string>{}));

  // The game camera shows only the left half of the screen now.
  a.transform().setLocalRotation(0);
  box->setOffset({});
  box->setSize({6, 2});
  game->setRect({0, 0, 0.5f, 1});
  EXPECT_EQ(names({270 - 10, 480}), (std::vector<std::string>{"a"}));
  // This point is just past the game camera's edge at 270. The UI camera still covers it, but its
  // mask leaves out layer 0.
  EXPECT_EQ(names({270 + 10, 480}), (std::vector<std::string>{}));
}

TEST_F(UiRaycasterFixture, AnObjectSeenByTwoCamerasIsHitOnceByTheTopOne) {
  ui->setCullingMask(~0u);
  GameObject& a = target("a", {0, 0, 0});
  const auto hits = UiRaycaster::RaycastAll(world, {270, 480});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, &a);
  // Both cameras see the object now, and the hit goes to the one with the greater depth.
  EXPECT_EQ(hits[0].camera, ui);
  // Two colliders on one object: still one hit.
  a.AddComponent<BoxCollider2D>(Vec2{1, 1});
  EXPECT_EQ(UiRaycaster::RaycastAll(world, {270, 480}).size(), 1u);
}

}  // namespace
}  // namespace zibbo
