/*
 * Takes a finished round from its last frame to the next board, the menus or a retry. Step 1 books
 * the result without any screen: lives, analytics, the saved score and the daily post. Step 2 then
 * chooses between the name entry, an overview, and going straight on for won story and tutorial
 * steps. Each overview accepts one answer, guarded by showing and takeAnswer, and the answer
 * changes GameSetup, Options and GameStats before the next board runs. GameSetup and the static
 * instance are shared state, so the order of these changes matters throughout.
 */
#include "gameplay/screen/GameCompleteManager.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SeededRand.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/TobbPanel.h"
#include "frontend/menu/MainMenuPanel.h"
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
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameStateManager.h"
#include "online/scores/HighscoreEntryManager.h"
#include "online/scores/Leaderboards.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "puzzles/Puzzle.h"
#include "ui/GlobalInputBlock.h"
#include "ui/SlidingPanel.h"

namespace zibbo {

// Static entry points reach the scene's manager through this; they check for null because a scene
// may have none.
Ref<GameCompleteManager> GameCompleteManager::ins_;

namespace {

using Row = GameCompleteManager::ScoreLabelEnum;

constexpr std::string_view kEvilBeaten = "Wow! You beat the Evil Level! You are a Zibbo Savior!";
constexpr std::string_view kLevelUp = "Your Zibbo-Fu is Strong! You should Zibbo up a level";

// An unset or destroyed object is skipped, so a layout may leave parts out.
void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

// One step up in enum order, capped so that Evil stays Evil.
DifficultyEnum raised(DifficultyEnum d) {
  return static_cast<DifficultyEnum>(std::min(toInt(d) + 1, toInt(DifficultyEnum::Evil)));
}

}  // namespace

// The daily draw ------------------------------------------------------------------------------

// Every player's later daily boards hang on these comparisons: 0.5 and 0.75 in single
// precision, 0.85 in double, as the game has always made them.
DifficultyEnum GameCompleteManager::difficultyFromDraw(float b) {
  // The edges matter: 0.5 and 0.75 both give Hard. The float nearest 0.85 is slightly larger than
  // the double 0.85, so that draw gives Easy here, while a single-precision comparison would make
  // it Evil.
  if (b < 0.5f) return DifficultyEnum::Medium;
  if (b <= 0.75f) return DifficultyEnum::Hard;
  if (static_cast<double>(b) <= 0.85) return DifficultyEnum::Evil;
  return DifficultyEnum::Easy;
}

// The limit itself is Classic; only draws strictly under it give Time Attack.
GameModeEnum GameCompleteManager::modeFromDraw(float a) {
  return a < 0.15f ? GameModeEnum::TimeAttack : GameModeEnum::Classic;
}

// Derives a later daily round from the day's seed and the number of earlier wins alone, so the
// same day and count always give the same round. With a count of 0 the first generator steps once,
// with 1 twice, and its state then becomes the round's seed.
GameCompleteManager::GameOfTheDayRound GameCompleteManager::drawGameOfTheDayRound(std::uint32_t gameOfTheDaySeed,
                                                                                  std::int32_t gamesWonInARow) {
  SeededRand steps(gameOfTheDaySeed);
  for (std::int32_t i = 0; i <= gamesWonInARow; ++i) steps.nextInt();
  GameOfTheDayRound round;
  round.seed = steps.seed();
  // A second generator starts from the round's seed, so the draws below leave round.seed as it is.
  // The order of the two draws is fixed: the first decides the mode and the second the difficulty,
  // and swapping them would change every later round.
  SeededRand draws(round.seed);
  const float a = draws.nextFloat();
  const float b = draws.nextFloat();
  round.difficulty = difficultyFromDraw(b);
  round.mode = modeFromDraw(a);
  return round;
}

// Lifecycle -----------------------------------------------------------------------------------

void GameCompleteManager::Awake() { ins_ = this; }

void GameCompleteManager::Start() {
  // Immediate, so that no panel is seen sliding away when the scene opens.
  if (SlidingPanel* panel = panelGameOverview.get()) panel->DismissImmediate();
  setActive(panelGODGameOverview, false);
}

void GameCompleteManager::OnDestroy() {
  // A newer manager may already have registered itself in Awake; its entry must survive the end of
  // the old one.
  if (ins_.get() == this) ins_ = nullptr;
}

GameManager* GameCompleteManager::manager() const { return gameManager.get(); }

// Opens the screen for one new answer. Each place that puts up a screen with buttons has to call
// it, or takeAnswer goes on refusing.
void GameCompleteManager::showing() { answered_ = false; }

// Returns true for the first answer after showing and false for later ones. This stops a double
// click, or a click and the back key together, from advancing the run twice while the screen is
// still leaving.
bool GameCompleteManager::takeAnswer(const char* answer) {
  if (answered_) {
    log::info(std::string("end of game: ") + answer + " after this screen's answer; nothing more happens");
    return false;
  }
  answered_ = true;
  return true;
}

// Step 1 --------------------------------------------------------------------------------------

void GameCompleteManager::OnGameEndedStep1NoGUI(GameManager* manager) {
  if (!manager) return;
  GameStats& stats = manager->gameStats();
  if (!stats.won) {
    AnalyticsComponent::LogEndGame();
  } else if (!GameSetup::isGameOfTheday || stats.gamesWonInARow == NUM_OF_GOTD_ROUNDS) {
    // The daily game gives its life back only when its third round is won.
    if (LifeMechanism* lives = LifeMechanism::Instance()) lives->EndGame(true);
  }
  if (GameCompleteManager* self = ins()) {
    // Reset before logLevelEnded below, which reports the flag; a value left from an earlier quit
    // would mark this round as abandoned.
    self->quitFromPause = false;
    self->gameManager = manager;
  }
  logLevelEnded(manager);
  AudioClipExtension::StopLoop(AudioManager::clip(&AudioManager::redPlasmaWarn));
  // Both the board and the gun hold zibbos, so each playfield has to be emptied in two places.
  for (auto& playfield : manager->gameplayManagerArray) {
    playfield->zibboBoard->RemoveAllZibbos();
    playfield->gun->RemoveAllZibbos();
  }
  // Has to come before the daily part, which reads this score back through
  // GameStateManager::Score.
  GameStateManager::setScore(stats.GetFinalScore());
  if (GameSetup::isGameOfTheday) {
    // The run's score so far: after a won round it holds the earlier rounds too.
    const std::string date = GameSetup::GetGODSeedAsString();
    const std::int32_t score = GameStateManager::Score();
    // Only a strictly better score is stored and posted, so replaying the day with an equal or
    // lower result sends nothing.
    if (GameStateManager::GetGODHighscore(date) < score) {
      GameStateManager::SetGODHighscore(date, score);
      DailyGameLeaderboard::PostScore(date, score);
    }
  }
  // One line per finished round; the end-to-end tests read it.
  log::info("round over: " + std::string(stats.won ? "won" : "lost") + " score " +
            TextFormat::integer(stats.GetFinalScore()) + " mode " + std::string(enumName(manager->options().mode)) +
            " used " + TextFormat::integer(stats.zibbosUsed));
}

// Builds an id and a number for the finished level and reports them with the round's result. Step
// 1 and quitting from the pause menu both use it, and it works without an instance, in which case
// the quit flag is reported as false.
void GameCompleteManager::logLevelEnded(GameManager* manager) {
  if (!manager) return;
  const GameStats& stats = manager->gameStats();
  std::string levelId;
  std::int32_t levelNum = 0;
  // Modes not listed keep an empty id and the number 0. Story phase 2, step 1 gives "Story: 2-1"
  // with the puzzle's number beside it.
  switch (manager->options().mode) {
    case GameModeEnum::Classic:
      levelId = "Normal";
      break;
    case GameModeEnum::TimeAttack:
      levelId = "Time Attack";
      break;
    case GameModeEnum::Puzzle:
      levelNum = manager->puzzle()->puzzleNumber;
      levelId = "Puzzle " + TextFormat::integer(levelNum);
      break;
    case GameModeEnum::Story:
      levelId =
          "Story: " + TextFormat::integer(manager->story()->phase) + "-" + TextFormat::integer(manager->story()->step);
      levelNum = manager->puzzle()->puzzleNumber;
      break;
    case GameModeEnum::Tutorial:
      levelId = "Tutorial: " + TextFormat::integer(manager->tutorial()->phase) + "-" +
                TextFormat::integer(manager->tutorial()->step);
      break;
    case GameModeEnum::StoryQuest:
      levelNum = StoryQuest::Instance().level();
      levelId = "StoryQuest: " + TextFormat::integer(levelNum);
      break;
    default:
      break;
  }
  if (GameSetup::isGameOfTheday) {
    // Runs after the switch because it extends the mode's id: a Classic round on seed 123 becomes
    // "Normal_123", and the number becomes the count of rounds won before this one.
    levelId = TextFormat::formatOr("{0}_{1}", {levelId, TextFormat::integer(GameSetup::gameOfTheDaySeed)}, levelId);
    levelNum = stats.gamesWonInARow;
  }
  const GameCompleteManager* self = ins();
  AnalyticsComponent::LogLevelEnded(GameSetup::gameMode, GameSetup::startDifficulty, stats.won, stats.GetFinalScore(),
                                    manager->currentElapsedTime, levelId, levelNum, stats.zibbosUsed,
                                    self && self->quitFromPause);
  // Reported only for a lost round that leaves no life.
  if (!stats.won)
    if (LifeMechanism* lives = LifeMechanism::Instance(); lives && !lives->HasLives()) AnalyticsComponent::OutOfLives();
}

// Step 2 --------------------------------------------------------------------------------------

void GameCompleteManager::OnGameEndedStep2GUI(GameManager* manager, bool dontShowHighscoreScreen) {
  GameCompleteManager* self = ins();
  if (!self || !manager) return;
  self->gameManager = manager;
  // Kept beyond this call, because setupNextBoard needs to know at the later Continue that the
  // puzzle has already been moved on.
  self->restoredOnOverview_ = dontShowHighscoreScreen;
  self->runStep2(dontShowHighscoreScreen);
}

// Decides what follows the round. The daily game always gets its own overview; a new best score
// asks for a name first, and confirming it leads to the overview; won story and tutorial steps go
// on without one. Whatever breaks out of the switch, including lost story and tutorial rounds,
// ends on the ordinary overview.
void GameCompleteManager::runStep2(bool restored) {
  GameManager* gm = manager();
  GameStats& stats = gm->gameStats();
  Options& options = gm->options();
  if (GameSetup::isGameOfTheday) {
    InitGameOfTheDaySingleplayerScore(gm);
    return;
  }
  // Without an entry panel in the scene the overview comes at once.
  if ((!stats.won || !hasNextBoard()) && !restored && HighscoreEntryManager::ins() &&
      PlayerData::IsHighScore(stats.GetFinalScore(), options.mode, options.difficulty)) {
    HighscoreEntryManager::ShowHighscoreEntry();
    return;
  }
  // A game resumed here was saved after this step had already moved its script on.
  switch (options.mode) {
    case GameModeEnum::StoryQuest:
      // The level may rise only once per win, so a restored game goes straight to the overview.
      if (stats.won && !restored) {
        StoryQuest::Instance().setLevel(StoryQuest::Instance().level() + 1);
        AudioClipExtension::Play2D(AudioManager::clip(&AudioManager::storyStepCompleted));
      }
      InitStoryQuestPlayerScore();
      return;
    case GameModeEnum::Tutorial:
      if (!stats.won) break;
      if (restored) {
        // Only the completion of the last step leaves the screen on its end of game.
        gm->CompleteTutorial();
      } else {
        wonTutorialStep(gm);
      }
      return;
    case GameModeEnum::Story: {
      if (!stats.won) break;
      Story& story = *gm->story();
      if (!restored) {
        // The old step decides what comes next, while the new one is stored first. Steps 0 and 1
        // lead straight to the next board; step 2 is stored as 3 and the movie plays instead of
        // RunGame.
        const std::int32_t step = story.step;
        story.step += 1;
        if (step == 2) {
          stats.setScoreToPreviousTotalScore();
          gm->PlayStoryMovie(true);
          return;
        }
        AudioClipExtension::Play2D(AudioManager::clip(&AudioManager::storyStepCompleted));
      }
      stats.setScoreToPreviousTotalScore();
      gm->RunGame();
      return;
    }
    default:
      break;
  }
  InitSingleplayerScore();
}

// The tutorial's counterpart to the story branch: the step is raised first, and finishing step 2
// completes the tutorial where the story would play its movie. Used only for a fresh win, as a
// restored game has its step raised already.
void GameCompleteManager::wonTutorialStep(GameManager* manager) {
  if (!manager) return;
  Tutorial& tutorial = *manager->tutorial();
  const std::int32_t step = tutorial.step;
  tutorial.step += 1;
  GameStats& stats = manager->gameStats();
  if (step == 2) {
    stats.setScoreToPreviousTotalScore();
    manager->CompleteTutorial();
    return;
  }
  AudioClipExtension::Play2D(AudioManager::clip(&AudioManager::storyStepCompleted));
  stats.setScoreToPreviousTotalScore();
  manager->RunGame();
}

// Overviews -----------------------------------------------------------------------------------

void GameCompleteManager::writeRows(const std::array<Ref<TextRenderer>, kScoreLabelCount>& labels, std::int32_t base) {
  const GameStats& s = manager()->gameStats();
  const auto write = [&labels](Row row, std::int64_t value) {
    if (TextRenderer* label = labels[static_cast<std::size_t>(row)].get()) label->setText(TextFormat::integer(value));
  };
  // Widened to 64 bits before subtracting, so that two totals far apart cannot overflow.
  write(Row::CurrentRound, static_cast<std::int64_t>(s.totalScore) - s.previousTotalScore);
  write(Row::Base, base);
  write(Row::Style, s.styleBonus);
  write(Row::ZibboUsed, s.zibbosUsed);
  write(Row::ZibboUsedBonus, s.zibbosUsedBonus);
  write(Row::ClearanceBonus, s.completionBonus);
  write(Row::PreviousRounds, s.previousTotalScore);
  write(Row::Total, s.totalScore);
}

// Shows the sliding overview for the current stats. The flag tells whether an easy board may bring
// up the warning; the StoryQuest overview passes false.
void GameCompleteManager::singleplayerOverview(bool difficultyWarning) {
  GameManager* gm = manager();
  if (!gm) return;
  showing();
  const GameStats& s = gm->gameStats();
  if (SlidingPanel* panel = panelGameOverview.get()) panel->BringIn();
  // Everything optional is hidden first, since the panel is reused and still carries the state of
  // the round before.
  for (const Ref<GameObject>* o : {&buttonTryAgain, &buttonContinue, &buttonExit, &labelDifficultyWarning})
    setActive(*o, false);
  if (difficultyWarning) {
    const Options& o = gm->options();
    if ((o.mode == GameModeEnum::Classic || o.mode == GameModeEnum::TimeAttack) &&
        (o.difficulty == DifficultyEnum::Child || o.difficulty == DifficultyEnum::Easy))
      setActive(labelDifficultyWarning, true);
  }
  // A win offers only Continue, a loss only Try Again and Exit; the layout puts them in the same
  // place.
  setActive(buttonContinue, s.won);
  setActive(buttonTryAgain, !s.won);
  setActive(buttonExit, !s.won);
  if (TextRenderer* title = labelOverviewTitle.get()) title->setText(s.won ? "Board Cleared!" : "Game Over");
  // The score is taken as including the earlier rounds: 5200 with 4000 from before shows a base of
  // 1200.
  writeRows(scoreLabels, static_cast<std::int32_t>(static_cast<std::int64_t>(s.score) - s.previousTotalScore));
}

void GameCompleteManager::InitSingleplayerScore() { singleplayerOverview(true); }

void GameCompleteManager::InitStoryQuestPlayerScore() { singleplayerOverview(false); }

// Shows the daily overview: header, row values, the day's leaderboard and the buttons. The passed
// controller is used only when none is set yet.
void GameCompleteManager::InitGameOfTheDaySingleplayerScore(GameManager* manager) {
  if (!gameManager) gameManager = manager;
  GameManager* gm = this->manager();
  if (!gm) return;
  showing();
  const GameStats& s = gm->gameStats();
  AnalyticsComponent::TrackScreen(TextFormat::formatOr(AnalyticsComponent::SCREEN_GOTD_LOGGED_SUMMARY,
                                                       {gm->IsSocialLoggedIn() ? "in" : "out"}, "gotd_logged/summary"));
  // The count still excludes the round just finished, so the first round, with a count of 0, reads
  // "Game 1 Of 3".
  if (TextRenderer* header = GODGameOverViewHeader.get())
    header->setText("Game " + TextFormat::integer(static_cast<std::int64_t>(s.gamesWonInARow) + 1) + " Of 3");
  setActive(panelGODGameOverview, true);
  if (Leaderboards* board = leaderboards.get()) board->GetLeaderboardByDate(GameSetup::GetGODSeedAsString());
  setActive(GODLoginHint, !gm->IsSocialLoggedIn());
  // Continue appears only after a win with daily rounds left. A loss, or a win with none left,
  // offers a retry or the exit.
  const bool next = s.won && s.gamesWonInARow < NUM_OF_GOTD_ROUNDS;
  setActive(buttonGODContinue, next);
  setActive(buttonGODTryAgain, !next);
  setActive(buttonGODExit, !next);
  // Found by taking the other parts off the total: 5000 in all, 3000 from before and bonuses of
  // 200, 100 and 300 leave 1400. The sum is made in 64 bits and clamped, because writeRows takes
  // 32.
  const std::int64_t base = static_cast<std::int64_t>(s.totalScore) - s.previousTotalScore - s.styleBonus -
                            s.zibbosUsedBonus - s.completionBonus;
  writeRows(GODScoreLabels, static_cast<std::int32_t>(std::clamp<std::int64_t>(base, INT32_MIN, INT32_MAX)));
}

void GameCompleteManager::Dismiss() {
  GameCompleteManager* self = ins();
  if (!self) return;
  if (SlidingPanel* panel = self->panelGameOverview.get()) panel->Dismiss();
  setActive(self->panelGODGameOverview, false);
  // The restored state belongs to the screen being closed; kept longer, it would make
  // setupNextBoard skip a real move to the next puzzle.
  self->restoredOnOverview_ = false;
  if (GameManager* gm = self->manager()) gm->setMouseClick(false);
}

// Answers -------------------------------------------------------------------------------------

void GameCompleteManager::OnOverviewButtonTryAgain() {
  // The manager is checked first, so a click without one does not use up the screen's only answer.
  if (!manager() || !takeAnswer("Try Again")) return;
  onRetryEvent();
}

void GameCompleteManager::OnOverviewButtonContinue() {
  if (!manager() || !takeAnswer("Continue")) return;
  // Has to run before onContinueEvent, which raises gamesWonInARow: the draw expects the count
  // without this win. It also sets the mode that onContinueEvent then looks at.
  if (GameSetup::isGameOfTheday) drawNextGameOfTheDayRound();
  onContinueEvent();
}

void GameCompleteManager::OnOverviewButtonExit() {
  if (!takeAnswer("Exit")) return;
  ReturnToMenus();
}

// Stores the score under the entered name, then goes on to the menus after a quit from the pause
// menu, or else to the overview.
void GameCompleteManager::OnHighscoreEntryButtonContinue() {
  GameManager* gm = manager();
  // One confirmation per showing of the entry.
  if (!gm || !HighscoreEntryManager::IsShowing()) {
    log::info("end of game: the name was confirmed with no entry showing; nothing more happens");
    return;
  }
  const Options& options = gm->options();
  // Uses the same score, mode and difficulty that runStep2 tested with IsHighScore, and reads the
  // name before the entry is dismissed.
  PlayerData::SetHighScore(gm->gameStats().GetFinalScore(), HighscoreEntryManager::GetLastEnteredName(), options.mode,
                           options.difficulty);
  HighscoreEntryManager::Dismiss();
  if (quitFromPause)
    ReturnToMenus();
  else
    InitSingleplayerScore();
}

// The back key gives the answer that fits what is on screen: it confirms an open name entry,
// continues when the sliding overview offers Continue, and otherwise leaves for the menus. On the
// daily overview, which does not use the sliding panel, it leaves even after a win.
void GameCompleteManager::OnEscape() {
  GameCompleteManager* self = ins();
  if (!self) {
    ReturnToMenus();
    return;
  }
  if (HighscoreEntryManager::IsShowing()) {
    self->OnHighscoreEntryButtonContinue();
    return;
  }
  if (!self->takeAnswer("the back key")) return;
  const SlidingPanel* panel = self->panelGameOverview.get();
  const GameObject* next = self->buttonContinue.get();
  if (self->manager() && panel && panel->isShowing() && next && next->activeInHierarchy())
    self->onContinueEvent();
  else
    ReturnToMenus();
}

// Ends a running round as lost. It does not go through step 1, so no daily score is posted; the
// result and the quit flag are set before logLevelEnded because that reads both.
void GameCompleteManager::OnQuitFromPauseMenu(GameManager* manager) {
  PausePanel::TurnOff();
  GameCompleteManager* self = ins();
  if (self) {
    self->quitFromPause = true;
    self->gameManager = manager;
  }
  if (manager) {
    manager->gameStats().setWinOrLose(false);
    AnalyticsComponent::LogEndGame();
    logLevelEnded(manager);
  }
  ReturnToMenus();
}

void GameCompleteManager::ReturnToMenus() {
  // Input is blocked before the load begins, so nothing can be clicked on the screen that is on
  // its way out.
  GlobalInputBlock::setBlocked(true);
  LoadingAnimation::ShowAnimation();
  if (World* world = World::current())
    world->LoadScene(PlayerData::UsingStoryQuestMode() ? "MainSlidingMenu" : "Top Level Menu");
}

// Try Again and Continue ----------------------------------------------------------------------

void GameCompleteManager::onRetryEvent() {
  GameManager* gm = manager();
  if (!gm) return;
  if (PlayerData::UsingStoryQuestMode()) {
    LifeMechanism* lives = LifeMechanism::Instance();
    // In StoryQuest mode a retry has to get a life from StartGame. When that fails, the static
    // flag carries the request for the popup over the scene change.
    if (lives && !lives->StartGame()) {
      MainMenuPanel::OpenOutOfLifePopupOnStart = true;
      ReturnToMenus();
      return;
    }
  }
  GameStats& stats = gm->gameStats();
  Options& options = gm->options();
  if (GameSetup::isGameOfTheday) {
    // The daily game starts over at its first round.
    stats.gamesWonInARow = 0;
    // The first round plays on the day's own seed; only the later rounds use seeds drawn from it.
    GameSetup::seed = GameSetup::gameOfTheDaySeed;
    GameSetup::difficulty = options.inGameDifficulty = DifficultyEnum::Medium;
    GameSetup::gameMode = options.mode = GameModeEnum::Classic;
    stats.clearPreviousStats();
  }
  // A puzzle goes back to the previous stats, which onContinueEvent sets after each win; the other
  // modes start the run over.
  if (options.mode == GameModeEnum::Puzzle) {
    stats.resetToPreviousStats();
  } else {
    resetDifficulty();
    stats.clearPreviousStats();
    resetScore();
  }
  AnalyticsComponent::LogNewGame(GameSetup::gameMode, GameSetup::difficulty, GameSetup::zibboSet, true, gm);
  AudioManager::PlayButtonClick();
  gm->StartNewGame();
}

// Writes the drawn round into both GameSetup and the controller's options, so the two agree when
// the board is set up. It does not check the manager; its caller has done so.
void GameCompleteManager::drawNextGameOfTheDayRound() {
  GameManager* gm = manager();
  const GameOfTheDayRound round = drawGameOfTheDayRound(GameSetup::gameOfTheDaySeed, gm->gameStats().gamesWonInARow);
  GameSetup::seed = round.seed;
  GameSetup::difficulty = gm->options().inGameDifficulty = round.difficulty;
  GameSetup::gameMode = gm->options().mode = round.mode;
}

// Books the won round and moves on. The stats are carried over and the zibbo count cleared first,
// for every mode; then StoryQuest plays a movie or returns to the menus, and other modes raise the
// difficulty and run the next board.
void GameCompleteManager::onContinueEvent() {
  GameManager* gm = manager();
  if (!gm) return;
  GameStats& stats = gm->gameStats();
  stats.setScoreToPreviousTotalScore();
  stats.setPreviousStats();
  stats.gamesWonInARow += 1;
  stats.zibbosUsed = 0;
  if (gm->options().mode == GameModeEnum::StoryQuest) {
    if (StoryQuest::Instance().ShouldShowMovie()) {
      if (SlidingPanel* panel = panelGameOverview.get()) panel->Dismiss();
      gm->PlayStoryQuestMovie(true);
    } else {
      ReturnToMenus();
    }
  } else {
    // Outside the daily game a win raises the in-game difficulty by two steps, in the daily game
    // by one above the drawn one, and never past Evil.
    increaseDifficulty();
    if (!GameSetup::isGameOfTheday) increaseDifficulty();
    // This fails only in puzzle mode, when the difficulty has no further puzzle.
    if (setupNextBoard())
      gm->RunGame();
    else
      showMascotMessage();
  }
  AudioManager::PlayButtonClick();
}

void GameCompleteManager::showMascotMessage() {
  GameManager* gm = manager();
  const bool evil = gm->options().getInGameDifficulty() == DifficultyEnum::Evil;
  // The mascot's message is a screen of its own, with its own one answer.
  showing();
  // The callback may run after this manager is gone, so it holds a Ref. It also needs the showing
  // call above: the Continue that led here has used up the previous answer, and takeAnswer would
  // refuse this one.
  Ref<GameCompleteManager> self(this);
  TobbPanel::Show(std::string(evil ? kEvilBeaten : kLevelUp), [self] {
    if (GameCompleteManager* complete = self.get(); complete && complete->takeAnswer("the mascot's Continue"))
      complete->onContinueOKEvent();
  });
  if (SlidingPanel* panel = panelGameOverview.get()) panel->Dismiss();
  if (GameSetup::isGameOfTheday) setActive(panelGODGameOverview, false);
}

// Puts puzzle, difficulty and score back to their start before leaving, so the next run does not
// begin where this one ended.
void GameCompleteManager::onContinueOKEvent() {
  resetBoard();
  resetDifficulty();
  resetScore();
  ReturnToMenus();
}

// Only asks, without moving the puzzle on; setupNextBoard does the move. Modes other than puzzle
// always have another board.
bool GameCompleteManager::hasNextBoard() {
  GameManager* gm = manager();
  if (gm && GameSetup::gameMode == GameModeEnum::Puzzle) return gm->puzzle()->hasNextPuzzle(*gm);
  return true;
}

// Moves puzzle mode on to its next puzzle and returns false when there is none; other modes need
// no preparation here and return true.
bool GameCompleteManager::setupNextBoard() {
  GameManager* gm = manager();
  if (!gm || gm->options().mode != GameModeEnum::Puzzle) return true;
  Puzzle& puzzle = *gm->puzzle();
  if (restoredOnOverview_) {
    // The load already moved on to the next puzzle, or back to the first one when there was
    // none: a first puzzle here means the difficulty is done.
    restoredOnOverview_ = false;
    // If puzzles start at 1, a restored number of 4 means puzzle 4 is still to be played, and 1
    // means the load wrapped round. The flag is cleared above, so the next win goes through
    // nextPuzzle again.
    return puzzle.puzzleNumber != puzzle.getStartingPuzzleNumber(*gm);
  }
  return puzzle.nextPuzzle(*gm);
}

void GameCompleteManager::resetBoard() {
  GameManager* gm = manager();
  if (gm && gm->options().mode == GameModeEnum::Puzzle) gm->puzzle()->resetPuzzleNumber(*gm);
}

void GameCompleteManager::resetScore() {
  GameManager* gm = manager();
  if (!gm) return;
  gm->gameStats().resetScore();
  gm->gameStats().startGame();
}

// Restores only the setup's difficulty; the in-game difficulty in the options is a separate value
// and is not touched.
void GameCompleteManager::resetDifficulty() { GameSetup::difficulty = GameSetup::startDifficulty; }

void GameCompleteManager::increaseDifficulty() {
  GameManager* gm = manager();
  if (!gm) return;
  Options& options = gm->options();
  // Reads through the getter but writes the field, so the raised value stays with this run and the
  // setup's difficulty does not change.
  options.inGameDifficulty = raised(options.getInGameDifficulty());
}

}  // namespace zibbo
