// The end of a round: the score overview and its rows, Continue and Try Again, the daily game's
// three seeded rounds, the level report, quitting from the pause panel, the high-score entry,
// and games resumed on their end-of-game screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "core/DateTime.h"
#include "frontend/TobbPanel.h"
#include "frontend/menu/MainMenuPanel.h"
#include "gameplay/EndOfGameFixture.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/screen/PausePanel.h"
#include "online/scores/HighscoreEntryManager.h"
#include "profile/LifeMechanism.h"
#include "puzzles/Puzzle.h"
#include "services/AnalyticsService.h"
#include "services/FakeAnalyticsService.h"
#include "store/PlayerPrefsEx.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteText.h"

namespace zibbo::testing {
namespace {

using D = DifficultyEnum;
using G = GameModeEnum;
using P = PlayerPrefsEx;

// Returns the value of the first parameter with that name. A missing one comes back as the string
// "<absent>", so the caller's EXPECT_EQ fails with that text instead of the helper stopping the
// test.
AnalyticsValue parameter(const FakeAnalyticsService::LoggedEvent& event, std::string_view name) {
  for (const AnalyticsParameter& p : event.parameters)
    if (p.name == name) return p.value;
  return std::string("<absent>");
}

TEST_F(EndOfGameTest, ClassicFromEasyCarriesEachWonRoundIntoTheNextTwoStepsHarder) {
  startGame(G::Classic, D::Easy);
  EXPECT_EQ(difficultyPlayed(), "Easy");
  // The stats are set by hand before the win, so the rows of the overview can be worked out
  // exactly whatever the board held.
  stats().zibbosUsed = 20;
  stats().score = 1200;
  stats().styleBonus = 75;
  winRound();
  // The first row is the round's total: 1200 + 75 + 4000 + 250 = 5525. The 20 pieces used are
  // shown but not added as such. The last two rows are the total carried in, 0 here, and the run's
  // total after this round.
  EXPECT_EQ(rows(), (std::vector<std::string>{"5525", "1200", "75", "20", "4000", "250", "0", "5525"}));
  GameCompleteManager& c = complete();
  EXPECT_TRUE(c.panelGameOverview->isShowing());
  EXPECT_TRUE(shown(c.buttonContinue));
  EXPECT_FALSE(shown(c.buttonTryAgain));
  EXPECT_FALSE(shown(c.buttonExit));
  EXPECT_TRUE(shown(c.labelDifficultyWarning)) << "Classic on Easy";

  c.OnOverviewButtonContinue();
  EXPECT_EQ(gm().state, GameState::Play);
  EXPECT_EQ(difficultyPlayed(), "Hard");
  stats().zibbosUsed = 30;
  // Added to the running score, not assigned, yet the row shows just this round's 800. The round
  // comes to 800 + 75 + 5000 + 250 = 6125, and with the 5525 carried in the run stands at 11650.
  stats().score += 800;
  winRound();
  // The style bonus of the run counts again in the second round's total.
  EXPECT_EQ(rows(), (std::vector<std::string>{"6125", "800", "75", "30", "5000", "250", "5525", "11650"}));

  c.OnOverviewButtonContinue();
  EXPECT_EQ(difficultyPlayed(), "Evil");
  // A win on Evil has nowhere harder to go: the next round is Evil again.
  winRound();
  c.OnOverviewButtonContinue();
  EXPECT_EQ(difficultyPlayed(), "Evil");
  loseRound();
  // The run's total is a new best of Classic on Easy: its name comes first.
  ASSERT_TRUE(HighscoreEntryManager::IsShowing());
  // The name entry holds the overview back, so it has to be confirmed before the overview's
  // buttons can be checked.
  c.OnHighscoreEntryButtonContinue();
  EXPECT_TRUE(shown(c.buttonTryAgain) && shown(c.buttonExit));
  EXPECT_FALSE(shown(c.buttonContinue));

  // Try Again clears the score, the run's total and the carried total, but leaves the difficulty
  // that the won rounds had raised.
  c.OnOverviewButtonTryAgain();
  EXPECT_EQ(gm().state, GameState::Play);
  EXPECT_EQ(difficultyPlayed(), "Evil") << "a new run keeps the difficulty the last one reached";
  EXPECT_EQ(stats().score, 0);
  EXPECT_EQ(stats().totalScore, 0);
  EXPECT_EQ(stats().previousTotalScore, 0);
}

// The day's three rounds: each drawn from the day's seed after the rounds won before it.
TEST_F(EndOfGameTest, TheDailyGamePlaysItsThreeSeededRoundsAndGivesTheLifeBackAfterTheThird) {
  clock.setUtcNow(DateTime::fromParts(2026, 1, 3, 12, 0, 0, 0, DateTimeKind::Utc));
  LifeMechanism* lives = LifeMechanism::Instance();
  ASSERT_NE(lives, nullptr);
  // The life is spent before the count is taken, so "spent" is the number after paying for this
  // game and a life given back shows as spent + 1.
  ASSERT_TRUE(lives->StartGame());
  const std::int32_t spent = PlayerData::NumberOfLives();
  // The capture has to be open before the game starts, since the line with the round's mode,
  // difficulty and seed is logged while the scene loads.
  log::Capture capture;

  startGameOfTheDay(20260103);
  EXPECT_TRUE(capture.contains("round: Classic Medium set New seed 20260103"));
  winRound();
  GameCompleteManager& c = complete();
  EXPECT_TRUE(shown(c.panelGODGameOverview));
  EXPECT_FALSE(c.panelGameOverview->isShowing());
  EXPECT_EQ(textOf(c.GODGameOverViewHeader), "Game 1 Of 3");
  EXPECT_TRUE(shown(c.buttonGODContinue));
  EXPECT_FALSE(shown(c.buttonGODTryAgain) || shown(c.buttonGODExit));
  EXPECT_EQ(PlayerData::NumberOfLives(), spent);
  // The day's best is written after a won round, without waiting for the third: it equals the
  // total of round one here and is stored along with the date id it belongs to.
  const std::int32_t firstTotal = stats().totalScore;
  EXPECT_EQ(P::GetInt("godHighscore"), firstTotal);
  EXPECT_EQ(P::GetString("godHighscoreDate"), "20260103");

  c.OnOverviewButtonContinue();
  // The same mode, difficulty and seed that drawGameOfTheDayRound(20260103, 0) returns in the draw
  // test below.
  EXPECT_TRUE(capture.contains("round: TimeAttack Evil set New seed 1209134737"));
  winRound();
  EXPECT_EQ(textOf(c.GODGameOverViewHeader), "Game 2 Of 3");
  EXPECT_EQ(PlayerData::NumberOfLives(), spent);

  c.OnOverviewButtonContinue();
  // GameSetup keeps the drawn difficulty, while the log line shows the one played. The two differ
  // here, Easy against Medium, so both are checked.
  EXPECT_EQ(GameSetup::difficulty, D::Easy) << "the draw";
  EXPECT_TRUE(capture.contains("round: Classic Medium set New seed 289763736")) << "drawn Easy, played one step up";
  winRound();
  EXPECT_EQ(textOf(c.GODGameOverViewHeader), "Game 3 Of 3");
  EXPECT_TRUE(shown(c.buttonGODTryAgain) && shown(c.buttonGODExit));
  EXPECT_FALSE(shown(c.buttonGODContinue));
  EXPECT_EQ(PlayerData::NumberOfLives(), spent + 1) << "the third win gives the life back";
  const std::int32_t best = P::GetInt("godHighscore");
  EXPECT_EQ(best, stats().totalScore);
  EXPECT_GT(best, firstTotal);

  // The log already holds this very line from the day's first round. Without the clear, the check
  // after Try Again would pass on the old entry.
  capture.clear();
  c.OnOverviewButtonTryAgain();
  EXPECT_TRUE(capture.contains("round: Classic Medium set New seed 20260103")) << "the day from its first round";
  EXPECT_EQ(stats().gamesWonInARow, 0);
  // Counted after Try Again, so the comparison covers the loss alone.
  const std::int32_t before = PlayerData::NumberOfLives();
  loseRound();
  EXPECT_EQ(PlayerData::NumberOfLives(), before) << "no life back after a loss";
  EXPECT_EQ(P::GetInt("godHighscore"), best) << "a lower run keeps the day's best";
  EXPECT_FALSE(HighscoreEntryManager::IsShowing());
  EXPECT_TRUE(shown(c.buttonGODTryAgain) && shown(c.buttonGODExit));

  world.input().backPressed = true;
  step();
  step();
  EXPECT_EQ(menuLoads, 1) << "the back key leaves the daily overview";
}

// Every player's later daily boards hang on these comparisons.
TEST(GameOfTheDayDraw, ComparesWithItsThresholdsAsTheGameAlwaysHas) {
  // The closest floats below the thresholds, so that the rows test both sides of each limit with
  // no gap between them.
  const float justBelowPoint85 = std::nextafter(0.85f, 0.0f);
  const float justBelowPoint15 = std::nextafter(0.15f, 0.0f);
  // Pins the rounding the draw depends on: 0.85f is slightly more than the decimal 0.85, and its
  // lower neighbour slightly less. Given 0.85f itself, "greater than 0.85" is true against a
  // double and false against a float, so the type of the constant can decide between Easy and
  // Evil.
  ASSERT_NEAR(static_cast<double>(0.85f), 0.8500000238, 1e-10);
  ASSERT_NEAR(static_cast<double>(justBelowPoint85), 0.8499999642, 1e-10);
  // The rows fix which side each limit falls on: below 0.5 is Medium, 0.5 up to and including 0.75
  // is Hard, just above 0.75 up to just below 0.85f is Evil, and 0.85f itself is already Easy. A
  // changed comparison at a limit would give players a different board for the same date.
  const struct {
    float b;
    D difficulty;
  } difficulties[] = {{0.0f, D::Medium},
                      {std::nextafter(0.5f, 0.0f), D::Medium},
                      {0.5f, D::Hard},
                      {0.75f, D::Hard},
                      {std::nextafter(0.75f, 1.0f), D::Evil},
                      {justBelowPoint85, D::Evil},
                      {0.85f, D::Easy},
                      {0.99f, D::Easy}};
  for (const auto& row : difficulties)
    EXPECT_EQ(GameCompleteManager::difficultyFromDraw(row.b), row.difficulty) << row.b;
  // 0.15f itself counts as Classic; the float just below it is still TimeAttack.
  const struct {
    float a;
    G mode;
  } modes[] = {{0.0f, G::TimeAttack}, {justBelowPoint15, G::TimeAttack}, {0.15f, G::Classic}, {0.9f, G::Classic}};
  for (const auto& row : modes) EXPECT_EQ(GameCompleteManager::modeFromDraw(row.a), row.mode) << row.a;

  // The second argument is 0 for the day's second round and 1 for its third. The first round is
  // not drawn: it is Classic on Medium with the date id as its seed.
  const auto second = GameCompleteManager::drawGameOfTheDayRound(20260103, 0);
  EXPECT_EQ(second.seed, 1209134737u);
  EXPECT_EQ(second.mode, G::TimeAttack);
  EXPECT_EQ(second.difficulty, D::Evil);
  const auto third = GameCompleteManager::drawGameOfTheDayRound(20260103, 1);
  EXPECT_EQ(third.seed, 289763736u);
  EXPECT_EQ(third.mode, G::Classic);
  EXPECT_EQ(third.difficulty, D::Easy);
}

TEST_F(EndOfGameTest, TheLevelReportNamesTheLevelOfEveryMode) {
  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard(&analytics);
  const struct {
    const char* name;
    // Brings the game to the level to be reported. A failed ASSERT inside it leaves just the
    // lambda, not the test, so the report is still made and compared for that row.
    std::function<void()> play;
    const char* levelId;
    std::int64_t levelNum;
  } cases[] = {
      {"Classic", [this] { startGame(G::Classic, D::Medium); }, "Normal", 0},
      {"the first puzzle of Easy", [this] { startGame(G::Puzzle, D::Easy); }, "Puzzle 19", 19},
      {"Story phase 2 step 1",
       [this] {
         // The story can be moved to another step once the gameplay manager exists. RunGame then
         // starts the round anew on phase 2 step 1, which is reported as "2-1" in the id but as
         // 106 in the number.
         startGame(G::Story, D::Easy);
         ASSERT_TRUE(stepUntil([this] { return gm().getGameplayManager() != nullptr; }));
         gm().story()->phase = 2;
         gm().story()->step = 1;
         gm().RunGame();
       },
       "Story: 2-1", 106},
      {"story-quest level 12",
       [this] {
         // Set before the scene loads, so that the game starts on level 12 and the report carries
         // it in both the id and the number.
         PlayerData::setStoryQuestLevel(12);
         startGame(G::StoryQuest, D::Easy);
         ASSERT_TRUE(stepUntil([this] { return gm().getGameplayManager() != nullptr; }));
       },
       "StoryQuest: 12", 12},
      {"the daily game's second round",
       [this] {
         // The second round is reached by really winning the first. Its draw is TimeAttack, so the
         // id joins that mode's name to the date id, and the number is 1 after one won round.
         startGameOfTheDay(20260103);
         winRound();
         complete().OnOverviewButtonContinue();
       },
       "Time Attack_20260103", 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Takes down the scene of the row before, with a frame for the unloading, so that each row
    // starts its own game.
    world.UnloadAllScenes();
    step();
    row.play();
    // Drops whatever was logged on the way, such as the end of the daily game's first round, so
    // the last event is the one from the direct call below.
    analytics.clear();
    GameCompleteManager::logLevelEnded(&gm());
    const auto event = analytics.lastEvent("level_ended");
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(parameter(*event, "level_id"), AnalyticsValue(std::string(row.levelId)));
    EXPECT_EQ(parameter(*event, "level_num"), AnalyticsValue(row.levelNum));
  }
}

TEST_F(EndOfGameTest, QuitFromPauseReportsALossAndGivesNothingBack) {
  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard(&analytics);
  LifeMechanism* lives = LifeMechanism::Instance();
  ASSERT_TRUE(lives && lives->StartGame());
  const std::int32_t spent = PlayerData::NumberOfLives();
  startGame(G::Classic, D::Medium);
  // 500 points would be a best score in the empty table. That makes the missing name entry and the
  // stored best of 0 below proof that quitting does not enter the score.
  stats().score = 500;
  world.input().backPressed = true;
  step();
  ASSERT_EQ(gm().state, GameState::Pause);
  // Sets the panel's choice directly in place of a tap on its button; the next frame acts on it.
  PausePanel::action = PausePanel::Action::Quit;
  step();
  const auto event = analytics.lastEvent("level_ended");
  ASSERT_TRUE(event.has_value());
  // The flags are sent as the words "True" and "False", not as booleans, and the comparison
  // expects strings.
  EXPECT_EQ(parameter(*event, "won"), AnalyticsValue(std::string("False")));
  EXPECT_EQ(parameter(*event, "quit_from_pause"), AnalyticsValue(std::string("True")));
  EXPECT_EQ(PlayerData::NumberOfLives(), spent);
  EXPECT_FALSE(HighscoreEntryManager::IsShowing());
  EXPECT_EQ(PlayerData::GetBestScore(G::Classic, D::Medium, 0), 0);
  step();
  EXPECT_EQ(menuLoads, 1);
}

TEST_F(EndOfGameTest, ANewBestScoreAsksForItsNameBeforeTheOverview) {
  // Fills all three places of the table with 500, 300 and 100, so that 450 has to go in second and
  // push the 100 out.
  for (const auto& [score, name] : {std::pair{500, "ONE"}, std::pair{300, "TWO"}, std::pair{100, "THREE"}})
    PlayerData::SetHighScore(score, name, G::Classic, D::Medium);
  startGame(G::Classic, D::Medium);
  stats().score = 450;
  loseRound();
  ASSERT_TRUE(HighscoreEntryManager::IsShowing());
  GameCompleteManager& c = complete();
  EXPECT_FALSE(c.panelGameOverview->isShowing());
  steps(40);  // the panel has slid in

  // A key types on its press, before any release.
  pointerDown(onScreen(*find("kA")));
  EXPECT_EQ(find(HighscoreEntryManager::kNameObject)->GetComponent<TextRenderer>()->text(), "A");
  // The release must not type again: with the two taps on N the stored name is "ANN", not "AANN".
  pointerUp(onScreen(*find("kA")));
  tap(*find("kN"));
  tap(*find("kN"));
  tap(*find(HighscoreEntryManager::kConfirmButtonName));
  EXPECT_FALSE(HighscoreEntryManager::IsShowing());
  const std::vector<std::pair<std::int32_t, std::string>> table{{500, "ONE"}, {450, "ANN"}, {300, "TWO"}};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(PlayerData::GetBestScore(G::Classic, D::Medium, row), table[static_cast<std::size_t>(row)].first);
    EXPECT_EQ(PlayerData::GetBestScoreName(G::Classic, D::Medium, row), table[static_cast<std::size_t>(row)].second);
  }
  EXPECT_TRUE(c.panelGameOverview->isShowing());
  EXPECT_TRUE(shown(c.buttonTryAgain) && shown(c.buttonExit));
  // Storing 450 once more would make the table 500, 450, 450. The third place still holding 300
  // shows that it did not happen.
  c.OnHighscoreEntryButtonContinue();  // a second confirmation stores nothing
  EXPECT_EQ(PlayerData::GetBestScore(G::Classic, D::Medium, 2), 300);

  c.OnOverviewButtonTryAgain();
  // The table now ends at 300, so this score misses it and the overview comes up without the name
  // entry.
  stats().score = 100;
  loseRound();
  EXPECT_FALSE(HighscoreEntryManager::IsShowing()) << "100 does not beat the third best";
  EXPECT_TRUE(c.panelGameOverview->isShowing());
}

TEST_F(EndOfGameTest, TheNameEntryTakesTenCharactersAndNoKeyMeansZibbo) {
  startGame(G::Classic, D::Medium);
  auto* name = find(HighscoreEntryManager::kNameObject)->GetComponent<TextRenderer>();
  // The name starts empty whatever the label shows: BACK as the first key on a shown "ANN" gives
  // "", not "AN". With no key the entered name is "Zibbo" while the label keeps its text. The
  // eleventh letter, K, is dropped, and a space counts as a character, so A, SPACE, B, BACK leaves
  // "A " with its trailing space.
  const struct {
    const char* name;
    std::string shownBefore;
    std::vector<std::string> keys;
    std::string entered;
  } cases[] = {
      {"no key", "ANN", {}, "Zibbo"},
      {"eleven letters", "", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"}, "ABCDEFGHIJ"},
      {"BACK first", "ANN", {"BACK"}, ""},
      {"a space taken back", "", {"A", "SPACE", "B", "BACK"}, "A "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    name->setText(row.shownBefore);
    HighscoreEntryManager::ShowHighscoreEntry();
    for (const std::string& key : row.keys) HighscoreEntryManager::OnKeySelected(key);
    EXPECT_EQ(HighscoreEntryManager::GetLastEnteredName(), row.entered);
    if (row.keys.empty()) {
      EXPECT_EQ(name->text(), row.shownBefore) << "the shown name stays";
    }
    // Closes the entry, so the next row opens it afresh.
    HighscoreEntryManager::Dismiss();
  }
  EXPECT_FALSE(name->richText()) << "names show as typed";
}

// A game saved on its end-of-game screen had already moved on when its round ended; resuming
// it there moves nothing on again.
TEST_F(EndOfGameTest, AStoryQuestWinIsKeptOnceWhetherKilledOrResumedOnItsOverview) {
  for (const bool backgrounded : {false, true}) {
    SCOPED_TRACE(backgrounded ? "sent to the background, killed and resumed" : "killed");
    world.UnloadAllScenes();
    step();
    // Put back to 12 on each pass, since the pass before left the level at 13.
    PlayerData::setStoryQuestLevel(12);
    startGame(G::StoryQuest, D::Easy);
    ASSERT_TRUE(stepUntil([this] { return gm().getGameplayManager() != nullptr; }));
    winRound();
    EXPECT_EQ(P::GetInt("storyQLvl"), 13);
    // Going to the background is what gives the second pass a game to resume; the kill then
    // restores the store as it was last flushed.
    if (backgrounded) world.sendApplicationPause(true);
    killAndRestart();
    EXPECT_EQ(P::GetInt("storyQLvl"), 13) << "the won level was flushed";
    if (!backgrounded) continue;
    startGame(G::StoryQuest, D::Easy, 0, true);
    ASSERT_TRUE(stepUntil([this] { return gm().state == GameState::GameOver; }));
    EXPECT_TRUE(complete().panelGameOverview->isShowing());
    // Still 13: counting the win again on the resumed screen would make it 14.
    EXPECT_EQ(P::GetInt("storyQLvl"), 13);
  }
}

TEST_F(EndOfGameTest, APuzzleWonAndResumedOnItsOverviewContinuesWithTheNextPuzzle) {
  startGame(G::Puzzle, D::Easy);
  ASSERT_EQ(gm().puzzle()->puzzleNumber, 19);
  winRound();
  world.sendApplicationPause(true);
  killAndRestart();
  startGame(G::Puzzle, D::Easy, 0, true);
  ASSERT_TRUE(stepUntil([this] { return gm().state == GameState::GameOver; }));
  EXPECT_TRUE(shown(complete().buttonContinue));
  // The win has already moved the game from puzzle 19 to 20. Continue on the resumed overview must
  // start 20, where moving on a second time would give 21.
  complete().OnOverviewButtonContinue();
  EXPECT_EQ(gm().state, GameState::Play);
  EXPECT_EQ(gm().puzzle()->puzzleNumber, 20);
}

// A second click while the overview makes way counts for nothing.
TEST_F(EndOfGameTest, ADoubleClickOnContinueCountsOnce) {
  const struct {
    const char* name;
    bool daily;
  } cases[] = {{"the daily overview", true}, {"the overview", false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    world.UnloadAllScenes();
    step();
    if (row.daily)
      startGameOfTheDay(20260103);
    else
      startGame(G::Classic, D::Medium);
    winRound();
    // Lets the overview finish sliding in, so that the button's position is read where it comes to
    // rest.
    steps(40);
    GameObject* next = (row.daily ? complete().buttonGODContinue : complete().buttonContinue).get();
    ASSERT_NE(next, nullptr);
    // A double click: the sliding overview is still under the second.
    const Vec2 at = onScreen(*next);
    tap(at);
    tap(at);
    // One won round counts as 1; a second click taken as another Continue would make it 2.
    EXPECT_EQ(stats().gamesWonInARow, 1);
  }
}

// The last puzzle of a difficulty: its name first, then the overview, then the mascot's word,
// whose Continue goes back to the menus with the puzzles of the difficulty from their first.
TEST_F(EndOfGameTest, TheLastPuzzleOfADifficultyEndsWithTheMascotsWord) {
  startGame(G::Puzzle, D::Easy);
  // The last number of the difficulty is its first plus the count less one, as the first puzzle
  // itself is counted. RunGame then starts the round again on that puzzle.
  gm().puzzle()->puzzleNumber =
      Puzzle::GetStartingPuzzleNumber(D::Easy) + Puzzle::NUM_PUZZLES_PER_DIFFICULTY_IN_PUZZLE_MODE - 1;
  gm().RunGame();
  winRound();
  ASSERT_TRUE(HighscoreEntryManager::IsShowing()) << "no puzzle left: the score may enter the table";
  complete().OnHighscoreEntryButtonContinue();
  ASSERT_TRUE(shown(complete().buttonContinue));
  complete().OnOverviewButtonContinue();
  ASSERT_NE(TobbPanel::ins(), nullptr);
  EXPECT_TRUE(TobbPanel::ins()->panel()->isShowing());
  EXPECT_EQ(TobbPanel::ins()->message()->text(), "Your Zibbo-Fu is Strong! You should Zibbo up a level");
  EXPECT_FALSE(complete().panelGameOverview->isShowing());
  // The puzzle number goes back to the first of Easy within this call, while the menu scene is
  // loaded in the frame after it.
  TobbPanel::ins()->OnButtonTobbContinue();
  EXPECT_EQ(gm().puzzle()->puzzleNumber, Puzzle::GetStartingPuzzleNumber(D::Easy));
  step();
  EXPECT_EQ(menuLoads, 1);
}

// In the story-quest menu mode Try Again spends a life; with none left the menus open on the
// out-of-lives popup.
TEST_F(EndOfGameTest, TryAgainInTheStoryQuestMenuModeSpendsALife) {
  // In this mode the menus open in another scene than the one the fixture counts, so the test
  // registers that scene with a counter of its own.
  int slidingMenuLoads = 0;
  world.registerScene("MainSlidingMenu", [&slidingMenuLoads](Scene&) { ++slidingMenuLoads; });
  PlayerData::setUsingStoryQuestMode(true);
  LifeMechanism* lives = LifeMechanism::Instance();
  ASSERT_NE(lives, nullptr);
  startGame(G::Classic, D::Medium);
  remote.setActiveValue("ReviveOfferEnabled", "false");
  // Read once the game is running, so that the difference of one is Try Again's alone.
  const std::int32_t before = PlayerData::NumberOfLives();
  loseRound();
  complete().OnOverviewButtonTryAgain();
  EXPECT_EQ(PlayerData::NumberOfLives(), before - 1);
  EXPECT_EQ(gm().state, GameState::Play);

  // StartGame spends a life for as long as it returns true, so the loop ends with none left.
  while (lives->StartGame()) {
  }
  loseRound();
  // With no life to spend, the same button asks for the popup through a static flag and leaves for
  // the menus, which load in the next frame.
  complete().OnOverviewButtonTryAgain();
  step();
  EXPECT_TRUE(MainMenuPanel::OpenOutOfLifePopupOnStart);
  EXPECT_EQ(slidingMenuLoads, 1);
  MainMenuPanel::OpenOutOfLifePopupOnStart = false;  // the menus' to clear; none here
}

}  // namespace
}  // namespace zibbo::testing
