#pragma once
// The statistics of one play screen across the rounds of a run: score, style bonus, pieces
// used, the bonuses of a won round and the previous won round's figures.
#include <cstdint>

namespace zibbo {

class GameManagerInterface;

class GameStats {
 public:
  static constexpr std::int32_t COMPLETION_BONUS = 250;

  explicit GameStats(GameManagerInterface* gameManagerIn);

  void startGame();
  void resetScore();
  void clearStyleBonus();
  void incrementStyleBonus(std::int32_t points);
  void clearPreviousStats();
  void resetToPreviousStats();
  void setPreviousStats();
  void setScoreToPreviousTotalScore();
  // 100 per shot below 50 + 10 x the in-game difficulty, at least 100.
  std::int32_t getZibbosUsedBonus() const;
  void setWinOrLose(bool wonIn);
  std::int32_t GetFinalScore() const;

  std::int32_t zibbosUsed = 0;
  std::int32_t score = 0;
  std::int32_t styleBonus = 0;
  std::int32_t maxStyleBonus = 0;
  std::int32_t zibbosTeleported = 0;
  std::int32_t zibbosReleased = 0;
  std::int32_t totalScore = 0;
  std::int32_t zibbosUsedBonus = 0;
  std::int32_t completionBonus = 0;
  std::int32_t previousScore = 0;
  std::int32_t previousStyleBonus = 0;
  std::int32_t previousTotalScore = 0;
  std::int32_t previousZibbosUsed = 0;
  std::int32_t previousZibbosUsedBonus = 0;
  std::int32_t previousCompletionBonus = 0;
  std::int32_t gamesWonInARow = 0;
  float timeStamp = 0;
  bool won = false;
  GameManagerInterface* gameManager;
};

}  // namespace zibbo
