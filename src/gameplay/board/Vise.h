#pragma once
// The ceiling of one playfield: its animated object follows the board's ceiling offset, turning
// its three-frame press backwards while the ceiling comes down, with the drill sound once per
// movement.
#include <cstdint>

#include "engine/Handle.h"
#include "engine/Vec.h"

namespace zibbo {

class GameManagerInterface;
class GameObject;
class GameplayManager;
class ZibboBoard;

class Vise {
 public:
  // Takes the play screen's ceiling object and remembers where it stands.
  Vise(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn);

  // Animation and sound, once per frame after the board step.
  void UpdateVise();
  // Places the ceiling object at the board's ceiling offset.
  void draw();

  std::int32_t currentIndex = 0;
  bool soundPlaying = false;
  GameplayManager* gameplayManager;
  ZibboBoard* zibboBoard;
  Ref<GameObject> sprite;
  Vec3 temp{};
};

}  // namespace zibbo
