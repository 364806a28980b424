// The how-to-play pages: stepping through them, leaving them, and the play screen they sit on
// coming back to play when they close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/StoryScreenFixture.h"
#include "gameplay/screen/InstructionManager.h"
#include "gameplay/screen/InstructionManager_Addin.h"
#include "gameplay/screen/PausePanel.h"
#include "ui/GlobalInputBlock.h"

namespace zibbo::testing {
namespace {

class InstructionPagesTest : public StoryScreenTest {
 protected:
  InstructionManager_Addin& overlay() { return *InstructionManager_Addin::ins(); }
  bool open() { return world.Find(InstructionManager_Addin::kObjectName) != nullptr; }
  bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
  int shownPage() {
    int page = -1;
    for (std::size_t i = 0; i < overlay().pages.size(); ++i)
      if (shown(overlay().pages[i])) page = static_cast<int>(i);
    return page;
  }
  // Pauses, then opens the pages as the pause panel's button does.
  void openFromPause(GameManager& gm) {
    gm.OpenPausePanel();
    step();
    GameObject* button = find("button instructions");
    ASSERT_NE(button, nullptr);
    tap(*button);
    ASSERT_TRUE(open());
  }
};

// Next steps through the pages and leaves on the last, however many there are.
TEST_F(InstructionPagesTest, NextLeavesFromTheLastPage) {
  struct Case {
    std::size_t pages;
    int nexts;
  };
  for (const Case c : {Case{3, 3}, Case{1, 1}}) {
    SCOPED_TRACE(c.pages);
    GameManager& gm = start();
    int removed = 0;
    const Subscription counting = InstructionManager_Addin::onRemoveInstructions.subscribe([&] { ++removed; });
    openFromPause(gm);
    overlay().pages.resize(c.pages);
    for (int i = 0; i < c.nexts - 1; ++i) {
      overlay().OnNextButtonInGameMode();
      EXPECT_TRUE(open()) << "after Next " << i + 1;
      EXPECT_EQ(shownPage(), i + 1);
    }
    overlay().OnNextButtonInGameMode();
    EXPECT_FALSE(open());
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(gm.state, GameState::Play);
    world.UnloadAllScenes();
    step();
  }
}

TEST_F(InstructionPagesTest, PreviousAndBackShowOnlyWhereTheyBelong) {
  GameManager& gm = start();
  openFromPause(gm);
  InstructionPages& p = overlay();
  EXPECT_EQ(shownPage(), 0);
  EXPECT_TRUE(shown(p.buttonBack));
  EXPECT_FALSE(shown(p.buttonPrevious));
  p.OnNextButton();
  EXPECT_EQ(shownPage(), 1);
  EXPECT_FALSE(shown(p.buttonBack));
  EXPECT_TRUE(shown(p.buttonPrevious));
  p.OnPreviousButton();
  EXPECT_EQ(shownPage(), 0);
  EXPECT_TRUE(shown(p.buttonBack));
  EXPECT_FALSE(shown(p.buttonPrevious));
  EXPECT_TRUE(shown(p.buttonNext));
}

// The back key that closes the pages is theirs: the play screen neither pauses nor quits in
// that frame, and plays on. Opened again, the pages start from the first.
TEST_F(InstructionPagesTest, TheBackKeyLeavesAndThePlayScreenPlaysOn) {
  GameManager& gm = start();
  openFromPause(gm);
  EXPECT_EQ(gm.state, GameState::Pause);
  EXPECT_FALSE(find("pause panel")->activeSelf()) << "the pages replace the pause panel";
  overlay().OnNextButton();
  world.input().backPressed = true;
  step();
  EXPECT_FALSE(open());
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_EQ(menuLoads, 0) << "not quit";
  step();
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_FALSE(find("pause panel")->activeSelf());

  openFromPause(gm);
  EXPECT_EQ(shownPage(), 0);
  EXPECT_TRUE(PlayerData::firstTimeInstructionShown());
}

// The stand-alone screen goes back to the menu of the player's menu mode.
TEST_F(InstructionPagesTest, TheInstructionsSceneLeavesForTheMenus) {
  world.LoadSceneNow(InstructionsScene::kName);
  step();
  auto* pages = world.FindObjectOfType<InstructionManager>();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->pages.size(), 6u);
  pages->OnBackButton();
  EXPECT_TRUE(GlobalInputBlock::blocked());
  steps(2);
  EXPECT_EQ(menuLoads, 1);
  GlobalInputBlock::setBlocked(false);
}

}  // namespace
}  // namespace zibbo::testing
