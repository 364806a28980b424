/*
 * Exercises the loading text and the sliding tip panel on a 540 by 960 screen. A table first
 * checks the dot text as a function of seconds alone. The scene tests then load a small scene,
 * call the static show and hide functions, run frames of a sixtieth of a second and read the state
 * back through the component that ins() returns. That component is reached through static state,
 * so the fixture runs the reset hooks before and after its tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/TobbPanel.h"
#include "ui/EventSystem.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiBuilder.h"
#include "ui/UiRoot.h"

namespace zibbo {
namespace {

struct DotsCase {
  float seconds;
  const char* text;
};

class LoadingDots : public ::testing::TestWithParam<DotsCase> {};

// A step lasts 0.3 s and four texts make a round of 1.2 s. At 1.35 s, 0.15 s into the second
// round, the dots are gone; at 2.15 s, 0.95 s into it, there are three. Apart from zero, the rows
// stay off the multiples of 0.3, where float rounding could pick either neighbour.
TEST_P(LoadingDots, CountUpEveryThreeTenthsAndStartAgain) {
  EXPECT_EQ(LoadingAnimation::TextAt(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadingDots,
                         ::testing::Values(DotsCase{0.0f, "Loading"}, DotsCase{0.29f, "Loading"},
                                           DotsCase{0.31f, "Loading."}, DotsCase{0.59f, "Loading."},
                                           DotsCase{0.61f, "Loading.."}, DotsCase{0.89f, "Loading.."},
                                           DotsCase{0.91f, "Loading..."}, DotsCase{1.19f, "Loading..."},
                                           DotsCase{1.35f, "Loading"}, DotsCase{2.15f, "Loading..."}));

class OverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHooks::resetAll();
    world.input().screenWidth = 540;
    world.input().screenHeight = 960;
  }
  void TearDown() override { ResetHooks::resetAll(); }
  // beginFrame() comes last, so pointer input that a test sets before calling this still stands
  // when world.step() reads it.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.step(1.0f / 60);
      world.endOfFrame();
      world.input().beginFrame();
    }
  }
  void load(World::SceneBuilder builder) {
    world.registerScene("overlays", std::move(builder));
    world.LoadSceneNow("overlays");
  }
  World world;
};

// No scene is loaded, so ins() is null and the three calls have nothing to act on. Reaching the
// end without a crash is their check.
TEST_F(OverlaysTest, WithoutALoadingTextShowingAndHidingDoNothing) {
  EXPECT_EQ(LoadingAnimation::ins(), nullptr);
  LoadingAnimation::ShowAnimation();
  LoadingAnimation::Hide();
  TobbPanel::Show("Tip", [] {});
}

TEST_F(OverlaysTest, TheLoadingTextStartsHiddenAndCountsItsDots) {
  load([](Scene& s) { LoadingAnimation::Create(UiBuilder::Root(s, 960).gameObject()); });
  LoadingAnimation* loading = LoadingAnimation::ins();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->gameObject().activeSelf());

  LoadingAnimation::ShowAnimation();
  EXPECT_TRUE(loading->gameObject().activeSelf());
  EXPECT_EQ(loading->text()->text(), "Loading");
  step(40);  // two thirds of a second
  EXPECT_EQ(loading->text()->text(), "Loading..");
  // Showing it again while it shows starts the dots again.
  LoadingAnimation::ShowAnimation();
  EXPECT_EQ(loading->text()->text(), "Loading");
  step(81);  // 1.35 s
  EXPECT_EQ(loading->text()->text(), "Loading");
  // 101 frames since the restart make 1.68 s, which is 0.48 s into the second round, hence one
  // dot.
  step(20);
  EXPECT_EQ(loading->text()->text(), "Loading.");

  LoadingAnimation::Hide();
  EXPECT_FALSE(loading->gameObject().activeSelf());
  // While it shows it takes every tap.
  LoadingAnimation::ShowAnimation();
  EXPECT_FALSE(EventSystem::current()->RaycastAll({10, 10}).empty());
}

class TobbPanelTest : public OverlaysTest {
 protected:
  void SetUp() override {
    // The base runs first: it resets the static state and sets the screen size that the tap
    // position is later worked out from. The panel pointer can be fetched once load() has
    // returned, because the builder creates the panel.
    OverlaysTest::SetUp();
    load([](Scene& s) {
      GameObject& cam = s.CreateObject("Main Camera");
      cam.transform().setLocalPosition({0, 0, -10});
      cam.AddComponent<Camera>().setOrthographicSize(5.12f);
      UiBuilder::Root(s, 1024);
      TobbPanel::Create(s.CreateObject("tobb anchor"), {0, -1, 0}, 100);
    });
    tobb = TobbPanel::ins();
  }
  // Continue sits at the panel's right, under the message.
  void pressContinue() {
    SpriteButton* next = tobb->gameObject().Find("continue")->GetComponent<SpriteButton>();
    // Read afresh on each press, so a tap made during the slide still lands on the moving button.
    const Vec3 at = next->transform().position();
    const Vec3 p = Camera::main(world)->WorldToScreenPoint(at);
    // Down and up in the same frame make a whole tap, so one step is enough.
    world.input().pointerDown = world.input().pointerUp = true;
    world.input().pointerPosition = {p.x, p.y};
    step();
  }
  TobbPanel* tobb = nullptr;
};

TEST_F(TobbPanelTest, StartsDismissedAndSlidesInWithItsText) {
  ASSERT_NE(tobb, nullptr);
  SlidingPanel* panel = tobb->panel();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  TobbPanel::Show("GREAT job!!\n Now lets try STORY mode!", [] {});
  EXPECT_EQ(tobb->message()->text(), "GREAT job!!\n Now lets try STORY mode!");
  // Half a second covers the slide; the panel then rests at the y of -1 that was given to Create.
  step(30);
  EXPECT_TRUE(panel->isShowing());
  EXPECT_FLOAT_EQ(panel->transform().localPosition().y, -1);
}

TEST_F(TobbPanelTest, ContinueDismissesThenRunsTheCallbackOnce) {
  int ran = 0;
  // Starts true, so the check for false passes only if the callback ran and saw the panel already
  // dismissed.
  bool showingWhenRun = true;
  SlidingPanel* panel = tobb->panel();
  TobbPanel::Show("Tip: Use the BACK button to pause the game", [&] {
    ++ran;
    showingWhenRun = panel->isShowing();
  });
  step(30);
  pressContinue();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(showingWhenRun);
  pressContinue();  // while it slides away
  EXPECT_EQ(ran, 1);
  step(30);
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(TobbPanelTest, ContinueWithoutACallbackOnlyDismisses) {
  TobbPanel::Show("Tip", nullptr);
  EXPECT_FALSE(tobb->hasCallback());
  step(30);
  tobb->OnButtonTobbContinue();
  step(30);
  EXPECT_FALSE(tobb->panel()->gameObject().activeSelf());
}

}  // namespace
}  // namespace zibbo
