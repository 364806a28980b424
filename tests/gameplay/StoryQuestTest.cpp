// The mode scripts: the story quest's level tables, the Story phases and the Tutorial steps.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/modes/Tutorial.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"
#include "puzzles/Puzzle.h"
#include "services/FakeRemoteConfigService.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo::testing {
namespace {

using T = ZibboTypeEnum;

// Shared setup for the mode scripts, with the saved profile kept in memory and remote config
// faked. The scripts are plain objects asked directly, without a scene or frames: a test writes a
// level, phase or step and then reads the rules that follow from it. The quest is a single shared
// instance, so its own counters carry over from one part of a test to the next.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHooks::resetAll();
    // Loads the game's own defaults, so a script that reads remote config sees those values. No
    // test here sets others.
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
  }
  void TearDown() override { ResetHooks::resetAll(); }

  static StoryQuest& quest() { return StoryQuest::Instance(); }
  // Writes the level to the profile only. The quest follows the saved level at its next query,
  // which is why the tests can jump between levels without rebuilding anything.
  static void atLevel(std::int32_t level) { PlayerData::setStoryQuestLevel(level); }

  // Each service is declared before the guard that points to it. Members are destroyed in reverse
  // order, so a guard goes while its service is still alive.
  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  FakeRemoteConfigService remote;
  ScopedService<RemoteConfigService> remoteGuard{&remote};
};

// Chapters ------------------------------------------------------------------------------------

struct ChapterCase {
  std::int32_t level;
  // -1 stands for the levels before the first film, which have a comic page of their own.
  std::int32_t chapter;
  CinematicMode mode;
  // The two digits are the chapter plus one, so chapter -1 uses "00" and chapter 13 uses "14".
  const char* picture;
};

TEST_F(ScriptTest, EveryLevelBelongsToItsChapter) {
  // Holds the first and last level of each chapter, so a border that moves by one level fails on
  // one side. The last chapter has no end, and 100000 stands in for any level far beyond it.
  const std::vector<ChapterCase> cases = {
      {0, -1, CinematicMode::SpriteMode, "00"},  {2, -1, CinematicMode::SpriteMode, "00"},
      {3, 0, CinematicMode::VideoMode, "01"},    {6, 0, CinematicMode::VideoMode, "01"},
      {7, 1, CinematicMode::VideoMode, "02"},    {12, 1, CinematicMode::VideoMode, "02"},
      {13, 2, CinematicMode::VideoMode, "03"},   {24, 2, CinematicMode::VideoMode, "03"},
      {25, 3, CinematicMode::VideoMode, "04"},   {35, 3, CinematicMode::VideoMode, "04"},
      {36, 4, CinematicMode::SpriteMode, "05"},  {37, 4, CinematicMode::SpriteMode, "05"},
      {38, 5, CinematicMode::VideoMode, "06"},   {54, 5, CinematicMode::VideoMode, "06"},
      {55, 6, CinematicMode::VideoMode, "07"},   {58, 6, CinematicMode::VideoMode, "07"},
      {59, 7, CinematicMode::SpriteMode, "08"},  {61, 7, CinematicMode::SpriteMode, "08"},
      {62, 8, CinematicMode::VideoMode, "09"},   {77, 8, CinematicMode::VideoMode, "09"},
      {78, 9, CinematicMode::VideoMode, "10"},   {94, 9, CinematicMode::VideoMode, "10"},
      {95, 10, CinematicMode::VideoMode, "11"},  {166, 10, CinematicMode::VideoMode, "11"},
      {167, 11, CinematicMode::VideoMode, "12"}, {179, 11, CinematicMode::VideoMode, "12"},
      {180, 12, CinematicMode::VideoMode, "13"}, {302, 12, CinematicMode::VideoMode, "13"},
      {303, 13, CinematicMode::VideoMode, "14"}, {100000, 13, CinematicMode::VideoMode, "14"},
  };
  for (const ChapterCase& c : cases) {
    atLevel(c.level);
    EXPECT_EQ(quest().CinematicManagerIndex(), c.chapter) << "level " << c.level;
    EXPECT_EQ(quest().GetCinematicMode(), c.mode) << "level " << c.level;
    EXPECT_EQ(quest().GetBgSpriteName(), std::string("StoryQuest\\Cinematic") + c.picture) << "level " << c.level;
  }
  // Entry i is the first level of chapter i, so a level belongs to the last entry that is not
  // above it. Level 24 lies between 13 (entry 2) and 25 (entry 3) and gives chapter 2, while
  // levels 0 to 2 lie below entry 0 and give -1.
  EXPECT_EQ(quest().sortedMapCinematicToLevel,
            (std::vector<std::int32_t>{3, 7, 13, 25, 36, 38, 55, 59, 62, 78, 95, 167, 180, 303}));
  // This is the level at which the quest counts as complete, one past the last level with a board
  // (302).
  EXPECT_EQ(quest().LastLevel(), 303);
}

