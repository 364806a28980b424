/*
 * Maps the current phase and step to a kind of board and a board number.
 */
#include "gameplay/modes/Story.h"

#include <stdexcept>

namespace zibbo {

namespace {
constexpr std::int32_t kFirstBoardPhase = 1;
constexpr std::int32_t kLastBoardPhase = 8;
}  // namespace

Story::Story(GameManagerInterface* /*gameManager*/) {}

std::int32_t Story::getBoardType() const { return phase < kFirstBoardPhase || phase > kLastBoardPhase ? 1 : 0; }

std::int32_t Story::getPuzzleNumber() const {
  if (phase < kFirstBoardPhase || phase > kLastBoardPhase) throw std::logic_error("Story:getPuzzleNumber");
  // Phase 1 step 0 gives 99 + 3 + 0 = 102; phase 8 step 2 gives 99 + 24 + 2 = 125.
  return STORY_PUZZLE_START_INDEX + NUM_OF_STEPS_PER_PHASE * phase + step;
}

}  // namespace zibbo
