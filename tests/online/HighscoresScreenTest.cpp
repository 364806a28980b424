// The scene "Highscores": a mode's fifteen best scores, the tabs and their depths, the reset
// with its confirmation, the back key and Done back to the menus.
#include <gtest/gtest.h>

#include <string>

#include "core/Clock.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "online/scores/HighscoresManager.h"
#include "online/scores/HighscoresScene.h"
#include "profile/PlayerData.h"
#include "services/AnalyticsService.h"
#include "services/FakeAnalyticsService.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteToggleButton.h"

namespace zibbo::test {
namespace {

using D = DifficultyEnum;
using G = GameModeEnum;

// Builds the highscores scene over an in-memory store, a fake clock and fake analytics, then works
// it by calling the button handlers or setting the back key. The tests save their scores through
// PlayerData before enter(), and read results from the scene's text objects, from PlayerData and
// from the reported screen names. The two menus are empty scenes that note their name in
// menusLoaded when built, so leaving the screen shows up there.
class HighscoresScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // PlayerData is reached through static calls, so its state is reset before and after each test
    // to keep one test's scores out of the next.
    ResetHooks::resetAll();
    world.registerScene(HighscoresScene::kName, &HighscoresScene::Build);
    // The name is captured by value. It points at a literal, so it stays good when the scene is
    // built long after this loop has ended.
    for (const char* menu : {"Top Level Menu", "MainSlidingMenu"})
      world.registerScene(menu, [this, menu](Scene&) { menusLoaded.emplace_back(menu); });
  }
  void TearDown() override {
    world.UnloadAllScenes();
    ResetHooks::resetAll();
  }

  void enter() {
    world.LoadSceneNow(HighscoresScene::kName);
    steps(1);
  }
  // Input moves on to the next frame last, so a key set just before this call is still set when
  // the first step runs.
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      world.step(1.0f / 60);
      world.endOfFrame();
      world.input().beginFrame();
    }
  }
  void pressBack() {
    world.input().backPressed = true;
    steps(1);
  }
  HighscoresManager& screen() { return *world.FindObjectOfType<HighscoresManager>(); }
  std::string shownText(std::string_view row, std::string_view part) {
    GameObject* o = world.Find(row, FindInactive::Include);
    GameObject* p = o ? o->Find(part) : nullptr;
    return p ? p->GetComponent<TextRenderer>()->text() : "<none>";
  }
  std::string lastScreen() {
    const auto shown = analytics.screens();
    return shown.empty() ? "" : shown.back().name;
  }

  // Members are destroyed in reverse order, so the world goes before the guards, and each guard
  // before the service it provides.
  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  FakeClock clock;
  ScopedService<Clock> clockGuard{&clock};
  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard{&analytics};
  World world{&clock};
  std::vector<std::string> menusLoaded;
};

TEST_F(HighscoresScreenTest, ItShowsTheModesBestScoresByTab) {
  // The three scores rank 500, 300, 100 and row names count from 1, so "medium 2" is the 300.
  for (const auto& [score, name] : {std::pair{500, "ONE"}, std::pair{300, "<b>TWO</b>"}, std::pair{100, "THREE"}})
    PlayerData::SetHighScore(score, name, G::Classic, D::Medium);
  PlayerData::SetHighScore(900, "QUICK", G::TimeAttack, D::Hard);
  enter();
  EXPECT_EQ(screen().currentTab, G::Classic);
  EXPECT_EQ(shownText("medium 2", "score"), "300");
  EXPECT_EQ(shownText("medium 2", "name"), "<b>TWO</b>");
  EXPECT_FALSE(world.Find("medium 2", FindInactive::Include)->Find("name")->GetComponent<TextRenderer>()->richText())
      << "names show as typed";
  // A rank without a score is still drawn, as 0. The 900 belongs to another mode and must not show
  // here.
  EXPECT_EQ(shownText("hard 1", "score"), "0");
  EXPECT_EQ(lastScreen(), "highscore/Classic");

  const auto tabStates = [this] {
    std::string out;
    for (const auto& tab : screen().buttons) out += tab->StateName() + " ";
    return out;
  };
  EXPECT_EQ(tabStates(), "On Off Off ");
  // A tab's depth depends on which tab is chosen: the chosen one gets -1, the others positive
  // depths. Choosing TimeAttack moves it from 3 to -1 and Classic from -1 to 1.
  EXPECT_EQ(screen().depth(G::Classic), -1.0f);
  EXPECT_EQ(screen().depth(G::TimeAttack), 3.0f);
  EXPECT_EQ(screen().depth(G::Puzzle), 2.0f);

  screen().OnButtonTimeAttack();
  EXPECT_EQ(tabStates(), "Off On Off ");
  EXPECT_EQ(screen().depth(G::Classic), 1.0f);
  EXPECT_EQ(screen().depth(G::TimeAttack), -1.0f);
  // The same rows are filled again for the new mode: "hard 1" goes from 0 to 900 and "medium 2"
  // from 300 to 0.
  EXPECT_EQ(shownText("hard 1", "score"), "900");
  EXPECT_EQ(shownText("medium 2", "score"), "0");
  EXPECT_EQ(lastScreen(), "highscore/TimeAttack");
  EXPECT_TRUE(screen().buttons[2]->gameObject().activeInHierarchy());
}

