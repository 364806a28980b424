#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/Rigidbody2D.h"
#include "gameplay/PlayScreenFixture.h"
#include "gameplay/modes/Options.h"
#include "gameplay/screen/CountDownAnimation.h"
#include "ui/GlobalInputBlock.h"

namespace zibbo::testing {
namespace {

using P = PlayerPrefsEx;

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
    ASSERT_EQ(gm.state, interstitial ? GameState::HandleAd : GameState::AfterAdBeforeGameover);
    EXPECT_FALSE(GameManager::HasValidSave());
    if (interstitial) {
      EXPECT_EQ(ads.countOf("showInterstitial"), 1u);
      steps(12, 0.25f);  // exactly 3.0 s: not enough
      EXPECT_EQ(gm.state, GameState::HandleAd);
      step(0.25f);
      EXPECT_EQ(gm.state, GameState::AfterAdBeforeGameover);
    }
    step(0.25f);
    EXPECT_EQ(gm.state, GameState::GameOver);
    ads.clearCalls();
  }
}

TEST_F(GameManagerTest, ClosingTheInterstitialEndsTheWait) {
  GameManager& gm = start(GameModeEnum::Classic);
  ads.interstitialReady = true;
  clearBoard();
  ASSERT_EQ(gm.state, GameState::HandleAd);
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
  EXPECT_FALSE(PlayerData::ShowPopupSaveGameDialog());
  EXPECT_FALSE(PlayerData::noGameplayManagerArray());
  EXPECT_EQ(P::GetString("board").size(), 117u);

  world.sendApplicationPause(true);
  EXPECT_TRUE(PlayerData::ShowPopupSaveGameDialog());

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

TEST_F(GameManagerTest, QuitFromThePausePanelLeavesTheSaveResumable) {
  GameManager& gm = start(GameModeEnum::Classic);
  pressBack();
  ASSERT_EQ(gm.state, GameState::Pause);
  PausePanel::action = PausePanel::Action::Quit;
  step();
  step();
  EXPECT_EQ(menuLoads, 1);
  EXPECT_TRUE(GameManager::HasValidSave());
}

TEST_F(GameManagerTest, GoingToTheBackgroundSavesOnlyInTheStatesThatHoldAGame) {
  GameManager& gm = start(GameModeEnum::Classic);
  for (const auto& [state, saves] : std::vector<std::pair<GameState, bool>>{{GameState::Play, true},
                                                                            {GameState::Pause, true},
                                                                            {GameState::GameOver, true},
                                                                            {GameState::HandleAd, false},
                                                                            {GameState::AfterAdBeforeGameover, false},
                                                                            {GameState::goneShopping, false}}) {
    SCOPED_TRACE(std::string(enumName(state)));
    GameManager::InvalidateSaveGame();
    gm.state = state;
    world.sendApplicationPause(true);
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
  const float level = playfield().gun->energyTarget;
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
  GlobalInputBlock::setBlocked(true);  // as a menu leaves it when it loads the play screen
  start(GameModeEnum::Classic);
  EXPECT_FALSE(GlobalInputBlock::blocked());
}

TEST_F(GameManagerTest, AGivenSeedServesOneRound) {
  GameManager& gm = start(GameModeEnum::Classic, 777);
  EXPECT_EQ(GameSetup::seed, 0u);
  const std::string first = playfield().GetBoardAsString();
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
    GameObject* empty = world.Find("emptyBackground", FindInactive::Include);
    ASSERT_TRUE(background && empty);
    const bool classic = set == ZibboSet::Classic;
    EXPECT_NE(background->Find(classic ? "classic backdrop" : "new backdrop"), nullptr);
    EXPECT_NE(empty->Find(classic ? "new backdrop" : "classic backdrop"), nullptr);
    EXPECT_EQ(empty->layer(), GameManager::BACKGROUND_LAYER);
    for (GameObject* child : empty->children()) EXPECT_EQ(child->layer(), GameManager::BACKGROUND_LAYER);
    for (GameObject* root : {background, empty}) EXPECT_FALSE(root->Find("fog blue")->activeSelf());
    EXPECT_NE(world.Find("gun"), nullptr);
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
    start(GameModeEnum::Classic, 4242);
    for (float angle : {1.2f, 1.9f, 1.5f}) fireAt(angle);
    pressBack();
    return SavedPlayfield::read();
  }
  void fireAt(float angle) {
    Gun& gun = *playfield().gun;
    for (int i = 0; i < 400 && !gun.isFiringEnabled(); ++i) step();
    gun.gunAngleRad = angle;
    gun.fireZibbo();
    for (int i = 0; i < 400 && !gun.isFiringEnabled(); ++i) step();
  }
  GameManager& resume() {
    world.UnloadAllScenes();
    step();
    return start(static_cast<GameModeEnum>(P::GetInt("options.mode")), 0, true);
  }
};

TEST_F(SavedGameTest, AResumedGameRestoresThePlayfieldAndPlaysTheSameTwice) {
  const SavedPlayfield saved = playAndPause();
  ASSERT_EQ(saved.board.size(), 117u);
  const std::int32_t score = P::GetInt("statScore");

  std::vector<std::string> boardsAfter;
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
    EXPECT_EQ(gun.energyAmount, saved.energy);
    EXPECT_EQ(gun.energyTarget, saved.energy);
    EXPECT_EQ(gm.gameStats().score, score);
    for (float angle : {1.0f, 2.1f, 1.6f, 1.3f}) fireAt(angle);
    boardsAfter.push_back(playfield().GetBoardAsString() + TextFormat::integer(gm.gameStats().score));
  }
  EXPECT_EQ(boardsAfter[0], boardsAfter[1]);
}

