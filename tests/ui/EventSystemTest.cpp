/*
 * Sends simulated taps through the UI event system and checks which button, if any, gets the
 * click. The tests place buttons under the fixture's root, tap points measured from the root's
 * centre, which screen() turns into pixels, and compare counters raised by the buttons' listeners.
 * The later tests add a world camera with a sprite button, to show that the global input block
 * silences that button and leaves the interface's own working.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/CanvasGroup.h"
#include "ui/RectMask.h"
#include "ui/SpriteButton.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"

namespace zibbo {
namespace {

class EventSystemTest : public test::UiFixture {
 protected:
  // The listener holds a reference to clicks, so the counter must outlive every later tap. The
  // button measures 200 by 100 around the given point: at {0, 0} it takes taps from -100 to 100
  // across and from -50 to 50 up.
  UiButton& button(GameObject& parent, const std::string& name, Vec2 at, int& clicks) {
    UiButton& b = UiBuilder::Button(parent, name, name, "button green", {200, 100});
    b.gameObject().GetComponent<RectTransform>()->setAnchoredPosition(at);
    b.onClick().AddListener([&clicks] { ++clicks; });
    return b;
  }
};

TEST_F(EventSystemTest, ATapOnAButtonClicksIt) {
  int clicks = 0;
  UiButton& b = button(rootObject(), "play", {0, 0}, clicks);
  tap(screen({10, 10}));
  EXPECT_EQ(clicks, 1);
  // Let go somewhere else: no click, and the pressed look goes away.
  press(screen({0, 0}));
  EXPECT_TRUE(b.pressed());
  // A click needs the release on the button too; {0, 300} is far above its top edge at 50.
  release(screen({0, 300}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.pressed());
  // Off the button entirely.
  tap(screen({150, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AModalPanelSwallowsTapsMeantForWhatLiesUnderIt) {
  int behind = 0, ok = 0;
  button(rootObject(), "behind", {0, 0}, behind);
  RectTransform& modal = UiBuilder::Rect(rootObject(), "modal");
  UiBuilder::ModalBlocker(modal.gameObject());
  UiImage& box = UiBuilder::Image(modal.gameObject(), "box", "panel");
  // The box spans y 50 to 350, so it leaves the behind button uncovered and only the blocker can
  // stop that tap. The ok button's centre is at 200 - 50 = 150, where the second tap lands.
  box.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {400, 300});
  button(box.gameObject(), "ok", {0, -50}, ok);
  frame();

  const std::vector<RaycastHit> hits = EventSystem::current()->RaycastAll(screen({0, 0}));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), "modal blocker");

  tap(screen({0, 0}));  // on the behind button, under the dimmed layer
  tap(screen({0, 150}));
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(ok, 1);

  modal.gameObject().SetActive(false);
  tap(screen({0, 0}));
  EXPECT_EQ(behind, 1);
}

TEST_F(EventSystemTest, AGroupThatLetsThePointerThroughIsNotAModal) {
  int behind = 0;
  button(rootObject(), "behind", {0, 0}, behind);
  RectTransform& overlay = UiBuilder::Rect(rootObject(), "overlay");
  UiBuilder::ModalBlocker(overlay.gameObject());
  auto& group = overlay.gameObject().AddComponent<CanvasGroup>();
  // The group sits on the blocker's own object, so letting raycasts through takes the blocker out
  // of the way although it is still active and in front.
  group.setBlocksRaycasts(false);
  tap(screen({0, 0}));
  EXPECT_EQ(behind, 1);
  group.setBlocksRaycasts(true);
  tap(screen({0, 0}));
  EXPECT_EQ(behind, 1);
}

TEST_F(EventSystemTest, AButtonThatIsNotInteractableDoesNothing) {
  int clicks = 0;
  UiButton& b = button(rootObject(), "b", {0, 0}, clicks);
  b.setInteractable(false);
  tap(screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_NE(b.targetGraphic()->stateTint(), Color::white());
  b.setInteractable(true);
  // The button itself is interactable again, so only the group on its parent can hold the click
  // back. Both must allow it.
  auto& group = rootObject().AddComponent<CanvasGroup>();
  group.setInteractable(false);
  tap(screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  group.setInteractable(true);
  tap(screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MaskedPartsOfAListTakeNoTaps) {
  RectTransform& view = UiBuilder::Rect(rootObject(), "view");
  view.place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 200});
  view.gameObject().AddComponent<RectMask>();
  int inside = 0, outside = 0;
  button(view.gameObject(), "inside", {0, 0}, inside);
  // The view ends at y 100 and this button spans 200 to 300, so all of it is masked.
  button(view.gameObject(), "outside", {0, 250}, outside);  // beyond the view's top
  tap(screen({0, 0}));
  tap(screen({0, 250}));
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 0);
}

TEST_F(EventSystemTest, ListenersCanBeRemovedAndReplaced) {
  int first = 0, second = 0, third = 0;
  UiButton& b = button(rootObject(), "b", {0, 0}, first);
  const auto id = b.onClick().AddListener([&] { ++second; });
  tap(screen({0, 0}));
  EXPECT_TRUE(b.onClick().RemoveListener(id));
  EXPECT_FALSE(b.onClick().RemoveListener(id));
  tap(screen({0, 0}));
  // SetListener drops the listeners already there, the helper's counter included: first sees taps
  // one and two, second only tap one, third only tap three.
  b.onClick().SetListener([&] { ++third; });
  tap(screen({0, 0}));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 1);
  EXPECT_EQ(b.onClick().listenerCount(), 1u);
}

// The 2D toolkit's buttons live in the world under a world camera; the retained-mode UI's
// under the root's camera. One switch stops the first kind only.
class InputBlockTest : public EventSystemTest {
 protected:
  void SetUp() override {
    EventSystemTest::SetUp();
    GameObject& cam = world.CreateObject("Main Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().setOrthographicSize(5);  // 100 pixels a unit
    GameObject& toolkit = world.CreateObject("toolkit");
    sprite = &SpriteButton::Create(toolkit, "sprite button", "Go", "button green", {2, 1});
    // The camera shows 10 units over 1000 pixels of height, so 3 units below the centre is 500 - 3
    // * 100 = 200.
    sprite->gameObject().transform().setLocalPosition({0, -3, 0});  // screen (250, 200)
    sprite->onClick().AddListener([this] { ++spriteClicks; });
    button(rootObject(), "ui button", {0, 300}, uiClicks);  // screen (250, 800)
  }
  SpriteButton* sprite = nullptr;
  int spriteClicks = 0, uiClicks = 0;
};

TEST_F(InputBlockTest, TheGlobalBlockStopsTheToolkitButNotTheRetainedUi) {
  tap({250, 200});
  tap({250, 800});
  EXPECT_EQ(spriteClicks, 1);
  EXPECT_EQ(uiClicks, 1);

  GlobalInputBlock::setBlocked(true);
  tap({250, 200});
  tap({250, 800});
  EXPECT_EQ(spriteClicks, 1);
  EXPECT_EQ(uiClicks, 2);
  EXPECT_FALSE(sprite->pressed());

  GlobalInputBlock::setBlocked(false);
  tap({250, 200});
  EXPECT_EQ(spriteClicks, 2);
}

TEST_F(InputBlockTest, ABlockThatComesOnDuringAPressStopsTheClick) {
  press({250, 200});
  EXPECT_TRUE(sprite->pressed());
  // The press was accepted before the block, yet the release must neither click nor leave the
  // button looking pressed.
  GlobalInputBlock::setBlocked(true);
  release({250, 200});
  EXPECT_EQ(spriteClicks, 0);
  EXPECT_FALSE(sprite->pressed());
}

TEST_F(InputBlockTest, ATurnedOffToolkitButtonDoesNothing) {
  sprite->setControlIsEnabled(false);
  tap({250, 200});
  EXPECT_EQ(spriteClicks, 0);
}

}  // namespace
}  // namespace zibbo
