#pragma once
// The end of a round on the play screen: the steps the controller runs when a round ends, the
// level report, the score overview of every mode and the daily game's own overview with its
// leaderboard, the high-score entry, and the player's answers: Try Again, Continue, Exit and
// the back key. Continue carries a won round's score into the next round, one step harder;
// in the daily game it draws the next of its three seeded rounds.
#include <array>
#include <cstdint>
#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameManager;
class GameObject;
class Leaderboards;
class SlidingPanel;
class TextRenderer;

class GameCompleteManager : public Component {
 public:
  enum class ScoreLabelEnum : std::int32_t {
    CurrentRound = 0,
    Base = 1,
    Style = 2,
    ZibboUsed = 3,
    ZibboUsedBonus = 4,
    ClearanceBonus = 5,
    PreviousRounds = 6,
    Total = 7,
  };
  static constexpr std::size_t kScoreLabelCount = 8;
  // The daily game's rounds after the first.
  static constexpr std::int32_t NUM_OF_GOTD_ROUNDS = 2;

  static GameCompleteManager* ins() { return ins_.get(); }

  // The end of a round before the interstitial, and after it. `dontShowHighscoreScreen` when
  // a resumed game's round had already ended (and been settled) before it was saved.
  static void OnGameEndedStep1NoGUI(GameManager* manager);
  static void OnGameEndedStep2GUI(GameManager* manager, bool dontShowHighscoreScreen);
  // The "level_ended" report of the controller's round.
  static void logLevelEnded(GameManager* manager);
  static void wonTutorialStep(GameManager* manager);

  // The overviews.
  void InitSingleplayerScore();
  void InitStoryQuestPlayerScore();
  void InitGameOfTheDaySingleplayerScore(GameManager* manager);

  // The buttons of both overviews and of the name entry; each showing takes one answer.
  void OnOverviewButtonTryAgain();
  void OnOverviewButtonContinue();
  void OnOverviewButtonExit();
  void OnHighscoreEntryButtonContinue();
  // The back key, and the pause button, on the end-of-game screen.
  static void OnEscape();
  static void OnQuitFromPauseMenu(GameManager* manager);
  static void ReturnToMenus();
  // Both overviews close and the pointer press is forgotten.
  static void Dismiss();

  void onRetryEvent();
  void onContinueEvent();
  // The mascot's Continue after the last puzzle of a difficulty.
  void onContinueOKEvent();
  bool hasNextBoard();
  bool setupNextBoard();
  void resetBoard();
  void resetScore();
  void resetDifficulty();
  void increaseDifficulty();

  // The daily game's next round from the day's seed after `gamesWonInARow` won rounds: its
  // board seed and the mode and difficulty its two draws give.
  struct GameOfTheDayRound {
    std::uint32_t seed = 0;
    GameModeEnum mode = GameModeEnum::Classic;
    DifficultyEnum difficulty = DifficultyEnum::Medium;
  };
  static GameOfTheDayRound drawGameOfTheDayRound(std::uint32_t gameOfTheDaySeed, std::int32_t gamesWonInARow);
  static DifficultyEnum difficultyFromDraw(float b);
  static GameModeEnum modeFromDraw(float a);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Ref<GameManager> gameManager;
  bool quitFromPause = false;

  // Set by the layout: the overview of every mode but the daily game.
  Ref<SlidingPanel> panelGameOverview;
  Ref<TextRenderer> labelOverviewTitle;
  std::array<Ref<TextRenderer>, kScoreLabelCount> scoreLabels{};
  Ref<GameObject> buttonTryAgain, buttonContinue, buttonExit;
  Ref<GameObject> labelDifficultyWarning;
  // The daily game's overview, shown and hidden as a whole.
  Ref<GameObject> panelGODGameOverview;
  Ref<TextRenderer> GODGameOverViewHeader;
  std::array<Ref<TextRenderer>, kScoreLabelCount> GODScoreLabels{};
  Ref<GameObject> buttonGODTryAgain, buttonGODContinue, buttonGODExit;
  Ref<Leaderboards> leaderboards;
  // Shown over the empty leaderboard while the player is not logged in.
  Ref<GameObject> GODLoginHint;

 private:
  GameManager* manager() const;
  // The first answer of a showing; a later one is logged and dropped.
  bool takeAnswer(const char* answer);
  void showing();
  void writeRows(const std::array<Ref<TextRenderer>, kScoreLabelCount>& labels, std::int32_t base);
  void singleplayerOverview(bool difficultyWarning);
  void runStep2(bool restored);
  void drawNextGameOfTheDayRound();
  void showMascotMessage();

  static Ref<GameCompleteManager> ins_;
  bool answered_ = false;
  // The round on show was resumed from its end-of-game screen: its load moved the puzzle on.
  bool restoredOnOverview_ = false;
};

}  // namespace zibbo