// A film is due while the stored index does not match the chapter of the current level. A new
// profile must not read as -1, or the opening comic would never be shown.
TEST_F(ScriptTest, ChapterFilmIsDueUntilItsIndexIsStored) {
  atLevel(0);
  EXPECT_TRUE(quest().ShouldShowMovie()) << "a new player sees chapter -1's comic page";
  EXPECT_EQ(quest().GetCinematicMode(), CinematicMode::SpriteMode);
  PlayerData::setLastCinematicIndexPlayed(-1);
  EXPECT_FALSE(quest().ShouldShowMovie());
  // Level 2 is still in chapter -1, so the stored index covers it. Level 3 opens chapter 0 and
  // makes a film due again.
  atLevel(2);
  EXPECT_FALSE(quest().ShouldShowMovie());
  atLevel(3);
  EXPECT_TRUE(quest().ShouldShowMovie());
  PlayerData::setLastCinematicIndexPlayed(0);
  EXPECT_FALSE(quest().ShouldShowMovie());
}

// Level rules ---------------------------------------------------------------------------------

struct LevelCase {
  std::int32_t level;
  // In the table, 0 goes with the numbered quest boards, 1 with random boards that have no number,
  // and 3 and 4 with the lesson levels.
  std::int32_t boardType;
  std::int32_t board;  // -1: none (the number throws)
  bool mixed, classic, tip, dark;
  std::int32_t lastRow;
  float increment, decrement;
};

