// The tap recogniser, the two control schemes of the playfield's frame step, and the aim line.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "engine/LineRenderer.h"
#include "gameplay/board/Aimer.h"

namespace zibbo::testing {
namespace {

using T = ZibboTypeEnum;
using Rows = std::vector<std::string>;

const Rows kBoard = {"123456712", "234567123"};

// The recogniser alone, fed snapshots one frame of 1/60 s apart.
class Recogniser : public ::testing::Test {
 protected:
  // A mouse press held `frames` frames, moving evenly by (dx, dy) pixels, then lifted.
  std::vector<Gesture> mousePress(int frames, float dx, float dy) {
    InputSnapshot in;
    in.pointerDown = in.pointerHeld = true;
    in.pointerPosition = {100, 100};
    std::vector<Gesture> all;
    auto step = [&] {
      for (const Gesture& g : r.RecordAndCalculateGestures(in, now)) all.push_back(g);
      in.beginFrame();
      now += 1.0f / 60.0f;
    };
    step();
    for (int i = 1; i <= frames; ++i) {
      in.pointerPosition = {100 + dx * static_cast<float>(i) / static_cast<float>(frames),
                            100 + dy * static_cast<float>(i) / static_cast<float>(frames)};
      if (i == frames) {
        in.pointerUp = true;
        in.pointerHeld = false;
      }
      step();
    }
    return all;
  }

  TouchGesturesSimplified r;
  float now = 10.0f;
};

struct PressCase {
  const char* what;
  int frames;
  float dx, dy;  // pixels on the 540 x 960 screen
  bool tap;
};

class Presses : public Recogniser, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Presses, ShortPressesThatHardlyMoveAreTaps) {
  const PressCase& c = GetParam();
  const auto gestures = mousePress(c.frames, c.dx, c.dy);
  if (c.tap) {
    ASSERT_EQ(gestures.size(), 1u) << c.what;
    EXPECT_EQ(gestures[0].type, GestureType::Tap) << c.what;
    EXPECT_FLOAT_EQ(gestures[0].start.x, 100.0f) << c.what;
  } else {
    EXPECT_TRUE(gestures.empty()) << c.what;
  }
  EXPECT_TRUE(r.trackedTouches.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Presses,
    ::testing::Values(PressCase{"0.2 s, 4 % of the width", 12, 0.04f * 540, 0, true},
                      PressCase{"0.2 s, 6 % of the width", 12, 0.06f * 540, 0, false},
                      PressCase{"0.2 s, 4 % of the height", 12, 0, 0.04f * 960, true},
                      PressCase{"0.2 s, 3 % of each: 4.2 % in all", 12, 0.03f * 540, 0.03f * 960, true},
                      PressCase{"0.2 s, 4 % of each: 5.7 % in all", 12, 0.04f * 540, 0.04f * 960, false},
                      PressCase{"held still 0.3 s: dropped at 0.25 s", 18, 0, 0, false},
                      PressCase{"a single frame", 1, 0, 0, true}));

TEST_F(Recogniser, FingersAreTrackedFromTheirFirstPhase) {
  InputSnapshot in;
  auto frame = [&](std::vector<Touch> touches) {
    in.touches = std::move(touches);
    auto out = r.RecordAndCalculateGestures(in, now);
    now += 1.0f / 60.0f;
    return out;
  };
  // A finger first seen moving is never tracked; one that began is, and ends as a tap.
  EXPECT_TRUE(frame({{1, TouchPhase::Moved, {50, 50}, {}}, {2, TouchPhase::Began, {200, 200}, {}}}).empty());
  EXPECT_FALSE(r.trackedTouches.contains(1));
  EXPECT_TRUE(frame({{2, TouchPhase::Moved, {205, 200}, {}}}).empty());
  const auto ended = frame({{2, TouchPhase::Ended, {205, 200}, {}}});
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].type, GestureType::Tap);
  EXPECT_FLOAT_EQ(ended[0].direction.x, 5.0f);

  // Cancelled, or older than 0.25 s, gives nothing.
  frame({{3, TouchPhase::Began, {10, 10}, {}}});
  EXPECT_TRUE(frame({{3, TouchPhase::Canceled, {10, 10}, {}}}).empty());
  EXPECT_FALSE(r.trackedTouches.contains(3));
  frame({{4, TouchPhase::Began, {10, 10}, {}}});
  now += 0.3f;
  EXPECT_TRUE(frame({{4, TouchPhase::Ended, {10, 10}, {}}}).empty());
  EXPECT_TRUE(r.trackedTouches.empty());
}

