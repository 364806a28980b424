/*
 * Drives coroutines and tweens by hand, frame by frame. A routine is started on a component, runs
 * at once up to its first wait, and is resumed by the world's step or by its end of frame;
 * routines append to a shared trace, which shows what ran and in which order. The fixture pairs
 * the world with a fake clock, so frame time and real time can be moved apart. The later tests
 * cover tween timing and easing, cancelling, and a routine that outlives a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace zibbo {
namespace {

// Adds nothing to the base; it is here because coroutines are started on a component.
struct Host : Component {};

class Routines : public ::testing::Test {
 protected:
  FakeClock clock;
  // The clock is declared first because the world gets its address; it is also destroyed after the
  // world.
  World world{&clock};
  Host& host = world.CreateObject("host").AddComponent<Host>();
  std::vector<std::string> trace;

  // Steps `frames` frames of `dt` each, moving the real clock alike.
  void run(int frames, float dt = 0.25f) {
    for (int i = 0; i < frames; ++i) {
      // The clock moves before the step, so waits on real time that are checked in that step see
      // the new time.
      clock.advance(dt);
      world.step(dt);
      world.endOfFrame();
    }
  }
};

TEST_F(Routines, FirstSegmentRunsAtOnceThenWaitsFrameTime) {
  // The lambda needs a name: a coroutine reaches captures through the closure object, which must
  // still exist when the routine resumes. A temporary closure would be gone by then.
  auto r = [this]() -> Routine {
    trace.push_back("start");
    co_await WaitForSeconds(0.5);
    trace.push_back("after 0.5 s");
  };
  host.StartCoroutine(r());
  EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
  // Two frames of 0.25 add up to exactly 0.5 in binary floating point, so the wait ends on the
  // second frame and not on a third.
  run(1);
  EXPECT_EQ(trace.size(), 1u);
  run(1);
  EXPECT_EQ(trace.back(), "after 0.5 s");
}

TEST_F(Routines, FramesEndOfFrameAndConditions) {
  bool flag = false;
  auto r = [&]() -> Routine {
    co_await WaitFrames(2);
    trace.push_back("2 frames at " + std::to_string(world.time().frameCount));
    co_await WaitUntil([&] { return flag; });
    trace.push_back("flag");
    co_await WaitForEndOfFrame();
    trace.push_back("end of frame");
  };
  host.StartCoroutine(r());
  run(2);
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], "2 frames at 2");
  // The condition is asked again in later frames; while it is false the routine stays where it is.
  run(3);
  EXPECT_EQ(trace.size(), 1u);
  flag = true;
  // Step and end of frame are called separately here, to show that the last wait is not released
  // by the step.
  world.step(0.25f);
  EXPECT_EQ(trace.back(), "flag");
  world.endOfFrame();
  EXPECT_EQ(trace.back(), "end of frame");
}

TEST_F(Routines, RealTimeIgnoresFrameTime) {
  auto r = [&]() -> Routine {
    co_await WaitForSecondsRealtime(1.0);
    trace.push_back("real");
  };
  host.StartCoroutine(r());
  for (int i = 0; i < 10; ++i) world.step(1.0f);  // frame time moves, the real clock does not
  EXPECT_TRUE(trace.empty());
  clock.advance(1.0);
  // A step of zero frame time is enough, since only the real clock decides this wait.
  world.step(0.0f);
  EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
}

TEST_F(Routines, NestedRoutineRunsToCompletionFirst) {
  auto inner = [&]() -> Routine {
    trace.push_back("inner start");
    co_await WaitFrames(1);
    trace.push_back("inner end");
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    trace.push_back("outer after");
  };
  host.StartCoroutine(outer());
  EXPECT_EQ(trace, (std::vector<std::string>{"inner start"}));
  run(1);
  // The outer one goes on in the frame the inner one ends.
  EXPECT_EQ(trace, (std::vector<std::string>{"inner start", "inner end", "outer after"}));
}

TEST_F(Routines, StoppedOrOrphanedRoutinesNeverResume) {
  // The name is taken by value, so it is stored in the coroutine's own frame and outlives the
  // call.
  auto ticker = [&](std::string name) -> Routine {
    for (;;) {
      co_await WaitNextFrame();
      trace.push_back(name);
    }
  };
  const RoutineId a = host.StartCoroutine(ticker("a"));
  GameObject& other = world.CreateObject("other");
  auto& otherHost = other.AddComponent<Host>();
  otherHost.StartCoroutine(ticker("b"));
  run(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
  host.StopCoroutine(a);
  // Routine b ends with the object that hosts it, without being stopped by its id.
  world.Destroy(&other);
  trace.clear();
  run(3);
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(world.isRoutineRunning(a));
}

TEST_F(Routines, DeactivationEndsTheObjectsRoutines) {
  auto r = [&]() -> Routine {
    co_await WaitFrames(1);
    trace.push_back("ran");
  };
  host.StartCoroutine(r());
  host.gameObject().SetActive(false);
  // Activating the object again does not bring back what the deactivation ended.
  host.gameObject().SetActive(true);
  run(2);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Routines, AThrowingRoutineEndsAlone) {
  auto bad = [&]() -> Routine {
    co_await WaitNextFrame();
    throw std::runtime_error("routine fault");
  };
  auto good = [&]() -> Routine {
    co_await WaitFrames(2);
    trace.push_back("good");
  };
  host.StartCoroutine(bad());
  host.StartCoroutine(good());
  // The exception from the first routine must not leave the step, nor keep the second from its
  // second frame.
  EXPECT_NO_THROW(run(2));
  EXPECT_EQ(trace, (std::vector<std::string>{"good"}));
}

TEST(Tweens, EndValuesAndEasings) {
  World world;
  GameObject& o = world.CreateObject("o");
  bool done = false;
  const TweenId move = world.tweens().moveLocal(o, {2, 4, 0}, 1.0f, Ease::InOutQuad);
  world.tweens().onComplete(move, [&] { done = true; });
  // Half a second of delay plus half a second of scaling, so it ends together with the move at
  // 1.0.
  world.tweens().scale(o, 3.0f, 0.5f, Ease::OutElastic, 0.5f);
  world.step(0.5f);
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 1.0f);  // InOutQuad is halfway at half time
  EXPECT_FLOAT_EQ(o.transform().localScale(), 1.0f) << "still in its delay";
  world.step(0.5f);
  EXPECT_TRUE(done);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{2, 4, 0}));
  EXPECT_FLOAT_EQ(o.transform().localScale(), 3.0f);
  EXPECT_EQ(world.tweens().count(), 0u);

  struct Ease01 {
    Ease ease;
    float t, expected;
  };
  // InQuad squares the time, 0.5 giving 0.25, and OutQuad mirrors it to 0.75. The elastic curve
  // must meet 0 and 1 exactly, or a finished tween would miss its target.
  for (const auto& c : {Ease01{Ease::Linear, 0.3f, 0.3f}, Ease01{Ease::InQuad, 0.5f, 0.25f},
                        Ease01{Ease::OutQuad, 0.5f, 0.75f}, Ease01{Ease::InOutSine, 0.5f, 0.5f},
                        Ease01{Ease::OutElastic, 1.0f, 1.0f}, Ease01{Ease::OutElastic, 0.0f, 0.0f}})
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
  EXPECT_GT(applyEase(Ease::OutElastic, 0.1f), 1.0f) << "elastic overshoots";
}

TEST(Tweens, CancelAndDestroyedTargetStop) {
  World world;
  GameObject& o = world.CreateObject("o");
  const TweenId id = world.tweens().rotate(o, 90.0f, 1.0f);
  world.step(0.5f);
  world.tweens().cancel(id);
  world.step(0.5f);
  // Cancelling leaves the object where it was, halfway to 90, without jumping to the end or back
  // to the start.
  EXPECT_FLOAT_EQ(o.transform().localRotation(), 45.0f);
  world.tweens().moveLocal(o, {5, 5, 5}, 1.0f);
  // The tween loses its target before its first step; that step must drop it rather than move a
  // destroyed object.
  world.Destroy(&o);
  EXPECT_NO_THROW(world.step(0.5f));
  EXPECT_EQ(world.tweens().count(), 0u);
}

}  // namespace
}  // namespace zibbo

#include "engine/Routiner.h"
#include "engine/WaitFor.h"

namespace zibbo {
namespace {

TEST_F(Routines, WaitForFrames) {
  auto r = [&](int n) -> Routine {
    co_await WaitFor::Frames(n);
    trace.push_back("done " + std::to_string(n) + " at " + std::to_string(world.time().frameCount));
  };
  // With zero frames there is no suspension to wait out, so the routine finishes inside this call,
  // still at frame 0.
  host.StartCoroutine(r(0));
  EXPECT_EQ(trace, (std::vector<std::string>{"done 0 at 0"})) << "zero frames ends in the same frame";
  host.StartCoroutine(r(5));
  run(5);
  EXPECT_EQ(trace.back(), "done 5 at 5");
}

TEST_F(Routines, RoutinerSurvivesSceneChangesAndCleansUp) {
  world.registerScene("a", [](Scene&) {});
  world.registerScene("b", [](Scene&) {});
  world.LoadSceneNow("a");
  auto r = [&]() -> Routine {
    co_await WaitFrames(3);
    trace.push_back("finished");
  };
  // No host is passed: the helper puts an object named Routiner into the world to carry the
  // routine.
  Routiner::StartRoutine(world, r());
  EXPECT_NE(world.Find("Routiner"), nullptr);
  // The scene changes while the routine still waits, so its carrier has to survive the load for
  // the trace to be written.
  world.LoadScene("b");
  run(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"finished"}));
  // One more frame after the routine has ended, by which time the carrier object is gone.
  run(1);
  EXPECT_EQ(world.Find("Routiner"), nullptr);
}

}  // namespace
}  // namespace zibbo