// The rows sit at the edges of each range of levels, where a wrong comparison shows first. Levels
// 180 to 183 are listed one by one because their last row and multipliers change from level to
// level.
TEST_F(ScriptTest, LevelRulesFollowTheLevelTable) {
  // For type 0 the board is the level plus one, so level 21 plays 22 and level 302 plays 303. The
  // lesson levels count separately: 0 and 2 play boards 1 and 3, 59 and 61 play 4 and 6, and 36
  // and 37 play 7 and 8.
  const std::vector<LevelCase> cases = {
      // level type board  mixed  classic tip    dark   rows inc    dec
      {0, 3, 1, false, true, true, false, 5, 1.0f, 1.0f},
      {2, 3, 3, false, true, true, false, 5, 1.0f, 1.0f},
      {3, 0, 4, false, false, false, false, 5, 1.0f, 1.0f},
      {21, 0, 22, false, false, false, false, 5, 1.0f, 1.0f},
      {22, 1, -1, false, false, false, false, 5, 1.0f, 1.0f},
      {24, 1, -1, false, false, false, false, 5, 1.0f, 1.0f},
      {25, 0, 26, false, false, false, false, 5, 1.0f, 1.0f},
      {35, 0, 36, false, false, false, false, 5, 1.0f, 1.0f},
      {36, 4, 7, false, false, true, true, 5, 4.0f, 2.0f},
      {37, 4, 8, false, false, true, true, 5, 4.0f, 2.0f},
      {38, 0, 39, false, false, false, false, 5, 1.0f, 1.0f},
      {58, 0, 59, false, false, false, false, 5, 1.0f, 1.0f},
      {59, 3, 4, false, false, true, true, 5, 1.0f, 1.0f},
      {61, 3, 6, false, false, true, true, 5, 1.0f, 1.0f},
      {62, 0, 63, false, false, false, false, 5, 1.0f, 1.0f},
      {179, 0, 180, false, false, false, false, 5, 1.0f, 1.0f},
      {180, 1, -1, true, false, false, false, 4, 0.5f, 2.0f},
      {181, 1, -1, true, false, false, false, 3, 0.75f, 1.5f},
      {182, 1, -1, true, false, false, false, 2, 1.0f, 1.0f},
      {183, 1, -1, true, false, false, false, 5, 1.0f, 1.0f},
      {184, 0, 185, true, false, false, false, 5, 0.75f, 1.5f},
      {302, 0, 303, true, false, false, false, 5, 0.75f, 1.5f},
      {303, 0, -1, false, false, false, false, 5, 1.0f, 1.0f},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    atLevel(c.level);
    EXPECT_EQ(quest().getBoardType(), c.boardType);
    // Both the random boards and the completed quest must throw here. Level 303 reports type 0 and
    // still has no board, so the type alone does not tell whether a number exists.
    if (c.board < 0)
      EXPECT_THROW(quest().getStoryQuestPuzzleNumber(), std::logic_error);
    else
      EXPECT_EQ(quest().getStoryQuestPuzzleNumber(), c.board);
    EXPECT_EQ(quest().getMixMode(), c.mixed);
    EXPECT_EQ(quest().IsClassicZibbos(), c.classic);
    EXPECT_EQ(quest().ShouldShowTutorialMsg(), c.tip);
    EXPECT_EQ(quest().ShowDarkTutorialBG(), c.dark);
    EXPECT_EQ(quest().GetLastRow(), c.lastRow);
    // Exact comparison works because 0.5, 0.75, 1.5 and the whole numbers in the table have exact
    // float values.
    EXPECT_EQ(quest().GetEnergyIncrementMultiplier(), c.increment);
    EXPECT_EQ(quest().GetEnergyDecrementMultiplier(), c.decrement);
    EXPECT_EQ(quest().isCompleted(), c.level >= 303);
  }
}

TEST_F(ScriptTest, CompleteQuestHasNoBoardNumber) {
  atLevel(303);
  // Caught by hand because the text of the exception is checked too. FAIL() records the failure
  // and returns, so a missing throw cannot pass unnoticed.
  try {
    quest().getStoryQuestPuzzleNumber();
    FAIL() << "no board past the last level";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "StoryQuest:getStoryQuestPuzzleNumber");
  }
  // The title must stay answerable after the last level: it is empty where the board number
  // throws.
  EXPECT_EQ(quest().GetTitle(), "");
}

TEST_F(ScriptTest, RandomLevelsDrawFromTheirPieceTypes) {
  atLevel(22);
  // The vectors are compared in order, so a change in the order of the types fails as well as a
  // missing one.
  EXPECT_EQ(quest().getValidZibboTypes(),
            (std::vector<T>{T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_TOBB, T::ZIBBO_TYPE_PRIKK,
                            T::ZIBBO_TYPE_KREL}));
  atLevel(36);
  // Only the size and both ends are checked for the longer list of seven types.
  EXPECT_EQ(quest().getValidZibboTypes().size(), 7u);
  EXPECT_EQ(quest().getValidZibboTypes().front(), T::ZIBBO_TYPE_SOLVI);
  EXPECT_EQ(quest().getValidZibboTypes().back(), T::ZIBBO_TYPE_VERDALIE);
}