// The frame step with pointer input, on a board, with the launcher loaded.
class Aiming : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    world.CreateObject("tap to fire");
    GameObject& aimer = world.CreateObject("Aimer");
    line = &aimer.AddComponent<LineRenderer>();
    aimer.AddComponent<Aimer>();
    startRound(42u, kBoard);
  }
  float angle() { return gun().gunAngleRad; }
  LineRenderer* line = nullptr;
  // A press at `from` moving by `dxPixels` in `frames` equal moves, then lifted.
  void drag(Vec2 from, float dxPixels, int frames) {
    down(from);
    frame();
    for (int i = 1; i <= frames; ++i) {
      moveTo({from.x + dxPixels * static_cast<float>(i) / static_cast<float>(frames), from.y});
      frame();
    }
    up();
    frame();
  }
};

TEST_F(Aiming, TapAndDragFiresOnAShortTapOnly) {
  gm->controlScheme = Controls::TAP_AND_DRAG;
  // Held 0.3 s: aims only.
  tapAt({270, 300}, 18);
  EXPECT_EQ(stats().zibbosUsed, 0);
  EXPECT_FALSE(board().zibboBeingFired);

  // 0.2 s with 4 % travel: a tap, and a shot.
  const T loaded = gun().zibboNextToFire->type;
  drag({270, 300}, 0.04f * 540, 11);
  EXPECT_EQ(stats().zibbosUsed, 1);
  ASSERT_TRUE(board().zibboBeingFired);
  EXPECT_EQ(board().zibboBeingFired->type, loaded);
  EXPECT_EQ(playfield->lastFiredType, loaded);
  EXPECT_FLOAT_EQ(playfield->lastGunAngle, angle());
  EXPECT_FALSE(world.Find("tap to fire", FindInactive::Include)->activeSelf());
  EXPECT_TRUE(PlayerData::firstTimeTapToFireShown());
  EXPECT_EQ(played().front(), "fireZibbo");

  // A drag longer than a tap does not fire, even when short in time.
  run(120);
  drag({270, 300}, 0.2f * 540, 6);
  EXPECT_EQ(stats().zibbosUsed, 1);
}

TEST_F(Aiming, DraggingRightTurnsRightAndTheFirstMoveCountsAQuarter) {
  gm->controlScheme = Controls::TAP_AND_DRAG;
  const float start = angle();
  down({270, 300});
  frame();
  EXPECT_FLOAT_EQ(angle(), start);
  moveTo({270 + 16, 300});  // 0.2 world units
  frame();
  const float first = start - 0.2f * 0.25f * playfield->GUN_ANGLE_STEP;
  EXPECT_NEAR(angle(), first, 1e-5f);
  moveTo({270 + 32, 300});
  frame();
  EXPECT_NEAR(angle(), first - 0.2f * playfield->GUN_ANGLE_STEP, 1e-5f);
  EXPECT_LT(angle(), start) << "turned right, towards 0";
  up();
  frame();
  EXPECT_FALSE(playfield->isTouchInProgress);
  EXPECT_EQ(playfield->prevdx, 0.0f);

  // A new press counts its first move as a quarter again; dragging left turns left.
  const float before = angle();
  drag({270, 300}, -32, 2);
  EXPECT_NEAR(angle(), before + (0.2f * 0.25f + 0.2f) * playfield->GUN_ANGLE_STEP, 1e-5f);
}

TEST_F(Aiming, TheAngleStaysWithinItsBounds) {
  gm->controlScheme = Controls::TAP_AND_DRAG;
  drag({20, 300}, 500, 10);
  EXPECT_FLOAT_EQ(angle(), GameplayManager::gunAngleMin);
  drag({520, 300}, -500, 10);
  drag({520, 300}, -500, 10);
  EXPECT_FLOAT_EQ(angle(), GameplayManager::gunAngleMax);
  EXPECT_FLOAT_EQ(GameplayManager::gunAngleMax, std::numbers::pi_v<float> - 0.14f);
}

TEST_F(Aiming, NoAimingOrFiringWhileTheLauncherIsDisabled) {
  gm->controlScheme = Controls::TAP_AND_DRAG;
  playfield->gunEnabled = false;
  const float start = angle();
  drag({270, 300}, 0.04f * 540, 11);
  EXPECT_FLOAT_EQ(angle(), start);
  EXPECT_EQ(stats().zibbosUsed, 0);
}

