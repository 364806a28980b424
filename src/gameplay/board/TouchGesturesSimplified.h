#pragma once
// The play screen's tap recogniser: it follows the mouse and every finger from the frame they
// go down and reports, once per frame, the short presses that ended without moving far.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Vec.h"
#include "gameplay/board/Gesture.h"

namespace zibbo {

struct InputSnapshot;

class TouchGesturesSimplified {
 public:
  static constexpr std::int32_t kMouseButtonID = -1;

  class TrackedTouch {
   public:
    // Starts tracking at frame clock `now` with one position.
    TrackedTouch(std::int32_t id, Vec2 position, float now);

    Vec2 Start() const { return positions.front(); }
    Vec2 End() const { return positions.back(); }
    Vec2 Travel() const;
    // Travel as fractions of the screen's width and height; zero for a negligible travel.
    Vec2 NormalizedTravel(float screenWidth, float screenHeight) const;

    std::int32_t fingerId;
    float startTime;
    std::vector<Vec2> positions;
  };

  TouchGesturesSimplified() = default;

  // The taps completed in this frame, from the current world's input and frame clock.
  std::vector<Gesture> RecordAndCalculateGestures();
  std::vector<Gesture> RecordAndCalculateGestures(const InputSnapshot& input, float now);
  // The mouse's part of it.
  Gesture MouseRecord(const InputSnapshot& input, float now);

  float maxDuration = 0.25f;
  float maxTapDuration = 0.5f;
  float maxTapScreenTravel = 0.05f;
  // Swipes and pinches are not recognised; their settings are kept with the rest.
  float minSwipeScreenTravel = 0.2f;
  float minPinchScreenTravel = 0.1f;
  float maxParallelDotDeviation = 0.2f;
  float maxOpposedDotDeviant = 0.5f;
  GestureType trackingMask = GestureType::Tap;
  std::map<std::int32_t, TrackedTouch> trackedTouches;

 private:
  bool isShortTravel(const TrackedTouch& touch, const InputSnapshot& input) const;
};

}  // namespace zibbo