// The step is the level minus the first level of its chapter: 200 - 180 = 20 and 6 - 3 = 3. Levels
// before chapter 0 count from level 0, so level 2 gives 2.
TEST_F(ScriptTest, StepCountsFromTheChapterStart) {
  for (const auto& [level, step] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {0, 0}, {2, 2}, {3, 0}, {6, 3}, {180, 0}, {183, 3}, {200, 20}}) {
    atLevel(level);
    EXPECT_EQ(quest().getCalculatedStep(), step) << "level " << level;
  }
}

TEST_F(ScriptTest, TipTitlesOfTheLessonLevels) {
  // Has to be set before the loop, since the title of level 0 depends on the control scheme.
  PlayerData::setControlScheme(Controls::TAP_AND_DRAG);
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {0, std::string(StoryQuest::AIM_THEN_TAP_TO_FIRE_TEXT)},
      {1, "Watch The DANGER BAR"},
      {2, "Use the WALLS!"},
      {59, "Tap STONE on bottom to destroy the Dullbones!"},
      {60, "Tap ROW BUILDER to spread out & infiltrate the Dullbones!"},
      {61, "Tap WILD CARD on bottom match any 2 Zibbos you touch!"},
      {36, "Tap the Danger capsule on bottom to empty the Danger Bar!"},
      {37, "Tap the Vice button on the bottom to push the ceiling up!"},
      {21, ""},
      {22, ""},
      {200, ""},
  };
  for (const auto& [level, title] : cases) {
    atLevel(level);
    EXPECT_EQ(quest().GetTitle(), title) << "level " << level;
  }
  // The quest words this title at each query. The Tutorial differs: its wording belongs to the
  // object and follows the scheme in force when that object was made.
  atLevel(0);
  PlayerData::setControlScheme(Controls::ONE_TAP);
  EXPECT_EQ(quest().GetTitle(), StoryQuest::HOLD_THEN_RELEASE_TO_FIRE_TEXT) << "follows the control scheme at once";
}

// Goodies ---------------------------------------------------------------------------------------

TEST_F(ScriptTest, GoodiesAreHiddenUntilIntroducedAndUnlimitedOnTheirLevel) {
  // The member pointer lets one loop run the same checks on all five getters. The other fields are
  // the key the count is saved under and the level that teaches the goodie.
  struct Goodie {
    std::int32_t (StoryQuest::*count)() const;
    const char* storageName;
    std::int32_t introduction;
  };
  const std::vector<Goodie> goodies = {
      {&StoryQuest::GetClassicStoneCount, "bomb", 59},        {&StoryQuest::GetClassicRowBuilderCount, "joker", 60},
      {&StoryQuest::GetClassicWildcardCount, "wildcard", 61}, {&StoryQuest::GetDangerBarCount, "danger_bar", 36},
      {&StoryQuest::GetPushRoofCount, "push_roof", 37},
  };
  for (const Goodie& g : goodies) {
    SCOPED_TRACE(g.storageName);
    // With nothing in stock, the -1 and INT_MAX below can only come from the level, not from the
    // saved count.
    PlayerPrefsEx::SetInt(g.storageName, 0);
    atLevel(g.introduction - 1);
    EXPECT_EQ((quest().*g.count)(), -1);
    atLevel(g.introduction);
    EXPECT_EQ((quest().*g.count)(), INT_MAX);
    // The unlimited supply ends with the lesson and leaves the stock untouched, so the saved 0
    // shows again.
    atLevel(g.introduction + 2);
    EXPECT_EQ((quest().*g.count)(), 0);
    PlayerPrefsEx::SetInt(g.storageName, 2);
    // Level 10 lies before the earliest introduction, at level 36. A goodie is therefore hidden
    // only while its stock is empty; with 2 saved, the count shows in place of -1.
    atLevel(10);
    EXPECT_EQ((quest().*g.count)(), 2) << "a gift before the introduction shows";
  }
  // The last goodie is introduced at level 61, yet the answer turns true only at 63, two levels
  // later.
  atLevel(62);
  EXPECT_FALSE(quest().AreAllGoodieBarItemsIntroduced());
  atLevel(63);
  EXPECT_TRUE(quest().AreAllGoodieBarItemsIntroduced());
}

