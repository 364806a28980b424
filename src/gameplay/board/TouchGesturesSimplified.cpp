/*
 * Turns each frame's mouse and finger input into tap gestures. A press stays in trackedTouches
 * from the frame it goes down until it is released, cancelled or too old, with the mouse sharing
 * the map under kMouseButtonID. Its first and last recorded positions give the travel that decides
 * whether it was a tap. It needs a call every frame, since presses and releases are read from that
 * frame's input.
 */
#include "gameplay/board/TouchGesturesSimplified.h"

#include <cmath>

#include "engine/InputSnapshot.h"
#include "engine/World.h"

namespace zibbo {

namespace {

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// The starting position is stored at once, so Start and End have an element to read.
TouchGesturesSimplified::TrackedTouch::TrackedTouch(std::int32_t id, Vec2 position, float now)
    : fingerId(id), startTime(now), positions{position} {}

Vec2 TouchGesturesSimplified::TrackedTouch::Travel() const {
  if (positions.size() < 2) return {0, 0};
  return {End().x - Start().x, End().y - Start().y};
}

Vec2 TouchGesturesSimplified::TrackedTouch::NormalizedTravel(float screenWidth, float screenHeight) const {
  const Vec2 t = Travel();
  // Returning before the division keeps an unmoved press at zero even if a screen size is zero.
  if (t.x * t.x + t.y * t.y < 1e-10f) return {0, 0};
  return {t.x / screenWidth, t.y / screenHeight};
}

bool TouchGesturesSimplified::isShortTravel(const TrackedTouch& touch, const InputSnapshot& input) const {
  // On a 1000 by 2000 screen a travel of (30, 60) becomes (0.03, 0.03), length about 0.042, which
  // is under 0.05.
  const Vec2 n = touch.NormalizedTravel(static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight));
  return length(n) < maxTapScreenTravel;
}

std::vector<Gesture> TouchGesturesSimplified::RecordAndCalculateGestures() {
  World* world = World::current();
  if (!world) return {};
  return RecordAndCalculateGestures(world->input(), static_cast<float>(world->time().time));
}

std::vector<Gesture> TouchGesturesSimplified::RecordAndCalculateGestures(const InputSnapshot& input, float now) {
  std::vector<Gesture> gestures;
  if (Gesture mouse = MouseRecord(input, now); mouse.type != GestureType::None) gestures.push_back(mouse);

  for (const Touch& touch : input.touches) {
    auto it = trackedTouches.find(touch.fingerId);
    if (it == trackedTouches.end()) {
      // Only a new press starts tracking, so a finger dropped for its age stays ignored until it
      // goes down again.
      if (touch.phase == TouchPhase::Began)
        trackedTouches.emplace(touch.fingerId, TrackedTouch(touch.fingerId, touch.position, now));
      continue;
    }
    TrackedTouch& tracked = it->second;
    // Age is checked before the phase: with the default limits, a finger lifted after 0.3 seconds
    // gives no tap.
    if (now - tracked.startTime > maxDuration) {
      trackedTouches.erase(it);
      continue;
    }
    switch (touch.phase) {
      case TouchPhase::Moved:
        tracked.positions.push_back(touch.position);
        break;
      case TouchPhase::Canceled:
        trackedTouches.erase(it);
        break;
      case TouchPhase::Ended:
        if (now - tracked.startTime < maxTapDuration && isShortTravel(tracked, input))
          gestures.emplace_back(GestureType::Tap, tracked.Start(), tracked.Travel());
        // Erased only after the gesture is built, because tracked refers to this map entry.
        trackedTouches.erase(it);
        break;
      default:
        break;
    }
  }
  return gestures;
}

Gesture TouchGesturesSimplified::MouseRecord(const InputSnapshot& input, float now) {
  Gesture result(GestureType::None, {0, 0}, {0, 0});
  auto it = trackedTouches.find(kMouseButtonID);
  if (it != trackedTouches.end()) {
    TrackedTouch& tracked = it->second;
    if (now - tracked.startTime > maxDuration) {
      trackedTouches.erase(it);
    } else if (input.pointerUp) {
      if (isShortTravel(tracked, input)) result = Gesture(GestureType::Tap, tracked.Start(), tracked.Travel());
      trackedTouches.erase(it);
    } else {
      const Vec2 end = tracked.End();
      const Vec2 p = input.pointerPosition;
      // Compared with the last stored position, so slow drift still adds up until it is recorded.
      if (std::fabs(p.x - end.x) > 0.01f || std::fabs(p.y - end.y) > 0.01f) tracked.positions.push_back(p);
    }
  }
  // Runs after the release handling, so a release and a new press in one frame both count.
  if (input.pointerDown && !trackedTouches.contains(kMouseButtonID))
    trackedTouches.emplace(kMouseButtonID, TrackedTouch(kMouseButtonID, input.pointerPosition, now));
  return result;
}

}  // namespace zibbo
