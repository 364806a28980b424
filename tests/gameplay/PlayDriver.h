#pragma once
// Whole rounds without a window: a camera over the playfield, the tap recogniser, a fake wall
// clock and the play screen's pointer flags, stepped at the fixed frame time of 1/60 s; a bot
// that aims by dragging and fires with a tap as soon as it may; recordings of the pointer in
// the harness's input-script format; and a hash of the rules' state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "core/Clock.h"
#include "engine/Camera.h"
#include "engine/InputScript.h"
#include "gameplay/board/TouchGesturesSimplified.h"
#include "gameplay/board/Vise.h"

namespace zibbo::testing {

// Pixels of the 540 x 960 test screen per world unit, the camera centred on the world origin.
constexpr float kPixelsPerUnit = 80.0f;
constexpr float kFrameTime = 1.0f / 60.0f;

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  std::int32_t frame;
  Kind kind;
  float x, y;  // screen pixels from the bottom-left
};

// FNV-1a over the bytes of the values fed in.
class StateHash {
 public:
  template <typename V>
  void add(const V& value) {
    unsigned char bytes[sizeof(V)];
    std::memcpy(bytes, &value, sizeof(V));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

class PlayTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.AddComponent<Camera>().setOrthographicSize(480.0f / kPixelsPerUnit);
  }

  // The screen point over a world point.
  static Vec2 screenOf(float x, float y) { return {270.0f + x * kPixelsPerUnit, 480.0f + y * kPixelsPerUnit}; }

  // Seeds the generators, hangs the rows and loads the launcher, as a round's start does, with
  // the board given here rather than built. It runs inside a frame of 1/60 s, as on the play
  // screen: a new piece's first step takes the frame time.
  void startRound(std::uint32_t seed, const std::vector<std::string>& rows) {
    world.step(kFrameTime);
    world.endOfFrame();
    playfield->boardRand.setSeed(seed);
    playfield->zibboRand.setSeed(seed);
    playfield->lobRand.setSeed(seed);
    playfield->moodRand.setSeed(seed);
    board().boardActive = true;
    load(rows);
    gun().init();
    playfield->vise->draw();
  }

  // Pointer changes for the next frame.
  void down(Vec2 p) {
    InputSnapshot& in = world.input();
    in.pointerDown = in.pointerHeld = true;
    in.pointerPosition = p;
    log({frames, PointerEvent::Kind::Down, p.x, p.y});
  }
  void moveTo(Vec2 p) {
    world.input().pointerPosition = p;
    log({frames, PointerEvent::Kind::Move, p.x, p.y});
  }
  void up() {
    InputSnapshot& in = world.input();
    in.pointerUp = true;
    in.pointerHeld = false;
    log({frames, PointerEvent::Kind::Up, in.pointerPosition.x, in.pointerPosition.y});
  }
  void apply(const PointerEvent& e) {
    if (e.kind == PointerEvent::Kind::Down)
      down({e.x, e.y});
    else if (e.kind == PointerEvent::Kind::Move)
      moveTo({e.x, e.y});
    else
      up();
  }

  // A new play screen over the same world: fresh statistics, playfield, recogniser and input,
  // and the frame count, recording and hashes from zero.
  void restartPlayScreen() {
    playfield.reset();
    gm = std::make_unique<FakeGameManager>();
    newPlayfield();
    recogniser = TouchGesturesSimplified{};
    world.input() = InputSnapshot{};
    frames = 0;
    recorded.clear();
    botPlan.clear();
    fired.clear();
    history = StateHash{};
  }