// Pre-game boosters -------------------------------------------------------------------------------

TEST_F(ScriptTest, BoostersAreLockedBelowLevel22) {
  // These are both ends of the locked range. The messages count levels from one, so the saved
  // level 22 that unlocks boosters appears to the player as 23.
  for (const std::int32_t level : {0, 21}) {
    atLevel(level);
    const auto allowed = quest().GetBoostersAllowed();
    EXPECT_EQ(allowed.Msg, "Boosters unlock at level 23");
    EXPECT_EQ(allowed.BombMsg, "Boosters unlock at level 23");
    EXPECT_EQ(allowed.WildcardMsg, "Boosters unlock at level 23");
    EXPECT_EQ(allowed.RowbuilderMsg, "Boosters unlock at level 23");
    EXPECT_FALSE(allowed.IsBombBoostersAllowed);
    EXPECT_FALSE(allowed.IsWildCardBoostersAllowed);
    EXPECT_FALSE(allowed.IsRowBuilderBoostersAllowed);
    EXPECT_EQ(allowed.NumOfTotalBoostersAllowed, 0);
  }
}

TEST_F(ScriptTest, BoostersFollowTheRoomOfTheLevelsBoard) {
  // Asks the board itself how much room it has. The rows that use it check that the quest looks at
  // the right board, level plus one, and not what the room amounts to.
  auto roomOfQuestBoard = [](std::int32_t board) {
    Puzzle puzzle;
    puzzle.LoadStoryQuestPuzzle(board);
    return puzzle.CheckStoryQuestNumOfBoostersAllowed();
  };
  struct Case {
    std::int32_t level;
    std::int32_t total;
  };
  const std::vector<Case> cases = {
      {22, 3},  // random boards have room for all three
      {36, 3},
      {180, 3},
      {59, 0},  // tutorial board 4
      {60, 3},
      {100, roomOfQuestBoard(101)},
      {170, roomOfQuestBoard(171)},
      {302, roomOfQuestBoard(303)},
  };
  for (const Case& c : cases) {
    atLevel(c.level);
    const auto allowed = quest().GetBoostersAllowed();
    EXPECT_EQ(allowed.NumOfTotalBoostersAllowed, c.total) << "level " << c.level;
    // The flags and the total are separate rules. Level 59 has all three flags set and a total of
    // 0, because the flags follow the level and the total follows the room on the board.
    EXPECT_TRUE(allowed.IsBombBoostersAllowed && allowed.IsWildCardBoostersAllowed &&
                allowed.IsRowBuilderBoostersAllowed)
        << "level " << c.level;
    EXPECT_FALSE(allowed.Msg || allowed.BombMsg || allowed.WildcardMsg || allowed.RowbuilderMsg);
  }
}

TEST_F(ScriptTest, CompleteQuestAllowsNoBoosters) {
  // There is no board to measure from 303 on, and asking for its number throws. GetBoostersAllowed
  // has to answer without letting that exception out, for 303 as for any higher saved level.
  for (const std::int32_t level : {303, 400}) {
    atLevel(level);
    StoryQuest::BoosterGoodiesPerLevel allowed;
    ASSERT_NO_THROW(allowed = quest().GetBoostersAllowed()) << "level " << level;
    EXPECT_EQ(allowed.NumOfTotalBoostersAllowed, 0);
    EXPECT_FALSE(allowed.IsBombBoostersAllowed || allowed.IsWildCardBoostersAllowed ||
                 allowed.IsRowBuilderBoostersAllowed);
    // No unlock message is given here, unlike on the levels below 22.
    EXPECT_FALSE(allowed.Msg);
  }
}

// Forced pieces -------------------------------------------------------------------------------------

