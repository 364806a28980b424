/*
 * Holds the shared board measurements and writes them, together with the edge values of Zibbo and
 * ZibboBoard, as one set. Either setter replaces the whole set, and the reset hook goes back to
 * the built-in one.
 */
#include "gameplay/board/GameConstants.h"

#include "core/Services.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"

namespace zibbo {

float GameConstants::BOARD_PIXEL_WIDTH = 320.0f;
float GameConstants::BOARD_PIXEL_HEIGHT = 480.0f;
float GameConstants::ZIBBO_WIDTH = 32.0f;
float GameConstants::ZIBBO_HEIGHT = 32.0f;
float GameConstants::ZIBBO_WIDTH2 = 16.0f;
float GameConstants::ZIBBO_HEIGHT2 = 16.0f;

namespace {
const ResetHooks::Registrar reset("GameConstants", [] { GameConstants::resetToBuiltIn(); });
}  // namespace

void GameConstants::setPlayGeometry(float topEdgeOfGun) {
  Zibbo::leftEdge = -3.0f;
  Zibbo::rightEdge = 3.0f;
  Zibbo::topEdge = 5.12f;
  Zibbo::bottomEdge = -5.12f;
  BOARD_PIXEL_WIDTH = 6.0f;
  ZIBBO_WIDTH = 0.62f;
  ZIBBO_HEIGHT = 0.62f;
  ZIBBO_WIDTH2 = ZIBBO_WIDTH * 0.5f;
  ZIBBO_HEIGHT2 = ZIBBO_HEIGHT * 0.5f;
  ZibboBoard::TOP_EDGE_OF_GUN = topEdgeOfGun;
  BOARD_PIXEL_HEIGHT = ZIBBO_HEIGHT * static_cast<float>(BOARD_HEIGHT);
  // Needs the two values assigned just above it: 13 rows of 0.62 make 8.06, less one row is 7.44,
  // so the ceiling starts 7.44 above the launcher's top edge.
  ZibboBoard::STARTING_VISE_OFFSET = ZibboBoard::TOP_EDGE_OF_GUN + BOARD_PIXEL_HEIGHT - ZIBBO_HEIGHT;
}

void GameConstants::resetToBuiltIn() {
  BOARD_PIXEL_WIDTH = 320.0f;
  BOARD_PIXEL_HEIGHT = 480.0f;
  ZIBBO_WIDTH = 32.0f;
  ZIBBO_HEIGHT = 32.0f;
  ZIBBO_WIDTH2 = 16.0f;
  ZIBBO_HEIGHT2 = 16.0f;
  Zibbo::leftEdge = 16.0f;
  Zibbo::rightEdge = 304.0f;
  // Here y grows downwards, so top is less than bottom; the play geometry has it the other way
  // round.
  Zibbo::topEdge = 16.0f;
  Zibbo::bottomEdge = 464.0f;
  ZibboBoard::TOP_EDGE_OF_GUN = 0.0f;
  ZibboBoard::STARTING_VISE_OFFSET = 4.8f;
}

}  // namespace zibbo
