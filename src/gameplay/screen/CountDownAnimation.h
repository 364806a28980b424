#pragma once
// The 3-2-1 at the start of every Time Attack round: it holds the play screen's frame step
// while it counts, then physics throws its sprite off the screen.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace zibbo {

class GameManager;

class CountDownAnimation : public Component {
 public:
  static constexpr float START_DELAY = 0.1f;
  static constexpr float COUNT_TIME = 3.0f;
  // The throw: a force of (r, LAUNCH_FORCE_Y) with r drawn from [-LAUNCH_FORCE_X_RANGE,
  // LAUNCH_FORCE_X_RANGE) and a torque of u × LAUNCH_TORQUE with u drawn from [0, 1].
  static constexpr float LAUNCH_FORCE_Y = 20000.0f;
  static constexpr int LAUNCH_FORCE_X_RANGE = 10000;
  static constexpr float LAUNCH_TORQUE = 500.0f;
  // The force acts for one physics step of this length whatever the frame rate, so the throw
  // is the same on every machine.
  static constexpr float LAUNCH_FORCE_TIME = 0.02f;
  // What the layout gives the countdown's body: with this mass the throw leaves at 6.25 units
  // per second upwards (up to ±3.125 sideways), out of the play camera's view in about a
  // second; without gravity it never falls back into view during the round.
  static constexpr float BODY_MASS = 64.0f;
  static constexpr float BODY_GRAVITY_SCALE = 0.0f;

  static CountDownAnimation* ins() { return ins_.get(); }
  // The controller that asked for the countdown.
  static GameManager* gameManager() { return gameManager_.get(); }

  // Activates the countdown object, remembers the controller and starts the count.
  static void Show(GameManager* manager);
  // Forgets the controller (tests).
  static void Reset();

  void Awake() override;
  void Start() override;

 private:
  Routine CountDown();
  void show(GameManager* manager);
  void launch();
  static Routine unblockNextFrame(Ref<GameManager> manager);

  RoutineId counting_ = 0;
  bool shown_ = false;

  static Ref<CountDownAnimation> ins_;
  static Ref<GameManager> gameManager_;
};

}  // namespace zibbo
