#pragma once
// The ceiling of one playfield: its animated object follows the board's ceiling offset.
namespace zibbo {

class GameManagerInterface;
class GameplayManager;
class ZibboBoard;

class Vise {
 public:
  Vise(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn);

  // Places the ceiling object at the board's ceiling offset.
  void draw();

  GameplayManager* gameplayManager;
  ZibboBoard* zibboBoard;
};

}  // namespace zibbo
