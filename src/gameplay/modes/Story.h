#pragma once
// The Story mode's script: ten phases of three steps, played first on random boards, then on
// the 24 Story boards, then on random boards with both art sets mixed.
#include <cstdint>

namespace zibbo {

class GameManagerInterface;

class Story {
 public:
  static constexpr std::int32_t NUM_OF_STEPS_PER_PHASE = 3;
  static constexpr std::int32_t STORY_PUZZLE_START_INDEX = 99;
  static constexpr std::int32_t MIXED_MODE_PHASE = 9;

  Story() = default;
  // The play screen makes a new one each time it starts; it is not kept.
  explicit Story(GameManagerInterface* gameManager);

  void reset() { phase = step = 0; }
  // 0 a Story board by number (phases 1 to 8), 1 a random board.
  std::int32_t getBoardType() const;
  // Story boards 102 to 125; throws std::logic_error("Story:getPuzzleNumber") outside phases 1 to 8.
  std::int32_t getPuzzleNumber() const;
  bool getMixMode() const { return phase == MIXED_MODE_PHASE; }
  bool getMagicZibbosAvailable() const { return phase > 2; }
  bool isCompleted() const { return phase > MIXED_MODE_PHASE; }

  std::int32_t phase = 0;
  std::int32_t step = 0;
};

}  // namespace zibbo
