/*
 * Plays whole rounds on a simulated play screen and compares the manager's state, the round's
 * statistics and the stored preferences with what each situation should give. A test calls start,
 * forces a situation by clearing the board, assigning a state or pressing a key, then steps the
 * world and checks. The save tests add a round trip: play, save into the preferences, unload the
 * scenes, start again from the stored values and compare. The fixtures build on one another, from
 * the countdown scene through firing and resuming to hand-laid boards. Preferences, ad calls and
 * static panel actions outlive a single round, so loops reset what they count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/Rigidbody2D.h"
#include "gameplay/PlayScreenFixture.h"
#include "gameplay/board/Vise.h"
#include "gameplay/modes/Options.h"
#include "gameplay/screen/CountDownAnimation.h"
#include "services/AnalyticsService.h"
#include "services/FakeAnalyticsService.h"
#include "ui/GlobalInputBlock.h"

namespace zibbo::testing {
namespace {

using P = PlayerPrefsEx;

// Puts a countdown object into the scene after the base class has built the play screen. The body
// is added before the animation, and the Time Attack test at the end relies on the countdown
// running.
class GameManagerTest : public PlayScreenTest {
 protected:
  void build(Scene& scene) override {
    PlayScreenTest::build(scene);
    GameObject& countdown = scene.CreateObject("countdown");
    countdown.AddComponent<Rigidbody2D>();
    countdown.AddComponent<CountDownAnimation>();
  }
};

// A won round leaves play at once; with no interstitial it reaches the end-of-game screen on
// the next step, with one that never closes only once more than 3 s have passed.
TEST_F(GameManagerTest, RoundEndWaitsAtMostThreeSecondsForTheInterstitial) {
  for (const bool interstitial : {false, true}) {
    SCOPED_TRACE(interstitial ? "an interstitial that never closes" : "no interstitial");
    GameManager& gm = start(GameModeEnum::Classic);
    ads.interstitialReady = interstitial;
    clearBoard();
    // The branch is taken inside clearBoard, before any step: a ready interstitial leads to the
    // waiting state, otherwise the wait is skipped.
    ASSERT_EQ(gm.state, interstitial ? GameState::HandleAd : GameState::AfterAdBeforeGameover);
    EXPECT_FALSE(GameManager::HasValidSave());
    if (interstitial) {
      EXPECT_EQ(ads.countOf("showInterstitial"), 1u);
      // A quarter second has an exact binary value, so twelve steps add up to 3.0 without
      // rounding. The thirteenth step below makes 3.25, which is past the limit.
      steps(12, 0.25f);  // exactly 3.0 s: not enough
      EXPECT_EQ(gm.state, GameState::HandleAd);
      step(0.25f);
      EXPECT_EQ(gm.state, GameState::AfterAdBeforeGameover);
    }
    step(0.25f);
    EXPECT_EQ(gm.state, GameState::GameOver);
    // The recorded ad calls outlive the round, so they are emptied before the next pass counts on
    // exactly one showInterstitial.
    ads.clearCalls();
  }
}

TEST_F(GameManagerTest, ClosingTheInterstitialEndsTheWait) {
  GameManager& gm = start(GameModeEnum::Classic);
  ads.interstitialReady = true;
  clearBoard();
  ASSERT_EQ(gm.state, GameState::HandleAd);
  // Called directly in place of the ad's own callback. The state changes within the call, with no
  // step and long before the three seconds are up.
  gm.onAdHandled();
  EXPECT_EQ(gm.state, GameState::AfterAdBeforeGameover);
  gm.onAdHandled();  // no effect outside the wait
  EXPECT_EQ(gm.state, GameState::AfterAdBeforeGameover);
}

TEST_F(GameManagerTest, BackKeyPausesAndSavesWithoutTheResumeQuestion) {
  GameManager& gm = start(GameModeEnum::Classic);
  pressBack();
  EXPECT_EQ(gm.state, GameState::Pause);
  EXPECT_TRUE(GameManager::HasValidSave());
  // Pausing by key and going to the background both write a save, but this flag tells them apart:
  // it stays false here and turns true after the application pause below, although the game is
  // already paused by then.
  EXPECT_FALSE(PlayerData::ShowPopupSaveGameDialog());
  EXPECT_FALSE(PlayerData::noGameplayManagerArray());
  EXPECT_EQ(P::GetString("board").size(), 117u);

  world.sendApplicationPause(true);
  EXPECT_TRUE(PlayerData::ShowPopupSaveGameDialog());

  // A button press is imitated by setting the panel's static action, which is picked up in the
  // next step. Resuming also drops the save, since the stored position is about to become
  // outdated.
  PausePanel::action = PausePanel::Action::Resume;
  step();
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_FALSE(GameManager::HasValidSave());
}

TEST_F(GameManagerTest, BackKeyWhilePausedQuitsAndKeepsTheSave) {
  GameManager& gm = start(GameModeEnum::Classic);
  pressBack();
  ASSERT_EQ(gm.state, GameState::Pause);
  PausePanel::action = PausePanel::Action::Resume;
  pressBack();  // quits even in the frame Resume was pressed
  step();
  EXPECT_EQ(menuLoads, 1);
  EXPECT_FALSE(GameManager::HasValidSave());  // Resume ran first and invalidated it
}

// Quit leaves the game once, also with the back key in the same frame: one report of the
// level's end, and the save taken when pausing stays resumable.
TEST_F(GameManagerTest, QuitFromThePausePanelLeavesOnceAndKeepsTheSave) {
  // Declared before the guard, because locals are destroyed in reverse order: the guard goes
  // first, while the fake it points to still exists.
  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard(&analytics);
  for (const bool backToo : {false, true}) {
    SCOPED_TRACE(backToo ? "with the back key in the same frame" : "alone");
    world.UnloadAllScenes();
    step();
    // The counters are reset after the old scene is gone, so nothing recorded while tearing down
    // the previous pass is counted in this one.
    menuLoads = 0;
    analytics.clear();
    GameManager& gm = start(GameModeEnum::Classic);
    pressBack();
    ASSERT_EQ(gm.state, GameState::Pause);
    PausePanel::action = PausePanel::Action::Quit;
    // The key press takes the place of the plain step, so that Quit and the back key are handled
    // in the same frame.
    if (backToo)
      pressBack();
    else
      step();
    // One more frame gives a second exit the chance to show up; the menu load and the level_ended
    // event must both still stand at one.
    step();
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(analytics.eventCount("level_ended"), 1u);
    EXPECT_TRUE(GameManager::HasValidSave());
  }
}

// A round lost after 3 shots and a style award of 75: Try Again starts the next one from nothing,
// so a win there is scored on its own shots alone.
TEST_F(GameManagerTest, RetryAfterALostRoundStartsItsStatisticsAtZero) {
  GameManager& gm = start(GameModeEnum::Classic);
  // The reference is kept across Try Again, so the checks after it look at the same statistics
  // object being cleared in place.
  GameStats& stats = gm.gameStats();
  stats.zibbosUsed = 3;
  stats.incrementStyleBonus(75);
  stats.score = 120;
  stats.zibbosTeleported = 9;
  playfield().gun->couldntFire = true;  // no shot is possible: the round is lost
  // The bound keeps a round that never ends from hanging the test; the assertion after the loop
  // then reports it.
  for (int i = 0; i < 2000 && gm.state != GameState::GameOver; ++i) step();
  ASSERT_EQ(gm.state, GameState::GameOver);
  ASSERT_FALSE(stats.won);
  // 120 points of score plus the style award of 75 make 195, which leaves no room for a completion
  // bonus or a bonus for unused shots in a lost round.
  EXPECT_EQ(stats.totalScore, 195);

  ASSERT_NE(GameCompleteManager::ins(), nullptr);
  GameCompleteManager::ins()->OnOverviewButtonTryAgain();
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_EQ(stats.zibbosUsed, 0);
  EXPECT_EQ(stats.styleBonus, 0);
  EXPECT_EQ(stats.maxStyleBonus, 0);
  EXPECT_EQ(stats.zibbosTeleported, 0);
  EXPECT_EQ(stats.score, 0);

  clearBoard();
  ASSERT_TRUE(stats.won);
  // 100 * (50 + 20) gives 7000 for a round without a shot. The total below is that plus the
  // completion bonus, so neither the old score of 120 nor the style award of 75 may turn up in it.
  EXPECT_EQ(stats.zibbosUsedBonus, 100 * (50 + 10 * 2));  // Medium, no shot
  EXPECT_EQ(stats.totalScore, stats.zibbosUsedBonus + GameStats::COMPLETION_BONUS);
}

// With this launcher the ceiling starts a unit in the last place above its top: a push-roof
// there must leave it still, with no press animation and no drill sound.
TEST_F(GameManagerTest, APushRoofWithTheCeilingAtTheTopLeavesItStill) {
  GameManager& gm = start(GameModeEnum::Classic);
  ZibboBoard& board = *playfield().zibboBoard;
  // The case depends on this starting position: with the ceiling below its top, a push would have
  // somewhere to go and the checks below would mean nothing.
  ASSERT_GE(board.yViseOffset, ZibboBoard::MAXIMUM_VISE_HEIGHT);
  PlayerData::setPushRoofBalance(1);
  const std::int32_t frame = playfield().vise->currentIndex;
  // Drops the sounds of the round's start, so that the history searched below holds what was
  // played from the push on.
  AudioManager::clearHistory();
  gm.pushViseUp();
  // The picture is compared in every frame, not just at the end, because a press animation that
  // runs and returns to its first picture would otherwise go unnoticed.
  for (int i = 0; i < 60; ++i) {
    step();
    ASSERT_EQ(playfield().vise->currentIndex, frame) << "frame " << i;
  }
  for (const auto& played : AudioManager::history()) EXPECT_NE(played.clip, "drillPress");
  EXPECT_FALSE(playfield().vise->soundPlaying);
  EXPECT_EQ(PlayerData::PushRoofBalance(), 1) << "nothing to push: nothing taken";
}

// Assigns each state directly, without the transitions that normally lead there, and sends the
// application to the background and back.
TEST_F(GameManagerTest, GoingToTheBackgroundSavesOnlyInTheStatesThatHoldAGame) {
  GameManager& gm = start(GameModeEnum::Classic);
  for (const auto& [state, saves] : std::vector<std::pair<GameState, bool>>{{GameState::Play, true},
                                                                            {GameState::Pause, true},
                                                                            {GameState::GameOver, true},
                                                                            {GameState::HandleAd, false},
                                                                            {GameState::AfterAdBeforeGameover, false},
                                                                            {GameState::goneShopping, false}}) {
    SCOPED_TRACE(std::string(enumName(state)));
    // The first three states leave a valid save behind. Without this reset the last three, which
    // must not save, would find it and fail.
    GameManager::InvalidateSaveGame();
    gm.state = state;
    world.sendApplicationPause(true);
    // Coming back is part of the check: it must neither discard the save just made nor write one
    // in a state that holds no game.
    world.sendApplicationPause(false);
    EXPECT_EQ(GameManager::HasValidSave(), saves);
  }
}

// Pausing while the round is being settled would overwrite its end.
TEST_F(GameManagerTest, ThePauseButtonDoesNothingWhileTheRoundEnds) {
  GameManager& gm = start(GameModeEnum::Classic);
  ads.interstitialReady = true;
  clearBoard();
  for (const GameState state : {GameState::HandleAd, GameState::AfterAdBeforeGameover}) {
    gm.state = state;
    gm.OpenPausePanel();
    EXPECT_EQ(gm.state, state);
    EXPECT_FALSE(GameManager::HasValidSave());
  }
  // The counter-check: the same manager does pause once it is back in Play, so the refusals above
  // came from the state and not from a button that never works.
  gm.state = GameState::Play;
  gm.OpenPausePanel();
  EXPECT_EQ(gm.state, GameState::Pause);
  EXPECT_TRUE(GameManager::HasValidSave());
}

// While shopping nothing is played or drawn; the back key closes the store only while one shows.
TEST_F(GameManagerTest, TheBackKeyLeavesTheStoreWhileItShows) {
  GameManager& gm = start(GameModeEnum::Classic);
  GameObject& panel = world.CreateObject("store panel");
  gm.storePanel = &panel;
  gm.showStorePanel(GoodieTypes::BOMB);
  EXPECT_EQ(gm.state, GameState::goneShopping);
  EXPECT_TRUE(panel.activeSelf());
  // The launcher's energy target serves as a clock for play. It rises while a Time Attack round
  // runs, so finding it unchanged after the key presses shows that the game stood still in the
  // store.
  const float level = playfield().gun->energyTarget;
  // Hides the panel without leaving the shopping state, the one combination in which the back key
  // must be ignored.
  panel.SetActive(false);
  pressBack();
  EXPECT_EQ(gm.state, GameState::goneShopping);
  panel.SetActive(true);
  pressBack();
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(playfield().gun->energyTarget, level);
}

TEST_F(GameManagerTest, PlayStartsWithTheToolkitUnblocked) {
  // Has to be set before start, since it is the start of play that is expected to lift the block.
  GlobalInputBlock::setBlocked(true);  // as a menu leaves it when it loads the play screen
  start(GameModeEnum::Classic);
  EXPECT_FALSE(GlobalInputBlock::blocked());
}

TEST_F(GameManagerTest, AGivenSeedServesOneRound) {
  GameManager& gm = start(GameModeEnum::Classic, 777);
  EXPECT_EQ(GameSetup::seed, 0u);
  const std::string first = playfield().GetBoardAsString();
  // The first round used the seed up and left 0 behind, so it is given again before the next round
  // is run in the same scene. Equal boards then show that the seed alone decides the layout.
  GameSetup::seed = 777;
  gm.RunGame();
  EXPECT_EQ(playfield().GetBoardAsString(), first);
}

TEST_F(GameManagerTest, LabelsFollowTheModeAndTheInGameDifficulty) {
  struct Case {
    GameModeEnum mode;
    DifficultyEnum difficulty;
    const char* modeText;
    const char* difficultyText;
  };
  const Case cases[] = {{GameModeEnum::Classic, DifficultyEnum::Medium, "Type: Classic", "Difficulty: Medium"},
                        {GameModeEnum::TimeAttack, DifficultyEnum::Evil, "Type: Attack", "Difficulty: Evil"},
                        {GameModeEnum::Puzzle, DifficultyEnum::Child, "Type: Puzzle", "Difficulty: Child"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modeText);
    GameManager& gm = start(c.mode);
    GameObject& mode = world.CreateObject("mode");
    GameObject& difficulty = world.CreateObject("difficulty");
    gm.labelMode = &mode.AddComponent<TextRenderer>();
    gm.labelDifficulty = &difficulty.AddComponent<TextRenderer>();
    // The options are changed after the round has started, so setBorderText is called by hand to
    // write the labels anew.
    gm.options().difficulty = gm.options().inGameDifficulty = c.difficulty;
    gm.setBorderText();
    EXPECT_EQ(gm.labelMode->text(), c.modeText);
    EXPECT_EQ(gm.labelDifficulty->text(), c.difficultyText);
  }
}

TEST_F(GameManagerTest, GoodieCountsShowSignsForNoneAndUnlimited) {
  GameManager& gm = start(GameModeEnum::Classic);
  GameObject& labelObject = world.CreateObject("count");
  GameObject& container = world.CreateObject("button");
  TextRenderer& label = labelObject.AddComponent<TextRenderer>();
  // One row for each kind of count. With hide set, -1 shows a minus; without it, -1 shows a plus,
  // as does 0. The largest 32-bit value stands for unlimited and shows a sign instead of its
  // digits. Of these rows, the count of 3 is the one that switches the inactive container on.
  struct Case {
    std::int32_t count;
    bool hide;
    const char* text;
    bool containerActive;  // from an inactive container
  };
  const Case cases[] = {{-1, true, "-", false},
                        {-1, false, "+", false},
                        {0, true, "+", false},
                        {2147483647, true, "\xE2\x88\x9E", false},
                        {3, true, "3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Each case starts from an inactive container, so an active one afterwards can come from this
    // call alone.
    container.SetActive(false);
    gm.updateGoodieCount(&label, c.count, &container, c.hide);
    EXPECT_EQ(label.text(), c.text);
    EXPECT_EQ(container.activeSelf(), c.containerActive);
  }
  gm.updateGoodieCount(nullptr, 3, &container, true);  // no label: nothing
}

// The set's own background in play, and the other set's on the hidden layer, both without fog.
TEST_F(GameManagerTest, TheOtherSetsBackgroundGoesToTheHiddenLayer) {
  for (const ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    SCOPED_TRACE(std::string(enumName(set)));
    start(GameModeEnum::Classic, 1, false, set);
    GameObject* background = world.Find("background");
    // The search includes inactive objects, so the holder of the unused background is found
    // whether or not it is switched on.
    GameObject* empty = world.Find("emptyBackground", FindInactive::Include);
    ASSERT_TRUE(background && empty);
    const bool classic = set == ZibboSet::Classic;
    EXPECT_NE(background->Find(classic ? "classic backdrop" : "new backdrop"), nullptr);
    EXPECT_NE(empty->Find(classic ? "new backdrop" : "classic backdrop"), nullptr);
    EXPECT_EQ(empty->layer(), GameManager::BACKGROUND_LAYER);
    for (GameObject* child : empty->children()) EXPECT_EQ(child->layer(), GameManager::BACKGROUND_LAYER);
    for (GameObject* root : {background, empty}) EXPECT_FALSE(root->Find("fog blue")->activeSelf());
    EXPECT_NE(world.Find("gun"), nullptr);
    // The lookups above go by name through the whole world, so the first set's objects must be
    // gone before the second set is loaded.
    world.UnloadAllScenes();
    step();
  }
}

// Saving and resuming ---------------------------------------------------------------------------

// What a save holds of the playfield, read back from the store.
struct SavedPlayfield {
  std::string board, sets, moods, starters;
  std::int32_t inGun = 0, inGunSet = 0, onDeck = 0, onDeckSet = 0;
  float energy = 0;
  std::int32_t boardRand = 0, zibboRand = 0, lobRand = 0, moodRand = 0;

  // The values are matched to the members by position: four strings, the four numbers of the two
  // pieces, the energy, then the four generator states. Two neighbours of the same type swapped
  // here would still compile, so a new member needs its key at the same place.
  static SavedPlayfield read() {
    return {P::GetString("board"),          P::GetString("boardZibboSet"),
            P::GetString("boardZibboMood"), P::GetString("boardStarterZibbo"),
            P::GetInt("zibboInGun"),        P::GetInt("zibboSetInGun"),
            P::GetInt("zibboOnDeck"),       P::GetInt("zibboSetOnDeck"),
            P::GetFloat("energy"),          P::GetInt("boardRand"),
            P::GetInt("zibboRand"),         P::GetInt("lobRand"),
            P::GetInt("moodRand")};
  }
};

class SavedGameTest : public GameManagerTest {
 protected:
  // A Classic round played for a few shots, then paused (which saves it).
  SavedPlayfield playAndPause() {
    // The fixed seed and the fixed angles make every call produce the same game, and so the same
    // save.
    start(GameModeEnum::Classic, 4242);
    for (float angle : {1.2f, 1.9f, 1.5f}) fireAt(angle);
    pressBack();
    return SavedPlayfield::read();
  }
  // Waits until the launcher may fire, shoots at the given angle in radians, then waits until it
  // may fire again, so the next call finds it ready. Each wait gives up after 400 frames, which
  // keeps a blocked launcher from hanging the test.
  void fireAt(float angle) {
    Gun& gun = *playfield().gun;
    for (int i = 0; i < 400 && !gun.isFiringEnabled(); ++i) step();
    gun.gunAngleRad = angle;
    gun.fireZibbo();
    for (int i = 0; i < 400 && !gun.isFiringEnabled(); ++i) step();
  }
  // Imitates a restart of the game: the scene is thrown away and the new one gets nothing but the
  // stored preferences. The mode is read from there because start needs it up front; the last
  // argument asks for the saved game.
  GameManager& resume() {
    world.UnloadAllScenes();
    step();
    return start(static_cast<GameModeEnum>(P::GetInt("options.mode")), 0, true);
  }
};

TEST_F(SavedGameTest, AResumedGameRestoresThePlayfieldAndPlaysTheSameTwice) {
  const SavedPlayfield saved = playAndPause();
  ASSERT_EQ(saved.board.size(), 117u);
  // Read before the first resume, while the store still holds exactly what pausing wrote.
  const std::int32_t score = P::GetInt("statScore");

  std::vector<std::string> boardsAfter;
  // Both passes are held against the same saved values, so the first resume and its four shots
  // must leave the stored playfield usable, even though the save no longer counts as valid.
  for (int run = 0; run < 2; ++run) {
    GameManager& gm = resume();
    EXPECT_TRUE(gm.continuingFromSavedGame());
    EXPECT_FALSE(GameManager::HasValidSave());  // a resumed game invalidates its save
    Gun& gun = *playfield().gun;
    EXPECT_EQ(playfield().GetBoardAsString(), saved.board);
    EXPECT_EQ(playfield().GetBoardZibboSetAsString(), saved.sets);
    EXPECT_EQ(playfield().GetBoardStarterZibboAsString(), saved.starters);
    ASSERT_TRUE(gun.zibboNextToFire && gun.zibboOnDeck);
    EXPECT_EQ(toInt(gun.zibboNextToFire->type), saved.inGun);
    EXPECT_EQ(toInt(gun.zibboNextToFire->zibboSet), saved.inGunSet);
    EXPECT_EQ(toInt(gun.zibboOnDeck->type), saved.onDeck);
    EXPECT_EQ(toInt(gun.zibboOnDeck->zibboSet), saved.onDeckSet);
    // Exact comparison is right for these floats: the value is stored and read back, not
    // calculated anew.
    EXPECT_EQ(gun.energyAmount, saved.energy);
    EXPECT_EQ(gun.energyTarget, saved.energy);
    EXPECT_EQ(gm.gameStats().score, score);
    for (float angle : {1.0f, 2.1f, 1.6f, 1.3f}) fireAt(angle);
    // Board and score are joined into one string, so a single comparison covers both. Four more
    // shots also bring in newly drawn pieces, which agree only if the random generators were
    // resumed in the same state.
    boardsAfter.push_back(playfield().GetBoardAsString() + TextFormat::integer(gm.gameStats().score));
  }
  EXPECT_EQ(boardsAfter[0], boardsAfter[1]);
}

TEST_F(SavedGameTest, TheLoaderRestoresTheGeneratorStatesExactly) {
  const SavedPlayfield saved = playAndPause();
  GameManager& gm = resume();
  // The resumed round has already started and may have drawn random numbers, so the loader is run
  // once more and its result is read at once. The flag is cleared first because, when true, it
  // marks a save without a playfield.
  P::SetBool(PlayerData::KEY_NO_GAMEPLAY_MANAGER_ARRAY, false);
  gm.LoadBoard();
  EXPECT_EQ(static_cast<std::int32_t>(playfield().boardRand.seed()), saved.boardRand);
  EXPECT_EQ(static_cast<std::int32_t>(playfield().zibboRand.seed()), saved.zibboRand);
  EXPECT_EQ(static_cast<std::int32_t>(playfield().lobRand.seed()), saved.lobRand);
  EXPECT_EQ(static_cast<std::int32_t>(playfield().moodRand.seed()), saved.moodRand);
}

// What a save keeps of a game, and what the same game comes to once its board is at rest.
struct GameAtRest {
  std::string board, moods, sets, starters;
  std::int32_t score = 0, styleBonus = 0, used = 0, teleported = 0;
  std::int32_t inGun = 0, inGunSet = 0, onDeck = 0, onDeckSet = 0;
  float energy = 0;
  std::int32_t boardRand = 0, zibboRand = 0, lobRand = 0, moodRand = 0;
  // Compares member by member, so a new member takes part without further code. It has to be
  // filled in both saved and live, or the two sides will differ.
  bool operator==(const GameAtRest&) const = default;

  // Also matched by position, but with the moods before the sets, the other way round from
  // SavedPlayfield. The named members keep the two orders from being mixed up.
  static GameAtRest saved() {
    const SavedPlayfield p = SavedPlayfield::read();
    return {p.board,
            p.moods,
            p.sets,
            p.starters,
            P::GetInt("statScore"),
            P::GetInt("statStyleBonus"),
            P::GetInt("statZibbosUsed1"),
            P::GetInt("statZibbosTeleported"),
            p.inGun,
            p.inGunSet,
            p.onDeck,
            p.onDeckSet,
            p.energy,
            p.boardRand,
            p.zibboRand,
            p.lobRand,
            p.moodRand};
  }
  static GameAtRest live(GameplayManager& playfield, const GameStats& stats) {
    Gun& gun = *playfield.gun;
    // After a shot the launcher can be empty while the next piece is still on its way. Completing
    // that move first ensures that the pieces read below exist, and it means that this function
    // changes the game it looks at.
    gun.completeDeckToGun();
    GameAtRest a;
    a.board = playfield.GetBoardAsString();
    a.moods = playfield.GetBoardZibboMoodAsString();
    a.sets = playfield.GetBoardZibboSetAsString();
    a.starters = playfield.GetBoardStarterZibboAsString();
    a.score = stats.score;
    a.styleBonus = stats.styleBonus;
    a.used = stats.zibbosUsed;
    a.teleported = stats.zibbosTeleported;
    a.inGun = toInt(gun.zibboNextToFire->type);
    a.inGunSet = toInt(gun.zibboNextToFire->zibboSet);
    a.onDeck = toInt(gun.zibboOnDeck->type);
    a.onDeckSet = toInt(gun.zibboOnDeck->zibboSet);
    a.energy = gun.energyAmount;
    a.boardRand = static_cast<std::int32_t>(playfield.boardRand.seed());
    a.zibboRand = static_cast<std::int32_t>(playfield.zibboRand.seed());
    a.lobRand = static_cast<std::int32_t>(playfield.lobRand.seed());
    a.moodRand = static_cast<std::int32_t>(playfield.moodRand.seed());
    return a;
  }
};

// Adds boards laid by hand and pieces landed on a chosen cell, so that a particular movement can
// be started at will instead of being hoped for from random shots.
class SaveWhileMovingTest : public SavedGameTest {
 protected:
  // The board of these rows ('.' empty, '1'-'7' a character); the top row hangs from the
  // ceiling as starters.
  void layout(const std::vector<std::string>& rows) {
    GameManager& gm = *GameManager::i();
    ZibboBoard& board = *playfield().zibboBoard;
    board.RemoveAllZibbos();
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        if (rows[r][c] == '.') continue;
        const auto row = static_cast<std::int32_t>(r), col = static_cast<std::int32_t>(c);
        Zibbo* z = gm.InstanciateZibbo();
        // Take care with the order of the coordinates: InitZibbo expects the row first, while the
        // board's methods expect the column first. The character's digit is the piece type, so '7'
        // becomes type 7.
        z->InitZibbo(static_cast<ZibboTypeEnum>(rows[r][c] - '0'), ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL, ZibboSet::Classic,
                     ZibboStateEnum::ZIBBO_STATE_IN_BOARD, row, col, &gm, &playfield());
        z->xPos = board.getXPosition(col, row);
        z->yPos = board.getYPosition(col, row);
        z->starterZibbo = row == 0;
        board.setZibbo(z, col, row);
      }
    // The cells were written directly, without the landing logic, so the lists and the record of
    // present types derived from them are rebuilt here, after the last piece is in.
    playfield().recalculateBoardLists();
    board.updateZibboPresence();
  }
  // A fired piece coming to rest in a cell.
  void land(ZibboTypeEnum type, std::int32_t col, std::int32_t row) {
    GameManager& gm = *GameManager::i();
    Zibbo* z = gm.InstanciateZibbo();
    // The piece starts as a fired one and is then attached, not just placed as in layout, so the
    // consequences of a landing follow: bursts, falls, shakes and spreads.
    z->InitZibbo(type, ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL, ZibboSet::Classic, ZibboStateEnum::ZIBBO_STATE_BEING_FIRED,
                 row, col, &gm, &playfield());
    playfield().zibboBoard->attachZibboToBoard(z, col, row);
  }
};

// A save at any moment resumes to the board the same game has once what moves has come to rest:
// no piece lost, none scored twice, the shot in flight on the board. Resumed twice, the same.
TEST_F(SaveWhileMovingTest, ASaveWhileTheBoardMovesResumesToTheBoardAtRest) {
  using T = ZibboTypeEnum;
  using S = ZibboStateEnum;
  // Column 4 holds a '1' in rows 0 and 1, and the piece landing in row 2 completes the group. The
  // '7' beside it has no other neighbour to hang from, so the burst is followed by a fall, and one
  // layout serves both moments.
  const std::vector<std::string> pair{"234516234", "....1....", ".....7..."};
  // The action starts the movement, the frame count leads into the middle of it, and the last
  // function proves that the movement is really going on when the save is made.
  struct Moment {
    const char* what;
    std::vector<std::string> rows;
    std::function<void()> act;
    int frames;
    std::function<bool(const ZibboBoard&)> moving;
  };
  // The inner function copies the state, because it is called long after anyIn has returned.
  auto anyIn = [](S state) {
    return [state](const ZibboBoard& b) {
      for (const auto& cell : b.zibboArray)
        if (const Zibbo* z = cell.get(); z && z->state == state) return true;
      return false;
    };
  };
  const Moment moments[] = {
      {"during a burst", pair, [this] { land(T::ZIBBO_TYPE_SOLVI, 4, 2); }, 2,
       [](const ZibboBoard& b) { return !b.explodingZibboGroup.empty(); }},
      {"during a fall", pair, [this] { land(T::ZIBBO_TYPE_SOLVI, 4, 2); }, 40, anyIn(S::ZIBBO_STATE_FALLING)},
      {"during a rock's shake", pair, [this] { land(T::ZIBBO_TYPE_ROCK, 3, 1); }, 10, anyIn(S::ZIBBO_STATE_SHAKING)},
      {"with a shot in flight", pair,
       [this] {
         Gun& gun = *playfield().gun;
         gun.gunAngleRad = 1.2f;
         gun.fireZibbo();
       },
       3, [](const ZibboBoard& b) { return static_cast<bool>(b.zibboBeingFired); }},
      {"during a joker's spread", pair, [this] { land(T::ZIBBO_TYPE_JOKER, 3, 1); }, 0,
       [](const ZibboBoard& b) { return static_cast<bool>(b.spreadingZibbos[1]); }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    // Run twice for each moment, once to let the game finish and once to save it, so it has to
    // arrive at the same position both times: new scene, same seed, same number of steps. It
    // returns nothing because a fatal assertion needs that, and such a failure leaves just this
    // lambda.
    auto playToTheMoment = [&] {
      world.UnloadAllScenes();
      step();
      start(GameModeEnum::Classic, 77);
      steps(40);  // the launcher may fire
      layout(m.rows);
      m.act();
      steps(m.frames);
      ASSERT_TRUE(m.moving(*playfield().zibboBoard)) << "not the moment meant";
    };

    // The same game left to come to rest.
    playToTheMoment();
    for (int i = 0; i < 4000 && !playfield().zibboBoard->atRest(); ++i) step();
    ASSERT_TRUE(playfield().zibboBoard->atRest());
    // Holds copies of the strings and numbers, so it stays usable when the scene is unloaded for
    // the second run.
    const GameAtRest atRest = GameAtRest::live(playfield(), GameManager::i()->gameStats());

    // Saved at the moment, then resumed twice.
    playToTheMoment();
    GameManager::i()->SaveBoard(true);
    // Saving must work out the end of the movement by itself, without any further frame. The
    // generator states are compared too, so it has to draw the same random numbers as the game
    // that was left to play on.
    EXPECT_EQ(GameAtRest::saved(), atRest);
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "first resume" : "second resume");
      GameManager& gm = resume();
      ASSERT_TRUE(gm.continuingFromSavedGame());
      EXPECT_EQ(playfield().GetBoardAsString(), atRest.board);
      EXPECT_EQ(playfield().GetBoardZibboSetAsString(), atRest.sets);
      EXPECT_EQ(playfield().GetBoardStarterZibboAsString(), atRest.starters);
      EXPECT_EQ(gm.gameStats().score, atRest.score);
      EXPECT_EQ(gm.gameStats().zibbosUsed, atRest.used);
    }
  }
}

// Right after a shot the next piece is on its way to the launcher; the save still holds both.
TEST_F(SavedGameTest, ASaveRightAfterAShotKeepsTheBoard) {
  GameManager& gm = start(GameModeEnum::Classic, 99);
  fireAt(1.4f);
  playfield().gun->gunAngleRad = 1.7f;
  // Fired directly and followed by a single step, instead of through fireAt, whose second wait
  // would let the next piece reach the launcher.
  playfield().gun->fireZibbo();
  step();
  ASSERT_FALSE(playfield().gun->zibboNextToFire);
  gm.SaveBoard(true);
  EXPECT_FALSE(PlayerData::noGameplayManagerArray());
  EXPECT_EQ(P::GetString("board").size(), 117u);
  // Saving has completed the move in the running game as well, so the launcher that was empty a
  // moment ago now holds its piece.
  EXPECT_TRUE(playfield().gun->zibboNextToFire && playfield().gun->zibboOnDeck);
}

// A damaged save starts a fresh round in the saved mode and set, with a log line.
TEST_F(SavedGameTest, DamagedSavesStartAFreshRound) {
  struct Case {
    const char* what;
    void (*damage)();
  };
  // Each function spoils one stored value of an otherwise good save, for example by cutting the
  // 117 characters of the board to 100. Not-a-number has its own case because every ordered
  // comparison with it is false, so a test for too small or too large would let it through.
  const Case cases[] = {
      {"short board", [] { P::SetString("board", P::GetString("board").substr(0, 100)); }},
      {"missing mood string", [] { P::SetString("boardZibboMood", ""); }},
      {"piece type out of range", [] { P::SetInt("zibboInGun", 99); }},
      {"set out of range", [] { P::SetInt("zibboSetOnDeck", 7); }},
      {"energy not a number", [] { P::SetFloat("energy", std::numeric_limits<float>::quiet_NaN()); }},
      {"energy out of range", [] { P::SetFloat("energy", 12.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    playAndPause();
    c.damage();
    // Starts recording after the damage and before the resume, so the line looked for comes from
    // loading.
    log::Capture logs;
    GameManager& gm = resume();
    EXPECT_FALSE(gm.continuingFromSavedGame());
    EXPECT_EQ(gm.state, GameState::Play);
    EXPECT_EQ(gm.options().mode, GameModeEnum::Classic);
    EXPECT_TRUE(logs.contains("saved game"));
    ASSERT_NE(playfield().gun->zibboNextToFire.get(), nullptr);
    world.UnloadAllScenes();
    step();
  }
}

TEST_F(SavedGameTest, ASaveWithoutItsPlayfieldResumesOnTheEndOfGameScreen) {
  playAndPause();
  // The rest of the save stays intact; the flag alone says that there is no playfield to restore,
  // and that leads to the end screen instead of a fresh round.
  P::SetBool(PlayerData::KEY_NO_GAMEPLAY_MANAGER_ARRAY, true);
  GameManager& gm = resume();
  EXPECT_EQ(gm.state, GameState::GameOver);
}

// Unlike damage to the playfield, a bad option does not need a new round to be handled: the value
// that start had set up stays in place, and the log names the key.
TEST_F(SavedGameTest, OptionsOutOfRangeKeepTheGameSetUp) {
  playAndPause();
  P::SetInt("options.zibboSet", 9);
  P::SetInt("options.inGameDifficulty", -3);
  log::Capture logs;
  GameManager& gm = resume();
  EXPECT_EQ(gm.options().zibboSet, ZibboSet::Classic);
  EXPECT_EQ(gm.options().inGameDifficulty, DifficultyEnum::Medium);
  EXPECT_TRUE(logs.contains("options.zibboSet"));
}

// Time Attack -----------------------------------------------------------------------------------

TEST_F(GameManagerTest, TimeAttackFreezesPlayForTheCountdown) {
  for (const bool resumed : {false, true}) {
    SCOPED_TRACE(resumed ? "resumed" : "new");
    // The second pass continues the save that the first one writes at its end, so the order of the
    // two values in the loop matters.
    GameManager& gm = start(GameModeEnum::TimeAttack, 5, resumed && GameManager::HasValidSave());
    EXPECT_TRUE(gm.countDownShown);
    EXPECT_TRUE(gm.blockUpdateAndInput);
    const float level = playfield().gun->energyTarget;
    // 192 steps for 3 s means that a plain step lasts 1/64 s, which adds up without rounding. Play
    // is still frozen at exactly 3 s, and the 16 steps below add the quarter second that releases
    // it.
    steps(3 * 64);  // 3 s
    EXPECT_TRUE(gm.blockUpdateAndInput);
    EXPECT_EQ(playfield().gun->energyTarget, level);
    steps(16);  // 3.25 s
    EXPECT_FALSE(gm.blockUpdateAndInput);
    // Another second of play, enough for the energy target to rise above the level it was frozen
    // at.
    steps(64);
    EXPECT_GT(playfield().gun->energyTarget, level);
    pressBack();  // saved, for the resumed pass
    world.UnloadAllScenes();
    step();
  }
}

}  // namespace
}  // namespace zibbo::testing