struct OneTapCase {
  const char* what;
  float worldX, worldY;
  float expected;
};

class OneTap : public Aiming, public ::testing::WithParamInterface<OneTapCase> {};

TEST_P(OneTap, TheReleaseFiresTowardsThePointer) {
  const OneTapCase& c = GetParam();
  gm->controlScheme = Controls::ONE_TAP;
  down(screenOf(c.worldX, c.worldY));
  frame();
  EXPECT_EQ(stats().zibbosUsed, 0) << c.what;
  EXPECT_NEAR(angle(), c.expected, 1e-4f) << c.what;
  up();
  frame();
  EXPECT_EQ(stats().zibbosUsed, 1) << c.what;
  EXPECT_NEAR(playfield->lastGunAngle, c.expected, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, OneTap,
                         ::testing::Values(OneTapCase{"up and to the right", 1.0f - 0.03f, 0.0f,
                                                      std::atan2(3.47f, 1.0f)},
                                           OneTapCase{"straight up", -0.03f, 2.0f, std::numbers::pi_v<float> / 2},
                                           OneTapCase{"below the launcher, to the right", 2.0f, -4.5f, 0.14f},
                                           OneTapCase{"below the launcher, to the left", -2.0f, -4.5f, 3.0015926f}));

TEST_F(Aiming, TheAimLineShowsTheFirstPartOfThePath) {
  gm->laserAim = true;
  gm->controlScheme = Controls::TAP_AND_DRAG;
  frame();
  // Straight up an empty column: two points, from 1.8 x H ahead of the classic launcher to H
  // short of the top row.
  ASSERT_EQ(line->positionCount(), 2u);
  const float h = GameConstants::ZIBBO_HEIGHT;
  EXPECT_NEAR(line->positions()[0].y, Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION + 1.8f * h, 1e-4f);
  EXPECT_NEAR(line->positions()[1].y, gun().yTrailSpotLight.back() - h, 1e-4f);

  // Switched off by the player: the line is left as it was.
  PlayerData::setLaserAimDisabledByUser(true);
  gun().gunAngleRad = 2.5f;
  frame();
  EXPECT_NEAR(line->positions()[0].x, Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION, 1e-4f);
  PlayerData::setLaserAimDisabledByUser(false);

  // One-tap: drawn while pressed, emptied on release.
  gm->controlScheme = Controls::ONE_TAP;
  down(screenOf(-2.0f, 0.0f));
  frame();
  frame();
  EXPECT_EQ(line->positionCount(), 3u) << "launcher, wall, and a piece towards the next corner";
  up();
  frame();
  EXPECT_EQ(line->positionCount(), 0u);
}

TEST_F(Aiming, TheAimLinesEndsTradeColoursEverySecond) {
  EXPECT_FLOAT_EQ(Aimer::pingPong(0.25), 0.25f);
  EXPECT_FLOAT_EQ(Aimer::pingPong(1.25), 0.75f);
  EXPECT_FLOAT_EQ(Aimer::pingPong(2.25), 0.25f);
  EXPECT_FLOAT_EQ(Aimer::startColorAt(1.0f).g, Aimer::endColorAt(0.0f).g) << "yellow";
  EXPECT_FLOAT_EQ(Aimer::endColorAt(1.0f).g, 0.0f) << "red";
  GameObject& aimer = *world.Find("Aimer");
  EXPECT_FLOAT_EQ(line->startWidth(), 0.1f);
  EXPECT_FLOAT_EQ(line->endWidth(), 0.1f);
  EXPECT_EQ(aimer.layer(), Aimer::OBJECT_LAYER);
  EXPECT_EQ(line->sortingLayer(), Aimer::SORTING_LAYER_ON_TOP);
  EXPECT_EQ(line->sortingOrder(), 1);

  world.step(0.3f);
  const float p = Aimer::pingPong(world.time().time);
  EXPECT_EQ(line->startColor(), Aimer::startColorAt(p));
  EXPECT_EQ(line->endColor(), Aimer::endColorAt(p));
  const Color start = line->startColor(), end = line->endColor();
  world.step(1.0f);  // one second on, the ends have swapped
  EXPECT_NEAR(line->startColor().g, end.g, 1e-5f);
  EXPECT_NEAR(line->endColor().g, start.g, 1e-5f);
}

}  // namespace
}  // namespace zibbo::testing
