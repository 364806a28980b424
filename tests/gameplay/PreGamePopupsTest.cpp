// The pre-game popups: the story popup's booster rules (locks, totals, refusals), the one-time
// grant when boosters unlock, the arcade popup's free choice, and Play: a life and the chosen
// boosters taken in one flush, the game set up, and nothing more from a second press.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/MenuWorld.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/popups/ArcadePlayPopup.h"
#include "gameplay/popups/StoryPlayPopup.h"
#include "profile/GameInventory.h"
#include "ui/UiButton.h"

namespace zibbo {
namespace {

using Rules = StoryQuest::BoosterGoodiesPerLevel;

// Writes all three balances together, so a test or table case never inherits a count from the one
// before. The third id, joker_booster, is the balance behind the Rowbuilder button: passing -1
// here is what makes that button refuse in the arcade test.
void setBoosters(int bomb, int wildcard, int joker) {
  GameInventory::updateGoodiesInPlayerData("bomb_booster", bomb);
  GameInventory::updateGoodiesInPlayerData("wildcard_booster", wildcard);
  GameInventory::updateGoodiesInPlayerData("joker_booster", joker);
}

class PreGamePopups : public test::MenuWorld {
 protected:
  // The baseline is written before enter(). With boosters already marked unlocked, showing the
  // story popup doesn't hand out the unlock grant, and five lives let a successful Play be
  // recognised by the 4 left. Tests that need another start overwrite these values.
  PreGamePopups() {
    PlayerData::setBoostersIsUnlocked(true);
    PlayerData::setNumberOfLives(5);
  }
  StoryPlayPopup& story() { return the<StoryPlayPopup>(); }
  ArcadePlayPopup& arcade() { return the<ArcadePlayPopup>(); }
  // A null reference counts as not shown.
  static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
  // Looks at the label's parent, because the count is hidden by switching off the object around
  // the text.
  static bool countShown(const Ref<TextRenderer>& count) { return count->gameObject().parent()->activeSelf(); }
  // The order is bomb, wildcard, rowbuilder; the lock lists in RulesCase must follow it.
  std::vector<bool> storyLocks() {
    StoryPlayPopup& s = story();
    return {shown(s.BombLock), shown(s.WildCardLock), shown(s.RowbuilderLock)};
  }
};

struct Press {
  GoodieTypes booster;
  const char* message;  // the refusal shown, or "" for none
};

// One row of the table: rules applied to a fresh showing, the locks expected at once, presses made
// in order with their messages, then the locks and bomb selection left at the end.
struct RulesCase {
  const char* name;
  Rules rules;
  int bombBalance;
  std::vector<bool> locksShown;  // right after showing
  std::vector<Press> presses;
  std::vector<bool> locksAfter;
  bool bombSelected;
};

// Changes the total alone and leaves the other rules at their defaults, so a refusal in these
// cases comes from the total or from the balance.
Rules total(int n) {
  Rules r;
  r.NumOfTotalBoostersAllowed = n;
  return r;
}

Rules noBomb() {
  Rules r;
  r.IsBombBoostersAllowed = false;
  return r;
}

TEST_F(PreGamePopups, TheStoryPopupFollowsTheLevelsBoosterRules) {
  // Level 21 is set just long enough to copy its rules. The popup itself is later shown at level
  // 30, so that row's locks come from the copied rules and not from the stored level.
  PlayerData::setStoryQuestLevel(21);
  const Rules belowUnlock = StoryQuest::Instance().GetBoostersAllowed();
  const auto B = GoodieTypes::BOMB_BOOSTER, W = GoodieTypes::WILDCARD_BOOSTER;
  // With a total of one, the first bomb press uses up the allowance: the bomb stays unlocked so
  // that it can be taken back, while the other two lock. A second bomb press frees the allowance
  // and all three are open again.
  const std::vector<RulesCase> cases{
      {"a level-21 record",
       belowUnlock,
       1,
       {true, true, true},
       {{B, "Boosters unlock at level 23"}},
       {true, true, true},
       false},
      {"a total of one",
       total(1),
       1,
       {false, false, false},
       {{B, ""}, {W, "Only 1 boosters allowed on this level"}},
       {false, true, true},
       true},
      {"a total of one, the bomb taken back",
       total(1),
       1,
       {false, false, false},
       {{B, ""}, {B, ""}},
       {false, false, false},
       false},
      {"a total of none",
       total(0),
       1,
       {true, true, true},
       {{B, "No boosters allowed on this level"}},
       {true, true, true},
       false},
      {"a total of one, no bomb owned",
       total(1),
       0,
       {false, false, false},
       {{B, "You're out of Bombs"}},
       {false, true, true},
       false},
      {"no bomb allowed",
       noBomb(),
       1,
       {true, false, false},
       {{B, "You can't use Bombs on this level"}},
       {true, false, false},
       false},
  };
  PlayerData::setStoryQuestLevel(30);
  enter();
  for (const RulesCase& c : cases) {
    SCOPED_TRACE(c.name);
    setBoosters(c.bombBalance, 1, 1);
    story().ShowStoryPopup();
    // Applied after the showing, so the case's rules replace those of level 30 before any lock is
    // read.
    story().setBoostersAllowed(c.rules);
    EXPECT_EQ(storyLocks(), c.locksShown);
    for (const Press& p : c.presses) {
      // A message left open by an earlier press would be read as this press's answer.
      if (panel().isShowing()) closePanel();
      story().boosterButtonPressed(p.booster);
      EXPECT_EQ(shownText(), p.message);
      EXPECT_EQ(shownTitle(), *p.message ? "Booster Unavailable" : "");
    }
    EXPECT_EQ(storyLocks(), c.locksAfter);
    EXPECT_EQ(story().bombSelected, c.bombSelected);
    EXPECT_EQ(shown(story().BombCheck), c.bombSelected);
    // The check mark and the count trade places: choosing the bomb shows one and hides the other.
    EXPECT_EQ(countShown(story().BombCount), !c.bombSelected);
    if (panel().isShowing()) closePanel();
    story().DismissPopup();
  }
}

TEST_F(PreGamePopups, BoostersUnlockWithThreeOfEachOnceAndNotAfterTheQuest) {
  // Undoes the constructor's unlocked flag, without which no grant would come. The stored level is
  // one below the level named in the refusal text: 21 is still locked, while 22 opens boosters for
  // level 23.
  PlayerData::setBoostersIsUnlocked(false);
  setBoosters(0, 0, 0);
  PlayerData::setStoryQuestLevel(22);
  enter();
  story().ShowStoryPopup();
  EXPECT_EQ(shownTitle(), "Boosters Unlocked!");
  EXPECT_EQ(story().BombCount->text(), "3");
  EXPECT_EQ(story().RowbuilderCount->text(), "3");
  EXPECT_EQ(GameInventory::productBalance("wildcard_booster"), 3);
  closePanel();
  story().DismissPopup();
  // A repeated grant would show here as a balance of 6 instead of 3.
  story().ShowStoryPopup();
  EXPECT_EQ(shownTitle(), "");
  EXPECT_EQ(GameInventory::productBalance("bomb_booster"), 3);

  story().DismissPopup();
  PlayerData::setStoryQuestLevel(303);
  story().ShowStoryPopup();
  EXPECT_FALSE(story().gameObject().activeSelf()) << "no level left to play";
}

TEST_F(PreGamePopups, StoryPlayTakesALifeAndTheChosenBoosterInOneFlushOnce) {
  PlayerData::setStoryQuestLevel(30);
  setBoosters(1, 1, 1);
  enter();
  story().ShowStoryPopup();
  story().setBoostersAllowed(total(3));
  story().boosterButtonPressed(GoodieTypes::BOMB_BOOSTER);
  // Read after the setup, so the difference counts just the writes made from Play onwards.
  const int flushes = memory.flushes;
  story().PlayButton->Press();
  // No frame has run since the first press, so the popup itself has to ignore this one; a second
  // charge would leave 3 lives.
  story().PlayButton->Press();
  story().WildCardButton->Press();
  EXPECT_EQ(memory.flushes - flushes, 1);
  EXPECT_EQ(PlayerData::NumberOfLives(), 4);
  EXPECT_EQ(GameInventory::productBalance("bomb_booster"), 0);
  EXPECT_FALSE(story().WildCardSelected) << "the buttons wait for the next showing";
  EXPECT_EQ(GameSetup::gameMode, GameModeEnum::StoryQuest);
  EXPECT_EQ(GameSetup::zibboSet, ZibboSet::New);
  EXPECT_EQ(GameSetup::numOfBombsToAdd, 1);
  EXPECT_EQ(GameSetup::numOfWildCardsToAdd, 0);
  frames(1);
  EXPECT_EQ(gameLoads, 1);
}

TEST_F(PreGamePopups, TheArcadePopupTakesAnyBoostersItsPlayerOwns) {
  setBoosters(2, 0, -1);
  PlayerData::setDifficulty(DifficultyEnum::Medium);
  enter();
  arcade().ShowClassicPopup();
  EXPECT_EQ(arcade().GameTypeTitleText->text(), "Classic");
  arcade().OnWildCardButton();
  EXPECT_EQ(shownText(), "You're out of Wildcards");
  closePanel();
  arcade().OnRowbuilderButton();
  EXPECT_EQ(shownText(), "You're out of Rowbuilders") << "-1 is none";
  EXPECT_FALSE(arcade().RowbuilderSelected);
  closePanel();
  setBoosters(2, 1, 1);
  // The balances changed under an open popup, so its counters are refreshed before the next
  // presses.
  arcade().setGoodieCounters();
  // All three are accepted together, as this popup sets no total.
  for (auto press :
       {&ArcadePlayPopup::OnBombButton, &ArcadePlayPopup::OnWildCardButton, &ArcadePlayPopup::OnRowbuilderButton})
    (arcade().*press)();
  EXPECT_TRUE(arcade().bombSelected && arcade().WildCardSelected && arcade().RowbuilderSelected);

  // A showing starts with nothing chosen, as its marks say.
  arcade().DismissPopup();
  arcade().ShowClassicPopup();
  EXPECT_FALSE(arcade().bombSelected || arcade().WildCardSelected || arcade().RowbuilderSelected);
  EXPECT_FALSE(arcade().BombCheck->activeSelf());

  // Only the bomb is chosen again. The wildcard and rowbuilder picked in the earlier showing must
  // therefore reach the game setup as 0, and the bomb balance goes from 2 to 1.
  arcade().OnBombButton();
  const int flushes = memory.flushes;
  arcade().PlayButton->Press();
  arcade().PlayButton->Press();
  EXPECT_EQ(memory.flushes - flushes, 1);
  EXPECT_EQ(PlayerData::NumberOfLives(), 4);
  EXPECT_EQ(GameInventory::productBalance("bomb_booster"), 1);
  EXPECT_EQ(GameSetup::gameMode, GameModeEnum::Classic);
  EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Medium);
  EXPECT_EQ(GameSetup::numOfBombsToAdd, 1);
  EXPECT_EQ(GameSetup::numOfWildCardsToAdd, 0);
  EXPECT_EQ(GameSetup::numOfRowbuildersToAdd, 0);
  frames(1);
  EXPECT_EQ(gameLoads, 1);
}

TEST_F(PreGamePopups, WithoutALifeNothingIsTakenAndTheOutOfLivesPopupShows) {
  setBoosters(2, 0, 0);
  enter();
  arcade().ShowTimeAttackPopup();
  EXPECT_EQ(arcade().mode, ArcadePlayPopup::popupMode::TimeAttack);
  arcade().OnBombButton();
  // The lives run out after the popup opened, so the check made by Play is the one tested; the
  // showing's own check is tested further down.
  PlayerData::setNumberOfLives(0);
  lives().Recompute();
  arcade().PlayButton->Press();
  EXPECT_FALSE(arcade().gameObject().activeSelf());
  EXPECT_TRUE(the<OutOfLifePopup>().gameObject().activeSelf());
  // Choosing a booster takes nothing by itself: both bombs are still owned after the refused Play.
  EXPECT_EQ(GameInventory::productBalance("bomb_booster"), 2);

  the<OutOfLifePopup>().DismissButton->Press();
  closePanel();
  arcade().ShowClassicPopup();
  EXPECT_FALSE(arcade().gameObject().activeSelf()) << "no popup without a life";
  // Loads are counted after a frame, as in the successful cases, so a load requested by mistake
  // would have had its chance to appear.
  frames(1);
  EXPECT_EQ(gameLoads, 0);
}

}  // namespace
}  // namespace zibbo
