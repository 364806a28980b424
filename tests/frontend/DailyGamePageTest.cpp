// The daily-game page: the Eastern day it plays and shows, its play button (a life, the day's
// seeded Classic game, the lock below its level, one game per tap sequence), the dates it can
// look back to and the scores it asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/MenuWorld.h"
#include "frontend/menu/GameOfTheDayButton.h"
#include "frontend/menu/GameOfTheDayDateSelector.h"
#include "frontend/menu/GameOfTheDayPanel.h"
#include "frontend/menu/GameOfTheDayPanelResizeForiPhoneX.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "gameplay/modes/GameSetup.h"
#include "online/scores/GameOfTheDayScores.h"
#include "online/scores/GameStateManager.h"
#include "online/scores/Leaderboards.h"
#include "store/PlayerPrefsEx.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/RectTransform.h"
#include "ui/UiButton.h"

namespace zibbo {
namespace {

// Puts the menu in front of a clock the tests set by hand, with the daily game unlocked unless a
// test locks it again.
class DailyGamePage : public test::MenuWorld {
 protected:
  DailyGamePage() { PlayerData::setGotdIsUnlocked(true); }

  GameOfTheDayPanel& page() { return the<GameOfTheDayPanel>(); }
  GameOfTheDayDateSelector& selector() { return *page().GameOfTheDayDateSelector; }
  // Moves only the clock, to a UTC time in March 2026. The page doesn't follow until it is entered
  // or selected again.
  void at(int day, int hour, int minute, int second = 0) {
    clock.setUtcNow(DateTime::fromParts(2026, 3, day, hour, minute, second, 0, DateTimeKind::Utc));
  }
  void tapPlay() { page().GameOfTheDayPlayButton->Press(); }
  // The first drawn row of the leaderboard, or none.
  GameObject* firstRow() {
    // Rows asked to be destroyed can still be among the children for a while, so they are passed
    // over to reach the row now in use.
    for (GameObject* row : the<Leaderboards>().leaderboardGrid->gameObject().children())
      if (!row->destroyRequested()) return row;
    return nullptr;
  }
};

TEST_F(DailyGamePage, TheDayTurnsAtFiveInTheMorningUtc) {
  struct Case {
    int hour, minute, second;
    const char* id;
    const char* shown;
  };
  // The page is entered once and its day is worked out again by PanelSelected, so the second case
  // also shows an open page moving on to the new day.
  enter();
  // One second apart: at 4:59:59 on the 15th it is still the 14th, at 5:00:00 it is the 15th. The
  // id is the date as eight digits, and the shown text has the month first without a leading zero.
  for (const Case& c : {Case{4, 59, 59, "20260314", "3/14/2026"}, Case{5, 0, 0, "20260315", "3/15/2026"}}) {
    at(15, c.hour, c.minute, c.second);
    page().PanelSelected();
    EXPECT_EQ(selector().gameOfTheDayStringDate, c.id);
    EXPECT_EQ(selector().displayedDate->text(), c.shown);
  }
}

TEST_F(DailyGamePage, PlaySpendsALifeAndSetsUpTheDaysSeededClassicGame) {
  struct Case {
    const char* name;
    int lives;
    int level;
    bool unlocked;
    int livesAfter;
    bool loads;
    const char* storedDay;
    const char* title;  // of the message shown
  };
  // Only the first case loads a game. Without a life the day is stored all the same, while the
  // lock stops the tap before the day or the lives are touched.
  const std::vector<Case> cases{
      {"three lives", 3, 0, true, 2, true, "20260315", ""},
      {"no life", 0, 0, true, 0, false, "20260315", ""},
      {"locked at level 90", 3, 90, false, 3, false, "", "Locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from cleared static state, which is why everything it depends on is set
    // again before the menu is entered.
    ResetHooks::resetAll();
    gameLoads = 0;
    at(15, 12, 0);
    PlayerData::setNumberOfLives(c.lives);
    PlayerData::setStoryQuestLevel(c.level);
    PlayerData::setGotdIsUnlocked(c.unlocked);
    PlayerData::setLastGameOfTheDayDateID("");
    PlayerData::setZibboSet(ZibboSet::Classic);
    // Fills the setup with a mode, difficulty and set that differ from those the daily game needs,
    // so the checks below can't pass on values left over from before.
    GameSetup::SetupNewGame(GameModeEnum::Puzzle, DifficultyEnum::Evil, ZibboSet::New, false, 0, 0, 0);
    enter();
    frames(6);
    // Cleared after entry, so that only sounds made by the tap itself remain.
    AudioManager::clearHistory();
    tapPlay();
    frames(1);
    EXPECT_EQ(PlayerData::NumberOfLives(), c.livesAfter);
    EXPECT_EQ(PlayerData::LastGameOfTheDayDateID(), c.storedDay);
    EXPECT_EQ(gameLoads, c.loads ? 1 : 0);
    if (c.loads) {
      EXPECT_EQ(GameSetup::gameMode, GameModeEnum::Classic);
      EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Medium);
      EXPECT_EQ(GameSetup::zibboSet, ZibboSet::Classic);
      EXPECT_TRUE(GameSetup::isGameOfTheday);
      // The seed is the day's id read as a number, so it is the same for everyone who plays that
      // day.
      EXPECT_EQ(GameSetup::gameOfTheDaySeed, 20260315u);
      EXPECT_EQ(GameSetup::gameOfTheDaySeedIncrement, 1u);
      EXPECT_FALSE(GameSetup::resume);
      continue;
    }
    EXPECT_EQ(the<OutOfLifePopup>().gameObject().activeSelf(), c.lives == 0);
    EXPECT_EQ(shownTitle(), c.title);
    if (*c.title) {
      // The stored level is 90 and the message names 91. It is only searched for the number, so
      // the rest of its wording is free to change.
      EXPECT_NE(shownText().find("91"), std::string::npos) << shownText();
      EXPECT_EQ(clicks(), 0u) << "a locked button is silent";
    }
  }
}

TEST_F(DailyGamePage, ASecondTapBeforeTheGameLoadsSpendsNoSecondLife) {
  at(15, 12, 0);
  PlayerData::setNumberOfLives(3);
  enter();
  frames(6);
  // Both taps come before the next frame, while the page is still there to take them. The lives go
  // from 3 to 2 and not to 1.
  tapPlay();
  tapPlay();
  EXPECT_EQ(PlayerData::NumberOfLives(), 2);
  frames(1);
  EXPECT_EQ(gameLoads, 1);
}

TEST_F(DailyGamePage, LooksBackThreeDaysAndNeverAhead) {
  at(15, 12, 0);
  enter();
  std::vector<std::string> days;
  // Four steps back against a limit of three: the fourth leaves the date on the 12th.
  for (int i = 0; i < 4; ++i) {
    selector().OnYesterdayButton();
    days.push_back(selector().gameOfTheDayStringDate);
  }
  EXPECT_EQ(days, (std::vector<std::string>{"20260314", "20260313", "20260312", "20260312"}));
  // The selector is at its oldest day here, so it must return to today before the step forward can
  // test the upper limit.
  selector().initTodaysDate();
  selector().OnTomorrowButton();
  EXPECT_EQ(selector().gameOfTheDayStringDate, "20260315");

  selector().toggleSocialFriendsOnly();
  EXPECT_EQ(selector().SocialFriendsToggleButtonText->text(), "Global scores");
  selector().toggleSocialFriendsOnly();
  EXPECT_EQ(selector().SocialFriendsToggleButtonText->text(), "Friends scores");
}

TEST_F(DailyGamePage, AsksForTheScoresOnceADayOfSelections) {
  GameStateManager::SocialID = "me";
  GameStateManager::Username = "Ann";
  at(15, 12, 0);
  GameOfTheDayScores friendScore;
  friendScore.Date = "20260315";
  friendScore.SocialID = "friend";
  friendScore.Name = "Bo";
  friendScore.Score = 700;
  // The path repeats the day and the player's id from the record, and it is under the day's part
  // that the page finds its rows.
  ASSERT_TRUE(db.seed("GOTDScores/20260315/friend", friendScore.ToJson()));
  PlayerPrefsEx::SetInt("last_menu_page", 0);
  enter();
  frames(2);
  // Holds the row so that the test can tell later whether that very object was kept or destroyed.
  const Ref<GameObject> shown(firstRow());
  ASSERT_TRUE(shown) << "the day's rows are drawn";

  page().PanelSelected();
  frames(1);
  // The addresses are compared because a new request would draw equal-looking rows as new objects.
  EXPECT_EQ(firstRow(), shown.get()) << "the same day keeps the rows it shows";

  // The first second of the next game day, 5:00 UTC on the 16th.
  at(16, 5, 0);
  page().PanelSelected();
  frames(2);
  EXPECT_FALSE(shown) << "a new day asks again";
  EXPECT_EQ(GameStateManager::CurrentGotdLeadeboardDate, "20260316");
}

TEST_F(DailyGamePage, ADailyButtonElsewhereIsThereOnlyWhileTheDailyGameIsOn) {
  enter();
  GameObject& holder = world->CreateObject("holder");
  GameObject& b = world->CreateObject("daily button");
  UiButton& button = b.AddComponent<UiButton>();
  // Inactive until the button is assigned, because the component looks at the setting and at its
  // button when it is activated.
  holder.SetActive(false);
  auto& daily = holder.AddComponent<GameOfTheDayButton>();
  daily.buttonGOD = &button;
  // Each pass changes the setting and activates the holder again. Off comes first, so the second
  // pass also proves that a hidden button comes back.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    remote.setActiveValue("GameOfTheDayOn", on ? "true" : "false");
    holder.SetActive(true);
    EXPECT_EQ(b.activeSelf(), on);
    EXPECT_EQ(button.enabled(), on);
    holder.SetActive(false);
  }
}

TEST_F(DailyGamePage, ThePageCanFitTheScreensSafeArea) {
  // The screen is 960 high and the safe area runs from 40 to 40 + 880 = 920. Dividing by 960 gives
  // the vertical anchors, and the full width gives 0 and 1.
  world->input().safeArea = Rect{0, 40, 540, 880};
  GameObject& o = world->CreateObject("page");
  o.SetActive(false);
  auto& rect = o.AddComponent<RectTransform>();
  o.AddComponent<GameOfTheDayPanelResizeForiPhoneX>().GameOfTheDayPanelRt = &rect;
  o.SetActive(true);
  EXPECT_EQ(rect.anchorMin(), (Vec2{0, 40.0f / 960}));
  EXPECT_EQ(rect.anchorMax(), (Vec2{1, 920.0f / 960}));
}

}  // namespace
}  // namespace zibbo
