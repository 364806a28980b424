/*
 * Keeps the running figures of a run and turns them into a total when a round ends. During play
 * the counters and the style bonus grow; setWinOrLose then fixes the two win bonuses and sums them
 * with score and style into totalScore. The previous figures are a snapshot that setPreviousStats
 * takes and resetToPreviousStats goes back to.
 */
#include "gameplay/board/GameStats.h"

#include <algorithm>

#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/Options.h"

namespace zibbo {

namespace {
// Sums of saved figures; a corrupt save must not overflow them.
std::int32_t sum(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  // The operands are widened to 64 bits, so the addition cannot overflow before the clamp.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b + c + d, INT32_MIN, INT32_MAX));
}
}  // namespace

GameStats::GameStats(GameManagerInterface* gameManagerIn) : gameManager(gameManagerIn) {}

void GameStats::startGame() {
  timeStamp = 0;
  zibbosUsed = styleBonus = zibbosTeleported = zibbosReleased = maxStyleBonus = 0;
}

void GameStats::resetScore() { score = totalScore = 0; }

void GameStats::clearStyleBonus() { maxStyleBonus = styleBonus = 0; }

void GameStats::incrementStyleBonus(std::int32_t points) {
  // This tracks the largest single award, not the largest running sum.
  if (points > maxStyleBonus) maxStyleBonus = points;
  styleBonus = sum(styleBonus, points, 0, 0);
}

void GameStats::clearPreviousStats() {
  previousScore = previousStyleBonus = previousTotalScore = 0;
  previousZibbosUsed = previousZibbosUsedBonus = previousCompletionBonus = 0;
}

void GameStats::resetToPreviousStats() {
  // The earlier total already contains its bonuses, so the bonus fields are zeroed to keep them
  // from counting twice.
  score = totalScore = previousTotalScore;
  zibbosUsedBonus = completionBonus = zibbosUsed = styleBonus = 0;
}

void GameStats::setPreviousStats() {
  previousScore = score;
  previousStyleBonus = styleBonus;
  previousTotalScore = totalScore;
  previousZibbosUsed = zibbosUsed;
  previousZibbosUsedBonus = zibbosUsedBonus;
  previousCompletionBonus = completionBonus;
}

void GameStats::setScoreToPreviousTotalScore() { score = totalScore; }

std::int32_t GameStats::getZibbosUsedBonus() const {
  const DifficultyEnum d = gameManager ? gameManager->options().getInGameDifficulty() : DifficultyEnum::Child;
  const std::int32_t level = toInt(d);
  if (level < toInt(DifficultyEnum::Child) || level > toInt(DifficultyEnum::Evil)) return 100;
  // At level 2 with 40 pieces used this is 100 * (70 - 40) = 3000; with 75 used it is -500, which
  // the clamp lifts to 100.
  const std::int64_t bonus = 100 * (50 + 10 * static_cast<std::int64_t>(level) - zibbosUsed);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(bonus, 100, INT32_MAX));
}

void GameStats::setWinOrLose(bool wonIn) {
  won = wonIn;
  if (won) {
    completionBonus = COMPLETION_BONUS;
    zibbosUsedBonus = getZibbosUsedBonus();
  } else {
    completionBonus = zibbosUsedBonus = 0;
  }
  totalScore = sum(score, styleBonus, zibbosUsedBonus, completionBonus);
  if (gameManager)
    if (GameplayManager* playfield = gameManager->getGameplayManager()) playfield->zibboBoard->RevivesInARow = 0;
}

std::int32_t GameStats::GetFinalScore() const { return sum(score, styleBonus, zibbosUsedBonus, completionBonus); }

}  // namespace zibbo