TEST_F(ScriptTest, FirstTwoLevelsForceTheLaunchersPieces) {
  atLevel(0);
  EXPECT_TRUE(quest().OverideInitialZibbo());
  EXPECT_EQ(quest().GetOverideInitialZibbo(), T::ZIBBO_TYPE_SOLVI);
  // Level 0 does not run out of forced pieces within six draws, while level 1 stops after four.
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(quest().OverideZibboOnDeck());
    EXPECT_EQ(quest().GetOverideZibboOnDeckAndIncrementZibboShot(), T::ZIBBO_TYPE_SOLVI);
  }

  atLevel(1);
  // Level 1 walks a list by the number of pieces shot, so the count must start at zero. The draws
  // made for level 0 went through the same counting call.
  quest().ResetNumOfZibbosShot();
  EXPECT_TRUE(quest().OverideInitialZibbo());
  EXPECT_EQ(quest().GetOverideInitialZibbo(), T::ZIBBO_TYPE_VERDALIE);
  std::vector<T> onDeck;
  while (quest().OverideZibboOnDeck()) onDeck.push_back(quest().GetOverideZibboOnDeckAndIncrementZibboShot());
  EXPECT_EQ(onDeck, (std::vector<T>{T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_VERDALIE,
                                    T::ZIBBO_TYPE_VERDALIE}));
  // A call past the end of the list falls back to this piece and still counts, so four forced
  // draws and this one make 5.
  EXPECT_EQ(quest().GetOverideZibboOnDeckAndIncrementZibboShot(), T::ZIBBO_TYPE_SOLVI);
  EXPECT_EQ(quest().numOfZibbosShot, 5);

  atLevel(2);
  EXPECT_FALSE(quest().OverideInitialZibbo());
  EXPECT_FALSE(quest().OverideZibboOnDeck());
  // The getter answers even where nothing is forced. Callers must ask OverideInitialZibbo() first,
  // or they would take this piece for a forced one.
  EXPECT_EQ(quest().GetOverideInitialZibbo(), T::ZIBBO_TYPE_SOLVI);
}

TEST_F(ScriptTest, TutorialStepOneForcesFourPiecesThenDrawsFreely) {
  Tutorial tutorial;
  // Step 1 forces the same pieces as quest level 1. The loop below ends only because each draw
  // advances the counter that OverideZibboOnDeck() checks.
  tutorial.step = 1;
  EXPECT_EQ(tutorial.GetOverideInitialZibbo(), T::ZIBBO_TYPE_VERDALIE);
  std::vector<T> onDeck;
  while (tutorial.OverideZibboOnDeck()) onDeck.push_back(tutorial.GetOverideZibboOnDeckAndIncrementZibboShot());
  EXPECT_EQ(onDeck, (std::vector<T>{T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_VERDALIE,
                                    T::ZIBBO_TYPE_VERDALIE}));
  // Clearing the counter starts the forced list over.
  tutorial.ResetNumOfZibbosShot();
  EXPECT_TRUE(tutorial.OverideZibboOnDeck());

  tutorial.phase = 1;
  tutorial.step = 0;
  EXPECT_FALSE(tutorial.OverideInitialZibbo()) << "only phase 0 forces pieces";
  EXPECT_FALSE(tutorial.OverideZibboOnDeck());
}

// Story and Tutorial -----------------------------------------------------------------------------

