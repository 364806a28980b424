#include "gameplay/screen/GameCompleteManager.h"

#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/modes/Options.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/modes/Tutorial.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/PausePanel.h"
#include "online/AnalyticsComponent.h"
#include "online/scores/GameStateManager.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "puzzles/Puzzle.h"
#include "ui/GlobalInputBlock.h"

namespace zibbo {

Ref<GameCompleteManager> GameCompleteManager::ins_;

namespace {

bool quitFromPause = false;

void logLevelEnded(GameManager& manager) {
  const GameStats& stats = manager.gameStats();
  std::string levelId;
  std::int32_t levelNum = 0;
  switch (manager.options().mode) {
    case GameModeEnum::Classic:
      levelId = "Normal";
      break;
    case GameModeEnum::TimeAttack:
      levelId = "Time Attack";
      break;
    case GameModeEnum::Puzzle:
      levelNum = manager.puzzle()->puzzleNumber;
      levelId = "Puzzle " + TextFormat::integer(levelNum);
      break;
    case GameModeEnum::Story:
      levelId =
          "Story: " + TextFormat::integer(manager.story()->phase) + "-" + TextFormat::integer(manager.story()->step);
      levelNum = manager.puzzle()->puzzleNumber;
      break;
    case GameModeEnum::Tutorial:
      levelId = "Tutorial: " + TextFormat::integer(manager.tutorial()->phase) + "-" +
                TextFormat::integer(manager.tutorial()->step);
      break;
    case GameModeEnum::StoryQuest:
      levelNum = StoryQuest::Instance().level();
      levelId = "StoryQuest: " + TextFormat::integer(levelNum);
      break;
    default:
      break;
  }
  if (GameSetup::isGameOfTheday) {
    levelId = TextFormat::formatOr("{0}_{1}", {levelId, TextFormat::integer(GameSetup::gameOfTheDaySeed)}, levelId);
    levelNum = stats.gamesWonInARow;
  }
  AnalyticsComponent::LogLevelEnded(GameSetup::gameMode, GameSetup::startDifficulty, stats.won, stats.GetFinalScore(),
                                    manager.currentElapsedTime, levelId, levelNum, stats.zibbosUsed, quitFromPause);
  if (!stats.won)
    if (LifeMechanism* lives = LifeMechanism::Instance(); lives && !lives->HasLives()) AnalyticsComponent::OutOfLives();
}

}  // namespace

void GameCompleteManager::Awake() { ins_ = this; }

void GameCompleteManager::Start() {
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void GameCompleteManager::OnGameEndedStep1NoGUI(GameManager* manager) {
  if (!manager) return;
  GameStats& stats = manager->gameStats();
  if (!stats.won) {
    AnalyticsComponent::LogEndGame();
  } else if (!GameSetup::isGameOfTheday || stats.gamesWonInARow == 2) {
    if (LifeMechanism* lives = LifeMechanism::Instance()) lives->EndGame(true);
  }
  logLevelEnded(*manager);
  quitFromPause = false;
  if (GameCompleteManager* self = ins()) self->gameManager = manager;
  AudioClipExtension::StopLoop(AudioManager::clip(&AudioManager::redPlasmaWarn));
  for (auto& playfield : manager->gameplayManagerArray) {
    playfield->zibboBoard->RemoveAllZibbos();
    playfield->gun->RemoveAllZibbos();
  }
  GameStateManager::setScore(stats.GetFinalScore());
  // One line per finished round; the end-to-end tests read it.
  log::info("round over: " + std::string(stats.won ? "won" : "lost") + " score " +
            TextFormat::integer(stats.GetFinalScore()) + " mode " + std::string(enumName(manager->options().mode)) +
            " used " + TextFormat::integer(stats.zibbosUsed));
}

void GameCompleteManager::OnGameEndedStep2GUI(GameManager* manager, bool /*resumed*/) {
  GameCompleteManager* self = ins();
  if (!self || !manager) return;
  self->gameManager = manager;
  const GameStats& stats = manager->gameStats();
  if (TextRenderer* title = self->labelTitle.get()) title->setText(stats.won ? "Board cleared!" : "Game over");
  if (TextRenderer* score = self->labelScore.get())
    score->setText("SCORE: " + TextFormat::integer(stats.GetFinalScore()));
  if (GameObject* p = self->panel.get()) {
    p->SetActive(true);
    if (GameObject* next = p->Find("button continue")) next->SetActive(stats.won);
  }
}

void GameCompleteManager::Dismiss() {
  GameCompleteManager* self = ins();
  if (!self) return;
  if (GameObject* p = self->panel.get()) p->SetActive(false);
  if (GameManager* manager = self->gameManager.get()) manager->setMouseClick(false);
}

void GameCompleteManager::OnEscape() { ReturnToMenus(); }

void GameCompleteManager::OnQuitFromPauseMenu(GameManager* manager) {
  PausePanel::TurnOff();
  quitFromPause = true;
  if (GameCompleteManager* self = ins()) self->gameManager = manager;
  if (manager) {
    manager->gameStats().setWinOrLose(false);
    AnalyticsComponent::LogEndGame();
    logLevelEnded(*manager);
  }
  ReturnToMenus();
}

void GameCompleteManager::ReturnToMenus() {
  GlobalInputBlock::setBlocked(true);
  LoadingAnimation::ShowAnimation();
  if (World* world = World::current())
    world->LoadScene(PlayerData::UsingStoryQuestMode() ? "MainSlidingMenu" : "Top Level Menu");
}

void GameCompleteManager::OnRetry() {
  GameManager* manager = gameManager.get();
  if (!manager) return;
  if (PlayerData::UsingStoryQuestMode()) {
    LifeMechanism* lives = LifeMechanism::Instance();
    if (lives && !lives->StartGame()) {
      ReturnToMenus();
      return;
    }
  }
  GameStats& stats = manager->gameStats();
  if (manager->options().mode == GameModeEnum::Puzzle) {
    stats.resetToPreviousStats();
  } else {
    GameSetup::difficulty = GameSetup::startDifficulty;
    stats.clearPreviousStats();
    stats.resetScore();
    // A run from zero: the lost round's pieces and style bonus go too.
    stats.startGame();
  }
  AnalyticsComponent::LogNewGame(GameSetup::gameMode, GameSetup::difficulty, GameSetup::zibboSet, true, manager);
  AudioManager::PlayButtonClick();
  manager->StartNewGame();
}

void GameCompleteManager::OnContinue() {
  GameManager* manager = gameManager.get();
  if (!manager) return;
  GameStats& stats = manager->gameStats();
  stats.setScoreToPreviousTotalScore();
  stats.setPreviousStats();
  stats.gamesWonInARow += 1;
  stats.zibbosUsed = 0;
  Options& options = manager->options();
  const int raises = GameSetup::isGameOfTheday ? 1 : 2;
  for (int r = 0; r < raises; ++r)
    options.inGameDifficulty =
        static_cast<DifficultyEnum>(std::min(toInt(options.getInGameDifficulty()) + 1, toInt(DifficultyEnum::Evil)));
  AudioManager::PlayButtonClick();
  if (options.mode == GameModeEnum::Puzzle && !manager->puzzle()->nextPuzzle(*manager)) {
    ReturnToMenus();
    return;
  }
  manager->RunGame();
}

}  // namespace zibbo
