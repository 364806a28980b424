#pragma once
// The board's geometry in world units. The sizes are statics because the play screen writes
// them once at start-up, before any board exists; their built-in values are never played with.
#include <cstdint>

namespace zibbo {

class GameConstants {
 public:
  static constexpr std::int32_t BOARD_WIDTH = 9;
  static constexpr std::int32_t BOARD_HEIGHT = 13;
  static constexpr std::int32_t OLD_BOARD_HEIGHT = 13;
  static constexpr std::int32_t BOARD_CELL_MAX = BOARD_WIDTH * BOARD_HEIGHT;
  static constexpr float BORDER_PIXELS = 0.04f;
  static constexpr float SPACE_BETWEEN_ZIBBOS = 0.01f;
  static constexpr float EXPLOSION_TIME = 0.5f;

  static float BOARD_PIXEL_WIDTH;
  static float BOARD_PIXEL_HEIGHT;
  static float ZIBBO_WIDTH;
  static float ZIBBO_HEIGHT;
  static float ZIBBO_WIDTH2;
  static float ZIBBO_HEIGHT2;

  // The play screen's geometry: piece walls, sizes, the launcher's top edge and the ceiling's
  // starting offset derived from it. `topEdgeOfGun` is the y of the launcher base.
  static void setPlayGeometry(float topEdgeOfGun);
  // The built-in values (tests).
  static void resetToBuiltIn();

  GameConstants() = delete;
};

}  // namespace zibbo