TEST_F(ScriptTest, StoryPlaysRandomBoardsAroundItsTwentyFourBoards) {
  Story story;
  for (std::int32_t phase = 0; phase <= 10; ++phase)
    for (std::int32_t step = 0; step < Story::NUM_OF_STEPS_PER_PHASE; ++step) {
      story.phase = phase;
      story.step = step;
      // Eight phases of three steps make the 24 built-in boards, numbered without gaps as 99 + 3 *
      // phase + step. The phases around them play random boards, and there the number throws.
      const bool builtIn = phase >= 1 && phase <= 8;
      EXPECT_EQ(story.getBoardType(), builtIn ? 0 : 1) << phase << "/" << step;
      if (builtIn)
        EXPECT_EQ(story.getPuzzleNumber(), 99 + 3 * phase + step);
      else
        EXPECT_THROW(story.getPuzzleNumber(), std::logic_error);
      // Phase 9 is the only mixed one. Phase 10 means the story is complete, yet it still answers
      // with a random board and with magic pieces available.
      EXPECT_EQ(story.getMixMode(), phase == 9);
      EXPECT_EQ(story.getMagicZibbosAvailable(), phase > 2);
      EXPECT_EQ(story.isCompleted(), phase == 10);
    }
  // Both ends are written as plain numbers, so that an error in the formula above cannot hide
  // itself.
  story.phase = 1;
  story.step = 0;
  EXPECT_EQ(story.getPuzzleNumber(), 102);
  story.phase = 8;
  story.step = 2;
  EXPECT_EQ(story.getPuzzleNumber(), 125);
}

TEST_F(ScriptTest, TutorialPlaysItsThreeBoardsWithTheirTips) {
  // Must come before the Tutorial is made, because the wording of its first tip is fixed for that
  // object.
  PlayerData::setControlScheme(Controls::ONE_TAP);
  Tutorial tutorial(nullptr);
  const std::vector<std::string> titles = {std::string(StoryQuest::HOLD_THEN_RELEASE_TO_FIRE_TEXT),
                                           "Watch The DANGER BAR", "Use the WALLS!"};
  for (std::int32_t step = 0; step < 3; ++step) {
    tutorial.step = step;
    EXPECT_EQ(tutorial.getBoardType(), 0);
    EXPECT_EQ(tutorial.getPuzzleNumber(), step + 1);
    EXPECT_EQ(tutorial.GetTitle(), titles[static_cast<std::size_t>(step)]);
    EXPECT_FALSE(tutorial.getMixMode());
    EXPECT_FALSE(tutorial.getMagicZibbosAvailable());
  }
  // One step past the last tip gives an empty title.
  tutorial.step = 3;
  EXPECT_EQ(tutorial.GetTitle(), "");

  PlayerData::setControlScheme(Controls::TAP_AND_DRAG);
  // A second object is needed to see the new scheme.
  Tutorial next(nullptr);
  next.reset();
  EXPECT_EQ(next.GetTitle(), StoryQuest::AIM_THEN_TAP_TO_FIRE_TEXT) << "worded when the play screen makes it";
}

// A damaged store ------------------------------------------------------------------------------------

TEST_F(ScriptTest, NegativeSavedLevelPlaysLevelZeroAndKeepsTheValue) {
  // Writes the key directly, to put a value in the store that normal play would not reach.
  PlayerPrefsEx::SetInt(PlayerData::KEY_STORY_QUEST_LVL, -7);
  // Has to exist before the first query, since the report is made only once and would otherwise be
  // missed.
  log::Capture capture;
  EXPECT_EQ(quest().level(), 0);
  EXPECT_EQ(quest().getBoardType(), StoryQuest::TUTORIAL_PUZZLE_BOARD_TYPE);
  EXPECT_EQ(quest().getStoryQuestPuzzleNumber(), 1);
  EXPECT_EQ(quest().CinematicManagerIndex(), -1);
  EXPECT_TRUE(quest().IsClassicZibbos());
  // Counts the lines instead of looking for one: the five queries above each depend on the bad
  // level, and a report per query would flood the log.
  std::size_t reports = 0;
  for (const std::string& line : capture.lines())
    if (line.find("saved level -7") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1u) << "reported once, not at every query";
  // The level is raised to 0 only when it is read. Writing the 0 back would lose the saved value.
  EXPECT_EQ(PlayerPrefsEx::GetInt(PlayerData::KEY_STORY_QUEST_LVL), -7) << "the saved value stays for repair";
}

}  // namespace
}  // namespace zibbo::testing