TEST_F(HighscoresScreenTest, ResetAsksFirstAndTheBackKeyDeclines) {
  PlayerData::SetHighScore(500, "ONE", G::Classic, D::Medium);
  // A score in a mode that is not on show, because the reset has to clear every mode and not just
  // the open tab.
  PlayerData::SetHighScore(700, "TWO", G::Puzzle, D::Evil);
  enter();
  screen().OnButtonReset();
  EXPECT_EQ(lastScreen(), "highscore/reset");
  EXPECT_TRUE(screen().panelAreYouSure->isShowing());
  // 200 frames are about 3.3 seconds, enough for the Yes button to grow from nothing to within
  // 0.05 of full size.
  steps(200);
  EXPECT_NEAR(screen().buttonResetYes->transform().localScale(), 1.0f, 0.05f) << "the question has grown in";
  // With the question up, the back key closes only the question: the scores stay, the button
  // shrinks to 0 for the next time, and no menu loads.
  pressBack();
  EXPECT_FALSE(screen().panelAreYouSure->isShowing());
  EXPECT_EQ(screen().buttonResetYes->transform().localScale(), 0.0f);
  EXPECT_EQ(PlayerData::GetBestScore(G::Classic, D::Medium, 0), 500) << "nothing reset";
  EXPECT_EQ(lastScreen(), "highscore/Classic");
  EXPECT_TRUE(menusLoaded.empty());

  screen().OnButtonReset();
  // Pressed with no frame in between, so the answer counts before the button has grown in.
  screen().OnButtonResetYes();
  EXPECT_EQ(shownText("medium 1", "score"), "0");
  for (G mode : {G::Classic, G::Puzzle})
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(PlayerData::GetBestScore(mode, D::Evil, row), 0);
      EXPECT_EQ(PlayerData::GetBestScore(mode, D::Medium, row), 0);
      // A cleared row holds this name with its score of 0.
      EXPECT_EQ(PlayerData::GetBestScoreName(mode, D::Medium, row), "Zibbo");
    }
  // A restart reads the tables from the store again.
  ResetHooks::resetAll();
  // Had only the tables in memory been cleared, the 700 would come back here.
  EXPECT_EQ(PlayerData::GetBestScore(G::Puzzle, D::Evil, 0), 0);
  EXPECT_EQ(PlayerData::GetBestScoreName(G::Classic, D::Medium, 0), "Zibbo");
}

TEST_F(HighscoresScreenTest, DoneLeavesOnceForTheMenuOfTheMenuMode) {
  for (const bool storyQuest : {false, true}) {
    SCOPED_TRACE(storyQuest ? "story-quest menu mode" : "title-screen menu mode");
    menusLoaded.clear();
    // Set before enter(), since the scene shows or hides the Puzzle tab by this mode.
    PlayerData::setUsingStoryQuestMode(storyQuest);
    enter();
    EXPECT_EQ(screen().buttons[2]->gameObject().activeSelf(), !storyQuest) << "the Puzzle tab";
    screen().OnButtonDone();
    // The leave already under way must swallow this key press, or a second menu load would follow.
    pressBack();  // a second way out while the first is under way
    EXPECT_FALSE(world.Find(HighscoresManager::kButtonDoneName));
    EXPECT_FALSE(world.Find(HighscoresManager::kButtonResetName));
    steps(5);
    // The whole list is compared, so a second load fails here as surely as a wrong menu.
    EXPECT_EQ(menusLoaded, std::vector<std::string>{storyQuest ? "MainSlidingMenu" : "Top Level Menu"});
  }
}

}  // namespace
}  // namespace zibbo::test
