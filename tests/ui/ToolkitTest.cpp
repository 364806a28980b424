/*
 * Checks the widgets that live in the world, seen by a camera, and not under the UI root. SetUp
 * adds that camera and an empty parent object to the fixture's world; the tests build a widget
 * there, send it pointer input in screen pixels or call it directly, and read its state and the
 * events it reported. Animated panels are checked by counting frames of 1/60 s, and screen
 * placements by changing the camera's size.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Camera.h"
#include "ui/ScreenPlacement.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteSlider.h"
#include "ui/SpriteToggleButton.h"

namespace zibbo {
namespace {

// The 2D toolkit in the world: a camera 10 units tall at the origin (100 pixels a unit).
class ToolkitTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameObject& cam = world.CreateObject("Main Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    // The size is half the height, so 5 shows 10 units over 1000 pixels. The 500 pixels of width
    // show 5 units, x from -2.5 to 2.5, and the world's origin falls on pixel (250, 500).
    camera->setOrthographicSize(5);
    toolkit = &world.CreateObject("toolkit");
  }
  Camera* camera = nullptr;
  GameObject* toolkit = nullptr;
};

TEST_F(ToolkitTest, APanelBringsInAndDismissesInAThirdOfASecond) {
  SlidingPanel& panel = SlidingPanel::Create(*toolkit, "panel", {0, 1, 0}, {4, 2}, "panel", {0, -8, 0}, 10);
  int in = 0, out = 0;
  panel.onBroughtIn().AddListener([&] { ++in; });
  panel.onDismissed().AddListener([&] { ++out; });
  panel.DismissImmediate();
  EXPECT_FALSE(panel.gameObject().activeSelf());

  panel.BringIn();
  EXPECT_TRUE(panel.gameObject().activeSelf());
  frames(6);  // 0.1 s
  EXPECT_LT(panel.transform().localPosition().y, 0.9f);
  EXPECT_TRUE(panel.transitioning());
  // 22 frames in all, about 0.367 s.
  frames(16);  // past 0.35 s
  EXPECT_FLOAT_EQ(panel.transform().localPosition().y, 1);
  EXPECT_EQ(in, 1);
  EXPECT_TRUE(panel.isShowing());

  panel.Dismiss();
  // 12 frames are 0.2 s, so the panel is still moving and must stay active. The 10 after them pass
  // 0.35 s, and it rests at 1 - 8 = -7.
  frames(12);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  frames(10);
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(panel.transform().localPosition().y, -7);
  // The DismissImmediate at the start must not report, or this would be 2.
  EXPECT_EQ(out, 1);
}

TEST_F(ToolkitTest, BringingInAPanelOnItsWayOutTurnsItBack) {
  SlidingPanel& panel = SlidingPanel::Create(*toolkit, "panel", {0, 1, 0}, {4, 2}, "panel", {0, -8, 0}, 10);
  int out = 0;
  panel.onDismissed().AddListener([&] { ++out; });
  panel.Dismiss();
  // About 0.17 s, near the middle of the way out.
  frames(10);
  const float midway = panel.transform().localPosition().y;
  EXPECT_LT(midway, 1);
  panel.BringIn();
  frame();
  EXPECT_GT(panel.transform().localPosition().y, midway - 0.5f);  // from where it was, not from off screen
  frames(30);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(panel.transform().localPosition().y, 1);
  // The way out was cut short, so its end must not be reported later either.
  EXPECT_EQ(out, 0);
}

TEST_F(ToolkitTest, ATwoStateToggleButtonFlipsOnATap) {
  SpriteToggleButton& toggle = SpriteToggleButton::Create(*toolkit, "music", {2, 1});
  std::vector<int> heard;
  toggle.onStateChanged().AddListener([&](int s) { heard.push_back(s); });
  EXPECT_EQ(toggle.StateName(), "On");
  // The button sits at the world's origin, which is this pixel. State 0 is "On" and state 1 is
  // "Off".
  tap({250, 500});
  EXPECT_EQ(toggle.StateNum(), 1);
  EXPECT_EQ(toggle.StateName(), "Off");
  EXPECT_TRUE(toggle.SetToggleState("On"));
  // An unknown name is refused and leaves the state as it was, while a number out of range throws,
  // as the last line checks.
  EXPECT_FALSE(toggle.SetToggleState("Loud"));
  EXPECT_EQ(heard, std::vector<int>{1});  // set by code: no report
  GlobalInputBlock::setBlocked(true);
  tap({250, 500});
  EXPECT_EQ(toggle.StateNum(), 0);
  EXPECT_THROW(toggle.SetToggleState(2), std::logic_error);
}

TEST_F(ToolkitTest, ASliderFollowsTapsAndDrags) {
  SpriteSlider& slider = SpriteSlider::Create(*toolkit, "volume", 4, 0.5f);  // x -2..2: pixels 50..450
  std::vector<float> heard;
  slider.onValueChanged().AddListener([&](float v) { heard.push_back(v); });
  // The value is the distance along the track: (350 - 50) / 400 = 0.75. In the same way the drag
  // to 100 gives 50 / 400 = 0.125, and its drift in y changes nothing.
  tap({350, 500});
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  drag({350, 500}, {100, 510}, 5);
  EXPECT_FLOAT_EQ(slider.value(), 0.125f);
  drag({100, 500}, {600, 500}, 5);  // beyond the end
  EXPECT_FLOAT_EQ(slider.value(), 1);
  EXPECT_FLOAT_EQ(heard.back(), 1);
  GlobalInputBlock::setBlocked(true);
  // Without the block this tap at the middle would set 0.5.
  tap({250, 500});
  EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(ToolkitTest, PlacementsKeepToTheScreenEdgesWhenTheCameraChanges) {
  GameObject& corner = toolkit->CreateChild("corner");
  auto& placement = corner.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Right,
                                                         ScreenPlacement::Vertical::Top, Vec2{-0.5f, -0.5f});
  // The right edge is at 2.5 and the top at 5; the offset takes 0.5 from each. No frame has run,
  // so adding the component is enough to place the object.
  EXPECT_FLOAT_EQ(corner.transform().position().x, 2.0f);
  EXPECT_FLOAT_EQ(corner.transform().position().y, 4.5f);
  GameObject& child = corner.CreateChild("bottom");
  child.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Bottom);
  camera->setOrthographicSize(10);
  ScreenPlacement::RecomputeAll(world);
  EXPECT_FLOAT_EQ(corner.transform().position().x, 4.5f);
  EXPECT_FLOAT_EQ(corner.transform().position().y, 9.5f);
  // The child hangs under the corner but is placed against the screen. The corner has to be placed
  // first, because moving it afterwards would carry the child off the edge.
  EXPECT_FLOAT_EQ(child.transform().position().y, -10);
  camera->setOrthographicSize(5);
  placement.PositionOnScreenRecursively();
  EXPECT_FLOAT_EQ(child.transform().position().y, -5);
}

}  // namespace
}  // namespace zibbo
