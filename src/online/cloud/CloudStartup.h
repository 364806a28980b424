#pragma once
// The cloud part of start-up until the menus exist (their start-up takes it over): analytics
// starts on the "Player Data" object, the sign-in and the database managers start, and the
// player's record is written now and again whenever the app goes to the background or quits
// outside play (the play screen writes it then itself).
#include "engine/Component.h"

namespace zibbo {

class World;

class CloudStartup : public Component {
 public:
  // After the profile's preparation. Safe to call again: it adds nothing twice.
  static void runUntilMenusExist(World& world);

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace zibbo
