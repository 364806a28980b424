/*
 * Runs the headless App through its own frame loop and checks what a scene sees of it: pointer and
 * back input, the end of a run, the safe area and the saving of data on quit. Input comes from a
 * timed script file or from events pushed into SDL's queue. A probe component in a test scene
 * copies each frame that has input into a vector owned by the test, so the record can be read
 * after the App is gone. The scene is registered and loaded after init() and before any frame
 * runs.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/Clock.h"
#include "core/Services.h"
#include "engine/Component.h"
#include "engine/World.h"
#include "engine/sdl/App.h"
#include "store/KeyValueStore.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

// The three pointers lead to variables of the test. They are set where the scene is built, before
// the first Update uses them, and their targets must outlive the App.
struct PointerLog : Component {
  struct Entry {
    std::uint64_t frame;
    bool down, held, up, back;
    Vec2 pos;
  };
  std::vector<Entry>* out = nullptr;
  bool* paused = nullptr;
  bool* quit = nullptr;
  void Update() override {
    const InputSnapshot& in = world().input();
    // Frames without input leave no entry, so the first entry is the first press and not the first
    // frame.
    if (in.pointerDown || in.pointerUp || in.backPressed || in.pointerHeld)
      out->push_back({world().time().frameCount, in.pointerDown, in.pointerHeld, in.pointerUp, in.backPressed,
                      in.pointerPosition});
  }
  // Writes to the store at the last moment, so the value survives only if the App saves after this
  // callback.
  void OnApplicationQuit() override {
    *quit = true;
    Services::get<KeyValueStore>().setInt("quitSeen", 1);
  }
};

// A fixed start time and a two-hour offset keep the results independent of the machine's clock and
// time zone. Each test passes its own temporary folder, so no stored data carries over between
// tests.
AppOptions headless(const test::TempDir& dir) {
  AppOptions o;
  o.headless = true;
  o.dataDir = dir.path().string();
  o.clockStartUtc = DateTime::fromParts(2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc);
  o.clockOffsetSeconds = 7200;
  return o;
}

TEST(AppLoop, InputFileDrivesThePointerAndQuitFlushes) {
  test::TempDir dir;
  const auto script = dir / "input.txt";
  // Each line starts with its time in seconds; pointer lines then give window x and y, with y
  // counted from the top. The stream is a temporary, so the file is complete before the App opens
  // it.
  std::ofstream(script) << "0.1 270 100 down\n0.2 300 100 move\n0.25 300 120 up\n0.5 key back\n1.0 quit\n";
  std::vector<PointerLog::Entry> log;
  bool quit = false, paused = false;
  {
    // The inner scope ends the first App before a second one opens the same data folder further
    // down.
    AppOptions o = headless(dir);
    o.inputFile = script.string();
    App app(o);
    ASSERT_TRUE(app.init());
    app.world().registerScene("probe", [&](Scene& s) {
      auto& p = s.CreateObject("probe").AddComponent<PointerLog>();
      p.out = &log;
      p.paused = &paused;
      p.quit = &quit;
    });
    app.world().LoadScene("probe");
    EXPECT_EQ(app.run(), 0);
    // The fake clock moved with the frames: 60 frames of 1/60 s.
    EXPECT_NEAR(app.world().time().time, 1.0, 1e-3);
    EXPECT_EQ(app.clock().utcOffsetSeconds(), 7200);
  }
  EXPECT_TRUE(quit);
  // A held pointer logs every frame from the press at 0.1 s to the release at 0.25 s, so four
  // entries is a low bar. It also guards the front() calls below.
  ASSERT_GE(log.size(), 4u);
  // Down at 0.1 s is frame 6 (6/60 = 0.1), window y 100 from the top is 860 from the bottom.
  EXPECT_EQ(log.front().frame, 6u);
  EXPECT_TRUE(log.front().down);
  EXPECT_FLOAT_EQ(log.front().pos.x, 270.0f);
  EXPECT_FLOAT_EQ(log.front().pos.y, 860.0f);
  bool sawUp = false, sawBack = false;
  for (const auto& e : log) {
    if (e.up) {
      sawUp = true;
      // The release was at window y 120, and 960 - 120 = 840. Held is already false in the frame
      // that reports the release.
      EXPECT_FLOAT_EQ(e.pos.y, 840.0f);
      EXPECT_FALSE(e.held);
    }
    sawBack |= e.back;
  }
  EXPECT_TRUE(sawUp);
  EXPECT_TRUE(sawBack);

  // What the quit callback stored was flushed before the process would end.
  App again(headless(dir));
  ASSERT_TRUE(again.init());
  EXPECT_EQ(again.store().getInt("quitSeen"), 1);
}

TEST(AppLoop, FramesOptionEndsTheRun) {
  test::TempDir dir;
  AppOptions o = headless(dir);
  // No script and no quit event here: the frame limit alone has to end run(), again with exit code
  // 0.
  o.frames = 5;
  App app(o);
  ASSERT_TRUE(app.init());
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(app.world().time().frameCount, 5u);
}

TEST(AppLoop, SafeAreaInsetsBecomeARectFromTheBottomLeft) {
  test::TempDir dir;
  AppOptions o = headless(dir);
  o.frames = 1;
  // The Rect carries four insets here, not a position and size: left 10, top 44, right 20, bottom
  // 34.
  o.safeAreaInsets = Rect{10, 44, 20, 34};
  App app(o);
  ASSERT_TRUE(app.init());
  app.run();
  const Rect r = app.world().input().safeArea;
  // The origin is the left and bottom insets. The size loses both sides of each axis: 540 - (10 +
  // 20) = 510 and 960 - (44 + 34) = 882.
  EXPECT_EQ(r, (Rect{10, 34, 540 - 30, 960 - 78}));
}

// A quick click presses and releases between two frames: the frame sees the press, the next one
// the release, so a tap is never lost. Events behind the release keep their order.
TEST(AppLoop, AClickWithinOneFrameIsAPressThenARelease) {
  test::TempDir dir;
  std::vector<PointerLog::Entry> log;
  bool quit = false, paused = false;
  App app(headless(dir));
  ASSERT_TRUE(app.init());
  app.world().registerScene("probe", [&](Scene& s) {
    auto& p = s.CreateObject("probe").AddComponent<PointerLog>();
    p.out = &log;
    p.paused = &paused;
    p.quit = &quit;
  });
  app.world().LoadScene("probe");
  // One frame runs before any click is pushed, so start-up is over when the recorded frames begin.
  ASSERT_TRUE(app.runFrame());
  const auto button = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    // A failed ASSERT leaves only this lambda, not the test. SDL_PushEvent returns 1 when the
    // event was queued and 0 when a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  // Throws away what SDL queued while starting, so the four events below are the only ones the
  // frames find.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  button(SDL_MOUSEBUTTONDOWN, 100, 200);
  button(SDL_MOUSEBUTTONUP, 100, 200);
  button(SDL_MOUSEBUTTONDOWN, 300, 400);
  button(SDL_MOUSEBUTTONUP, 300, 400);
  // Four events need four frames, because a press and its release are not reported together. The
  // second click has to wait until the first one's release has been shown.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(app.runFrame());
  ASSERT_EQ(log.size(), 4u);
  const auto first = log[0].frame;
  const struct {
    bool down, held, up;
    float x;
  } expected[] = {
      {true, true, false, 100}, {false, false, true, 100}, {true, true, false, 300}, {false, false, true, 300}};
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    // The entries must lie on consecutive frames, so no empty frame comes between a press and its
    // release.
    EXPECT_EQ(log[i].frame, first + i);
    EXPECT_EQ(log[i].down, expected[i].down);
    EXPECT_EQ(log[i].held, expected[i].held);
    EXPECT_EQ(log[i].up, expected[i].up);
    EXPECT_FLOAT_EQ(log[i].pos.x, expected[i].x);
  }
}

}  // namespace
}  // namespace zibbo