  // One frame of the play screen in state Play; true once the round is over.
  bool frame() {
    world.step(kFrameTime);
    clock.advance(kFrameTime);
    InputSnapshot& in = world.input();
    if (in.pointerDown)
      gm->pointerDown = true;
    else if (in.pointerUp)
      gm->pointerDown = false;
    const std::vector<Gesture> gestures = recogniser.RecordAndCalculateGestures();
    gm->tapThisFrame = (gestures.size() == 1 && gestures[0].type == GestureType::Tap) ||
                       (gestures.size() >= 2 && gestures[1].type == GestureType::Tap);
    const std::int32_t usedBefore = stats().zibbosUsed;
    const bool wasFlying = static_cast<bool>(board().zibboBeingFired);
    const bool over = playfield->UpdateGameplay();
    if (stats().zibbosUsed != usedBefore) fired.push_back(playfield->lastFiredType);
    playfield->draw();
    world.endOfFrame();
    in.beginFrame();
    ++frames;
    if (wasFlying && !board().zibboBeingFired) history.add(stateHash());
    return over;
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // A press held for `held` frames at one point, then lifted.
  void tapAt(Vec2 p, int held) {
    down(p);
    frame();
    for (int i = 1; i < held; ++i) frame();
    up();
    frame();
  }

  // The bot: when the launcher may fire, a drag of four moves of 8 to 24 pixels to one side
  // (never a tap), then a tap held for three frames.
  void botStep(SeededRand& botRand) {
    if (botPlan.empty()) {
      if (!gun().isFiringEnabled() || !playfield->gunEnabled || playfield->gameOver) return;
      const std::int32_t sign = botRand.nextFloat() < 0.5f ? -1 : 1;
      const float step = static_cast<float>(sign * botRand.nextIntRange(8.0f, 24.0f));
      const Vec2 at{270.0f, 400.0f};
      botPlan.push_back({frames, PointerEvent::Kind::Down, at.x, at.y});
      for (int i = 1; i <= 4; ++i)
        botPlan.push_back({frames + i, PointerEvent::Kind::Move, at.x + step * static_cast<float>(i), at.y});
      botPlan.push_back({frames + 5, PointerEvent::Kind::Up, 0, 0});
      botPlan.push_back({frames + 6, PointerEvent::Kind::Down, at.x, at.y});
      botPlan.push_back({frames + 9, PointerEvent::Kind::Up, 0, 0});
    }
    while (!botPlan.empty() && botPlan.front().frame == frames) {
      apply(botPlan.front());
      botPlan.erase(botPlan.begin());
    }
  }

  // Plays with the bot until the round ends (or `maxFrames`); the frames played.
  int playWithBot(std::uint32_t botSeed, int maxFrames) {
    SeededRand botRand(botSeed);
    while (frames < maxFrames) {
      botStep(botRand);
      if (frame()) break;
    }
    return frames;
  }

  // Replays timed pointer events until the round ends (or `maxFrames`).
  int replay(const std::vector<PointerEvent>& events, int maxFrames) {
    std::size_t next = 0;
    while (frames < maxFrames) {
      while (next < events.size() && events[next].frame == frames) apply(events[next++]);
      if (frame()) break;
    }
    return frames;
  }

  // The recording in the harness's input-script format: seconds, window pixels from the
  // top-left, down|move|up.
  std::string recordingText() const {
    std::string out;
    char line[96];
    for (const PointerEvent& e : recorded) {
      const char* kind = e.kind == PointerEvent::Kind::Down   ? "down"
                         : e.kind == PointerEvent::Kind::Move ? "move"
                                                              : "up";
      std::snprintf(line, sizeof line, "%.5f %g %g %s\n", static_cast<double>(e.frame) / 60.0, static_cast<double>(e.x),
                    static_cast<double>(960.0f - e.y), kind);
      out += line;
    }
    return out;
  }
  static std::vector<PointerEvent> parseRecording(std::string_view text) {
    std::string error;
    auto script = InputScript::parse(text, error);
    EXPECT_TRUE(script.has_value()) << error;
    std::vector<PointerEvent> out;
    if (!script) return out;
    for (const ScriptedInput& s : script->events()) {
      PointerEvent e{static_cast<std::int32_t>(std::lround(s.time * 60.0)), PointerEvent::Kind::Move, s.x,
                     960.0f - s.y};
      if (s.kind == ScriptedInput::Kind::PointerDown) e.kind = PointerEvent::Kind::Down;
      if (s.kind == ScriptedInput::Kind::PointerUp) e.kind = PointerEvent::Kind::Up;
      out.push_back(e);
    }
    return out;
  }

  // Cells, statistics, launcher, danger bar, ceiling and generators.
  std::uint64_t stateHash() {
    StateHash h;
    for (std::int32_t row = 0; row < 13; ++row)
      for (std::int32_t col = 0; col < 9; ++col) {
        const Zibbo* z = board().getZibbo(col, row);
        h.add(z ? toInt(z->type) : -1);
        if (!z) continue;
        h.add(toInt(z->zibboSet));
        h.add(toInt(z->mood));
        h.add(toInt(z->state));
      }
    const GameStats& s = stats();
    for (std::int32_t v : {s.score, s.styleBonus, s.maxStyleBonus, s.totalScore, s.zibbosUsed, s.zibbosTeleported,
                           s.completionBonus, s.zibbosUsedBonus, board().releaseStreak})
      h.add(v);
    h.add(s.won);
    for (float v :
         {gun().energyTarget, gun().energyAmount, gun().gunAngleRad, board().yViseOffset, board().destYViseOffset})
      h.add(v);
    for (const Ref<Zibbo>& piece : {gun().zibboNextToFire, gun().zibboOnDeck}) {
      const Zibbo* z = piece.get();
      h.add(z ? toInt(z->type) : -1);
      h.add(z ? toInt(z->zibboSet) : -1);
    }
    h.add(playfield->zibboRand.seed());
    h.add(playfield->moodRand.seed());
    return h.value();
  }
  // The whole game: the state at every landing, the end state, the fired pieces and the length.
  std::uint64_t gameHash() {
    StateHash h;
    h.add(history.value());
    h.add(stateHash());
    for (ZibboTypeEnum t : fired) h.add(toInt(t));
    h.add(frames);
    return h.value();
  }

  FakeClock clock;
  ScopedService<Clock> clockGuard{&clock};
  TouchGesturesSimplified recogniser;
  std::int32_t frames = 0;
  std::vector<PointerEvent> recorded;
  std::vector<PointerEvent> botPlan;
  std::vector<ZibboTypeEnum> fired;
  StateHash history;

 private:
  void log(const PointerEvent& e) { recorded.push_back(e); }
};

}  // namespace zibbo::testing
