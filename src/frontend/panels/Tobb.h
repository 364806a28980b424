#pragma once
// Tobb, the mascot, on an animated sprite: now and then he blinks, and a tap on him (which he
// watches for himself) plays a smile, wide eyes or his still picture in turn, with his sound.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class SpriteAnimator;

class Tobb : public Component {
 public:
  // The mascot sheet's animations by number: 0 and 1 idle, 2 and 3 for taps, 4 the still one.
  static constexpr int kIdleAnimations = 2;
  static constexpr int kSmileAnimation = 2;
  static constexpr int kBigEyeAnimation = 3;
  static constexpr int kStillAnimation = 4;

  // A whole number drawn evenly from min..max, both included, from the engine's random source
  // (min when none is registered).
  static int randomWhole(int min, int max);
  // Counts the idle timer down by a frame; true when it ran out, with the next wait drawn.
  static bool idleTimeUp(float& timer, float deltaTime);
  // After a tap: the next cycle, a longer wait and the mascot's sound.
  static void afterTap(int& cycleIndex, float& timer);

  float timer = 0;
  Ref<SpriteAnimator> sprite;
  int cycleIndex = 1;

  // What a tap does; the cycle moves 1 -> 2 -> 0 -> 1.
  void OnTap();

  void Awake() override;
  void Update() override;

 private:
  bool pointerDownOnMe() const;
};

}  // namespace zibbo
