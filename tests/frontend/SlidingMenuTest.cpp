// The sliding menu: the page it opens on, the bar's theme colours and its late wiring, the
// walkthrough panel, the Home page's level button and its one-at-a-time unlocks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/MenuWorld.h"
#include "frontend/menu/ArcadePanel.h"
#include "frontend/menu/BasicPanel.h"
#include "frontend/menu/MainController.h"
#include "frontend/menu/MainMenuPanel.h"
#include "frontend/menu/MainStoryQuestPanel.h"
#include "frontend/menu/NavigationPanel.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameStateManager.h"
#include "store/PlayerPrefsEx.h"
#include "ui/CanvasGroup.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {
namespace {

const Color kBar = Color::fromRgba8(58, 64, 71, 255);
// Colour of the icon and label on the button whose page is shown; the other buttons use kOther.
const Color kSelected = Color::fromRgba8(0, 155, 207, 255);
const Color kOther = Color::fromRgba8(108, 108, 108, 255);

class SlidingMenu : public test::MenuWorld {
 protected:
  int page() { return the<HorizontalScrollSnap>().CurrentPage(); }
  // Listed in page order, so button i belongs to page i: the daily game is 0, arcade 1 and Home 2.
  std::vector<UiButton*> barButtons() {
    NavigationPanel& bar = the<NavigationPanel>();
    return {bar._btnGOTD.get(), bar._btnArcade.get(), bar._btnHome.get(), bar._btnMoreGames.get()};
  }
  static Color iconOf(UiButton* b) { return b->gameObject().Find("icon")->GetComponent<UiImage>()->color(); }
  static Color labelOf(UiButton* b) { return b->gameObject().Find("label")->GetComponent<UiText>()->color(); }
  // Counts the reports of a screen since analytics was last cleared.
  int screens(const std::string& name) {
    int n = 0;
    for (const auto& s : analytics.screens()) n += s.name == name ? 1 : 0;
    return n;
  }
  // The Home page's unlock test runs at every start.
  void reenter() {
    // A congratulation left open by the previous start is closed first, so a title read after
    // entering comes from the new start.
    if (world->FindObjectOfType<bonusCongrats>(FindInactive::Include)) closePanel();
    enter();
  }
};

TEST_F(SlidingMenu, OpensOnTheSavedPageLeftOfHomeAndColoursTheBarDark) {
  struct Case {
    std::optional<int> saved;  // none: never saved
    int page;
  };
  // A player the leaderboard can ask scores for.
  GameStateManager::SocialID = "p1";
  // A saved 0 or 1 is kept, and anything else opens Home, page 2. The case with nothing saved has
  // to come first, because the store is not cleared between cases and the key stays once it is
  // written.
  for (const Case& c : {Case{std::nullopt, 2}, Case{3, 2}, Case{7, 2}, Case{-1, 2}, Case{1, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
    if (c.saved) PlayerPrefsEx::SetInt("last_menu_page", *c.saved);
    analytics.clear();
    enter();
    EXPECT_EQ(page(), c.page);
    NavigationPanel& bar = the<NavigationPanel>();
    EXPECT_EQ(bar._navBackground->color(), kBar);
    EXPECT_EQ(bar._navTopBackground->color(), kBar);
    const auto buttons = barButtons();
    for (int i = 0; i < 4; ++i) {
      const Color expected = i == c.page ? kSelected : kOther;
      EXPECT_EQ(iconOf(buttons[static_cast<std::size_t>(i)]), expected) << "button " << i;
      EXPECT_EQ(labelOf(buttons[static_cast<std::size_t>(i)]), expected) << "button " << i;
    }
    // The daily page refreshes when it is the one shown, and only once.
    EXPECT_EQ(screens("smenu/gotd/loggedout"), c.page == 0 ? 1 : 0);
    // The date is set when the daily page opens and stays empty on the other pages.
    EXPECT_EQ(GameStateManager::CurrentGotdLeadeboardDate, c.page == 0 ? "20260310" : "");
    // The field is static, so a date left in it would carry over into what runs next.
    GameStateManager::CurrentGotdLeadeboardDate.clear();
  }
}

TEST_F(SlidingMenu, TheBarWorksFromTheFifthFrameOnAndThePagerSavesItsPage) {
  enter();
  // The bar is on screen but its buttons do nothing yet, so the press below leaves the menu on
  // page 2.
  frames(1);  // frame 2
  barButtons()[1]->Press();
  EXPECT_EQ(page(), 2) << "not wired yet";
  frames(8);  // frame 10
  barButtons()[1]->Press();
  EXPECT_EQ(page(), 1);
  EXPECT_EQ(labelOf(barButtons()[1]), kSelected);
  EXPECT_EQ(labelOf(barButtons()[2]), kOther);
  EXPECT_EQ(PlayerPrefsEx::GetInt("last_menu_page"), 1);
  // One press gives two reports of the same screen, one from the bar and one from the pager.
  EXPECT_EQ(screens("smenu/arcade"), 2) << "the bar's selection and the pager's report";
}

TEST_F(SlidingMenu, TheWalkthroughFadesInAtEveryStartAndGetStartedClosesIt) {
  enter();
  MainMenuPanel& walkthrough = the<MainMenuPanel>();
  ASSERT_TRUE(walkthrough.Root->activeSelf());
  frames(40);
  EXPECT_FLOAT_EQ(walkthrough._canvasGroup->alpha(), 1.0f);
  walkthrough.BtnGetStarted->Press();
  EXPECT_FALSE(walkthrough.Root->activeSelf());

  // Shown and hidden again within the fade: the fade stops, the root stays hidden.
  walkthrough.SetActive(true);
  // Ten frames stop the fade partway.
  frames(10);
  walkthrough.SetActive(false);
  frames(40);
  EXPECT_FALSE(walkthrough.Root->activeSelf());
  EXPECT_FALSE(walkthrough._canvasGroup->fading());
  // After 40 more frames, enough for a whole fade above, the alpha is still low, so hiding stopped
  // the fade instead of letting it run on unseen.
  EXPECT_LT(walkthrough._canvasGroup->alpha(), 0.5f);
}

TEST_F(SlidingMenu, AFailedRetryForWantOfLivesOpensTheOutOfLivesPopupOnce) {
  PlayerData::setNumberOfLives(0);
  // The request crosses the scene load in a static flag, which the menu clears when it opens the
  // popup.
  MainMenuPanel::OpenOutOfLifePopupOnStart = true;
  enter();
  EXPECT_TRUE(the<OutOfLifePopup>().gameObject().activeSelf());
  EXPECT_FALSE(MainMenuPanel::OpenOutOfLifePopupOnStart);
  // There are still no lives at this entry, so the popup staying shut is down to the cleared flag.
  enter();
  EXPECT_FALSE(the<OutOfLifePopup>().gameObject().activeSelf());
}

TEST_F(SlidingMenu, UnlocksOneModeAtEachStartInOrder) {
  // Level 95 is enough for all three modes at once, yet each start hands out one, so it takes
  // three starts.
  PlayerData::setStoryQuestLevel(95);
  struct Step {
    const char* title;
    int page;
  };
  const std::vector<Step> steps{{"Classic Unlocked", 1}, {"Time Attack Unlocked", 1}, {"Daily Game Unlocked", 0}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].title);
    reenter();
    EXPECT_EQ(shownTitle(), steps[i].title);
    EXPECT_EQ(page(), steps[i].page);
    EXPECT_EQ(PlayerData::ClassicIsUnlocked(), true);
    // Unlocks add up: the second start has Classic and Time Attack, the third all three.
    EXPECT_EQ(PlayerData::TimeAttackIsUnlocked(), i >= 1);
    EXPECT_EQ(PlayerData::GotdIsUnlocked(), i >= 2);
  }
  EXPECT_EQ(shownText(), "Congratulations! You unlocked Daily Game Challengse!");
  reenter();
  EXPECT_EQ(shownTitle(), "") << "nothing left to unlock";
}

TEST_F(SlidingMenu, AModeStaysLockedAtItsOwnLevelAndNamesTheNext) {
  // Classic opens past level 40, not at it, and the message of the locked mode names 41.
  PlayerData::setStoryQuestLevel(40);
  enter();
  EXPECT_EQ(shownTitle(), "");
  EXPECT_FALSE(PlayerData::ClassicIsUnlocked());
  EXPECT_FALSE(PlayerData::TimeAttackIsUnlocked()) << "a later mode never comes first";
  frames(6);
  the<ArcadePanel>().ClassicPlayButton->Press();
  EXPECT_EQ(shownTitle(), "Locked");
  EXPECT_NE(shownText().find("41"), std::string::npos) << shownText();
}

TEST_F(SlidingMenu, ACompletedQuestShowsComingSoonAndPointsAtTheDailyGame) {
  struct Case {
    int level;
    const char* label;
    float size;
  };
  // The button names the level after the stored one, so 12 gives "Level 13". At 303 there is no
  // next level, and the longer text is set in a smaller size.
  for (const Case& c : {Case{12, "Level 13", 60}, Case{303, "Coming Soon...", 52}}) {
    SCOPED_TRACE(c.label);
    PlayerData::setStoryQuestLevel(c.level);
    // With all modes unlocked beforehand, no congratulation comes up at level 303 to take the
    // place of the title checked below.
    PlayerData::setClassicIsUnlocked(true);
    PlayerData::setTimeAttackIsUnlocked(true);
    PlayerData::setGotdIsUnlocked(true);
    enter();
    MainStoryQuestPanel& home = the<MainStoryQuestPanel>();
    EXPECT_EQ(home.LevelPlayButtonText->text(), c.label);
    EXPECT_EQ(home.LevelPlayButtonText->fontSize(), c.size);
  }
  // The loop's last case is still in place here, so the press is made with the quest completed,
  // and it leads to page 0, the daily game.
  frames(6);
  the<MainStoryQuestPanel>().LevelPlayButton->Press();
  EXPECT_EQ(shownTitle(), "All levels completed!");
  EXPECT_EQ(page(), 0);
}

}  // namespace
}  // namespace zibbo