TEST_F(SavedGameTest, TheLoaderRestoresTheGeneratorStatesExactly) {
  const SavedPlayfield saved = playAndPause();
  GameManager& gm = resume();
  P::SetBool(PlayerData::KEY_NO_GAMEPLAY_MANAGER_ARRAY, false);
  gm.LoadBoard();
  EXPECT_EQ(static_cast<std::int32_t>(playfield().boardRand.seed()), saved.boardRand);
  EXPECT_EQ(static_cast<std::int32_t>(playfield().zibboRand.seed()), saved.zibboRand);
  EXPECT_EQ(static_cast<std::int32_t>(playfield().lobRand.seed()), saved.lobRand);
  EXPECT_EQ(static_cast<std::int32_t>(playfield().moodRand.seed()), saved.moodRand);
}

// Right after a shot the next piece is on its way to the launcher; the save still holds both.
TEST_F(SavedGameTest, ASaveRightAfterAShotKeepsTheBoard) {
  GameManager& gm = start(GameModeEnum::Classic, 99);
  fireAt(1.4f);
  playfield().gun->gunAngleRad = 1.7f;
  playfield().gun->fireZibbo();
  step();
  ASSERT_FALSE(playfield().gun->zibboNextToFire);
  gm.SaveBoard(true);
  EXPECT_FALSE(PlayerData::noGameplayManagerArray());
  EXPECT_EQ(P::GetString("board").size(), 117u);
  EXPECT_TRUE(playfield().gun->zibboNextToFire && playfield().gun->zibboOnDeck);
}

// A damaged save starts a fresh round in the saved mode and set, with a log line.
TEST_F(SavedGameTest, DamagedSavesStartAFreshRound) {
  struct Case {
    const char* what;
    void (*damage)();
  };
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
  P::SetBool(PlayerData::KEY_NO_GAMEPLAY_MANAGER_ARRAY, true);
  GameManager& gm = resume();
  EXPECT_EQ(gm.state, GameState::GameOver);
}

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
    GameManager& gm = start(GameModeEnum::TimeAttack, 5, resumed && GameManager::HasValidSave());
    EXPECT_TRUE(gm.countDownShown);
    EXPECT_TRUE(gm.blockUpdateAndInput);
    const float level = playfield().gun->energyTarget;
    steps(3 * 64);  // 3 s
    EXPECT_TRUE(gm.blockUpdateAndInput);
    EXPECT_EQ(playfield().gun->energyTarget, level);
    steps(16);  // 3.25 s
    EXPECT_FALSE(gm.blockUpdateAndInput);
    steps(64);
    EXPECT_GT(playfield().gun->energyTarget, level);
    pressBack();  // saved, for the resumed pass
    world.UnloadAllScenes();
    step();
  }
}

}  // namespace
}  // namespace zibbo::testing
