/*
 * Checks how a round is prepared, from the menu's choices to the first draws. GameSetup holds
 * those choices in static fields, PlayerData supplies the stored profile, and
 * GameplayManager::init seeds the generators or keeps restored ones before the round starts.
 * Several tests build a second GameplayManager on the same gm and compare generator states,
 * because equal states mean equal later draws. Tables cover the reported screen names and the
 * difficulty each mode plays at. Static state outlives a test, so the GameSetup tests clear it
 * through ResetHooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "core/Log.h"
#include "gameplay/modes/MenuComm.h"
#include "gameplay/modes/StoryQuest.h"

namespace zibbo::testing {
namespace {

using D = DifficultyEnum;
using G = GameModeEnum;
using T = ZibboTypeEnum;

using Playfield = RulesTest;

TEST_F(Playfield, OneSeedGivesTheSameDrawsInEveryGenerator) {
  // The round's start draws from some generators (board, pieces, moods); the lob generator is
  // never drawn in single play, so it shows the seed every generator started from.
  playfield->init(20260101u, true);
  // A bare generator with the same seed must give the same numbers, which shows that init passed
  // the seed on unchanged.
  SeededRand fresh(20260101u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(playfield->lobRand.nextInt(), fresh.nextInt());

  GameplayManager twin(gm.get(), 0, Rect{}, &gm->styleBonus());
  twin.init(20260101u, true);
  // These generators have already been drawn from, so seed() is compared as their present state.
  // Equality means both rounds took the same number of draws from each one.
  EXPECT_EQ(twin.boardRand.seed(), playfield->boardRand.seed());
  EXPECT_EQ(twin.zibboRand.seed(), playfield->zibboRand.seed());
  EXPECT_EQ(twin.moodRand.seed(), playfield->moodRand.seed());
}

TEST_F(Playfield, TwoPlayfieldsSeededAlikeDrawTheSameLauncherPieces) {
  // The first tutorial board holds only Solvi and Tobb.
  gm->options().mode = G::Tutorial;
  // The draws of the first playfield are kept as the reference, and the second must repeat them
  // one by one.
  std::vector<T> first;
  playfield->init(777u, true);
  for (int i = 0; i < 20; ++i) first.push_back(gun().getValidNewZibboType());

  GameplayManager other(gm.get(), 0, Rect{}, &gm->styleBonus());
  other.init(777u, true);
  for (int i = 0; i < 20; ++i) {
    const T type = other.gun->getValidNewZibboType();
    EXPECT_EQ(type, first[static_cast<std::size_t>(i)]) << "draw " << i;
    // A launcher piece must be of a type still on the board, so this limit to two types follows
    // from the tutorial board.
    EXPECT_TRUE(type == T::ZIBBO_TYPE_SOLVI || type == T::ZIBBO_TYPE_TOBB) << "only types on the board";
  }
}

TEST_F(Playfield, InitWithoutSeedingKeepsRestoredGeneratorStates) {
  // A resumed round keeps the restored states: it continues from them exactly as a twin
  // restored alike does, and not as one seeded with the init argument.
  auto restore = [](GameplayManager& p) {
    // Four different values, so that a state put into the wrong generator would show up.
    p.boardRand.setSeed(4242u);
    p.zibboRand.setSeed(12345u);
    p.lobRand.setSeed(77u);
    p.moodRand.setSeed(999u);
  };
  // The states are restored before init because its opening draws already have to come from them.
  restore(*playfield);
  playfield->init(1u, false);
  GameplayManager twin(gm.get(), 0, Rect{}, &gm->styleBonus());
  restore(twin);
  twin.init(1u, false);
  EXPECT_EQ(playfield->zibboRand.seed(), twin.zibboRand.seed());
  EXPECT_EQ(playfield->moodRand.seed(), twin.moodRand.seed());
  // The lob generator is not drawn from here, so it still holds the restored value itself. The
  // other two have moved on and can only be compared with the twin.
  EXPECT_EQ(playfield->lobRand.seed(), 77u);
  GameplayManager seeded(gm.get(), 0, Rect{}, &gm->styleBonus());
  // Control case: the same argument with seeding switched on must lead elsewhere. Without it, the
  // checks above would also pass if init ignored the flag and seeded both playfields alike.
  seeded.init(1u, true);
  EXPECT_NE(playfield->zibboRand.seed(), seeded.zibboRand.seed());
  EXPECT_TRUE(board().boardActive);
  EXPECT_TRUE(playfield->gunEnabled);
  EXPECT_FALSE(playfield->gameOver);
}

// The balance is stored before newPlayfield because construction reports it. The board becomes
// active only later, through init.
TEST_F(Playfield, ConstructionLeavesTheBoardInactiveAndShowsThePushRoofBalance) {
  PlayerData::setPushRoofBalance(4);
  newPlayfield();
  EXPECT_FALSE(board().boardActive);
  // An assertion rather than an expectation, as back() below needs at least one entry.
  ASSERT_FALSE(gm->pushRoofCounts.empty());
  EXPECT_EQ(gm->pushRoofCounts.back(), std::make_pair(4, true));
  EXPECT_FLOAT_EQ(board().yViseOffset, ZibboBoard::STARTING_VISE_OFFSET);
  EXPECT_EQ(board().getNumberOfLevelsViseCanGoUp(), 0);
}

// The draws fall into three bands: wildcard up to about 0.33, rock up to about 0.66 and joker
// above. So 0.1315 gives a wildcard, 0.4413 a rock and 0.7556 a joker. The ninth and twelfth draws
// lie just above the two limits and pin them down.
TEST(PlayScreenDraws, MagicTypeFollowsTheFloatDraw) {
  // Floats from state 1: 7.8e-6, 0.1315, 0.7556, 0.4413, 0.7349, 0.0063, 0.1730, 0.2623,
  // 0.66026 (just above 0.66), 0.9139, 0.9318, 0.33899 (just above 0.33).
  const std::vector<T> expected = {T::ZIBBO_TYPE_WILDCARD, T::ZIBBO_TYPE_WILDCARD, T::ZIBBO_TYPE_JOKER,
                                   T::ZIBBO_TYPE_ROCK,     T::ZIBBO_TYPE_JOKER,    T::ZIBBO_TYPE_WILDCARD,
                                   T::ZIBBO_TYPE_WILDCARD, T::ZIBBO_TYPE_WILDCARD, T::ZIBBO_TYPE_JOKER,
                                   T::ZIBBO_TYPE_JOKER,    T::ZIBBO_TYPE_JOKER,    T::ZIBBO_TYPE_ROCK};
  SeededRand rand;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(GameManagerInterface::getRandomMagicZibboType(rand), expected[i]) << "draw " << i;
}

TEST(PlayScreenDraws, RandomTypeTakesFromTheListOrTheOrdinaryTypes) {
  SeededRand plain;
  // nextIntRange(1, 7) from state 1: 1, 1, 6, 4, 6.
  const std::vector<T> ordinary = {T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_KREL, T::ZIBBO_TYPE_PRIKK,
                                   T::ZIBBO_TYPE_KREL};
  // A null list means the ordinary types. Both ends of the range can be drawn, and the numbers fit
  // 1 + floor(draw * 7) with the floats listed in the test above: 0.7556 * 7 = 5.29 gives 6, Krel.
  for (T type : ordinary) EXPECT_EQ(GameManagerInterface::getRandomZibboType(plain, nullptr), type);

  // nextIntRange(0, 8) from state 1: 0, 1, 6, 3.
  const std::vector<T> list = {T::ZIBBO_TYPE_TOBB,     T::ZIBBO_TYPE_WUMO,    T::ZIBBO_TYPE_DULLBONE,
                               T::ZIBBO_TYPE_ROCK,     T::ZIBBO_TYPE_SOLVI,   T::ZIBBO_TYPE_KREL,
                               T::ZIBBO_TYPE_VERDALIE, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_PRIKK};
  SeededRand listed;
  // With a list the draw is an index from 0 to size - 1, here 0 to 8. The third float gives 0.7556
  // * 9 = 6.8, so index 6, Verdalie.
  EXPECT_EQ(GameManagerInterface::getRandomZibboType(listed, &list), T::ZIBBO_TYPE_TOBB);
  EXPECT_EQ(GameManagerInterface::getRandomZibboType(listed, &list), T::ZIBBO_TYPE_WUMO);
  EXPECT_EQ(GameManagerInterface::getRandomZibboType(listed, &list), T::ZIBBO_TYPE_VERDALIE);
  EXPECT_EQ(GameManagerInterface::getRandomZibboType(listed, &list), T::ZIBBO_TYPE_ROCK);

  const std::vector<T> empty;
  // An empty list is an error and does not fall back to the ordinary types as a null pointer does.
  EXPECT_THROW(GameManagerInterface::getRandomZibboType(listed, &empty), std::logic_error);
}

struct ScreenNameCase {
  G mode;
  D inGameDifficulty;
  ZibboSet set;
  std::string expected;
};

class ScreenNames : public RulesTest, public ::testing::WithParamInterface<ScreenNameCase> {};

// Progress is set for every mode at once, each with its own numbers, so a name built from another
// mode's progress would not match. The StoryQuest level comes from the stored profile, the others
// from objects held by gm.
TEST_P(ScreenNames, NameOfTheRoundByMode) {
  const auto& c = GetParam();
  PlayerData::setStoryQuestLevel(41);
  gm->options().mode = c.mode;
  gm->options().inGameDifficulty = c.inGameDifficulty;
  gm->options().zibboSet = c.set;
  gm->puzzleObject().puzzleNumber = 17;
  gm->storyObject().phase = 4;
  gm->storyObject().step = 2;
  gm->tutorialObject().phase = 0;
  gm->tutorialObject().step = 1;
  EXPECT_EQ(playfield->getAnalyticsScreenName(), c.expected);
}

// Classic, TimeAttack and Puzzle names carry difficulty and piece set, and Puzzle adds its number
// after the last slash. The story modes and the tutorial name only the progress, so their
// difficulty and set have no effect.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, ScreenNames,
    ::testing::Values(ScreenNameCase{G::Classic, D::Hard, ZibboSet::New, "game/playing/Classic/Hard/set_New/"},
                      ScreenNameCase{G::TimeAttack, D::Child, ZibboSet::Classic,
                                     "game/playing/TimeAttack/Child/set_Classic/"},
                      ScreenNameCase{G::Puzzle, D::Evil, ZibboSet::Classic, "game/playing/Puzzle/Evil/set_Classic/17"},
                      ScreenNameCase{G::Story, D::Easy, ZibboSet::New, "game/playing/Story/phase_4/step_2"},
                      ScreenNameCase{G::Tutorial, D::Easy, ZibboSet::New, "game/playing/Tutorial/phase_0/step_1"},
                      ScreenNameCase{G::StoryQuest, D::Easy, ZibboSet::New, "game/playing/StoryQuest/level_41"},
                      ScreenNameCase{G::Max, D::Easy, ZibboSet::New, ""}));

TEST_F(Playfield, DailyGameNameCountsTheRoundAndTheSocialLogin) {
  // The daily game takes precedence over the mode: the round is Classic, yet no Classic name is
  // reported.
  GameSetup::SetupNewGameOfTheDay(G::Classic, D::Medium, ZibboSet::Classic, false, 20260314u, true, 1u);
  EXPECT_EQ(playfield->getAnalyticsScreenName(), "game/gotd_loggedout/1");
  gm->loggedIn = true;
  // The round number is the wins in a row plus one, so 2 wins give round 3. The name is built on
  // each call and picks up the changed login and wins without a new init.
  stats().gamesWonInARow = 2;
  EXPECT_EQ(playfield->getAnalyticsScreenName(), "game/gotd_loggedin/3");
}

TEST_F(Playfield, InitReportsTheScreenName) {
  gm->options().inGameDifficulty = D::Medium;
  // The capture must be in place before init, which is what writes the line.
  log::Capture capture;
  playfield->init(5u, true);
  EXPECT_TRUE(capture.contains("screen_name=\"game/playing/Classic/Medium/set_Classic/\""));
}

// Eight digits is a minimum width: 1231 gains four zeros, while a nine-digit seed is kept whole
// and not cut.
TEST(GameSetupSeed, DailyIdIsPaddedToEightDigits) {
  const std::vector<std::pair<std::uint32_t, std::string>> cases = {
      {0u, "00000000"}, {7u, "00000007"}, {1231u, "00001231"}, {20260101u, "20260101"}, {123456789u, "123456789"}};
  MemoryStore store;
  ScopedService<KeyValueStore> guard(&store);
  for (const auto& [seed, text] : cases) {
    GameSetup::gameOfTheDaySeed = seed;
    EXPECT_EQ(GameSetup::GetGODSeedAsString(), text);
  }
  // Clears the static seed so that it does not leak into later tests.
  ResetHooks::resetAll();
}

TEST(GameSetupHandOff, FirstUseReadsTheProfileAndEachSetUpReplacesTheLast) {
  MemoryStore store;
  ScopedService<KeyValueStore> guard(&store);
  // Static fields may still hold an earlier test's set-up. Clearing them first makes Prepare act
  // as on first use and read the profile.
  ResetHooks::resetAll();
  PlayerData::setDifficulty(D::Hard);
  PlayerData::setZibboSet(ZibboSet::New);
  GameSetup::Prepare();
  EXPECT_EQ(GameSetup::difficulty, D::Hard);
  EXPECT_EQ(GameSetup::startDifficulty, D::Hard);
  EXPECT_EQ(GameSetup::zibboSet, ZibboSet::New);
  EXPECT_EQ(GameSetup::gameMode, G::Story);

  GameSetup::SetupNewGameOfTheDay(G::Classic, D::Medium, ZibboSet::Classic, false, 20260314u, true, 1u);
  // Set by hand so that the next set-up has something to clear. A leftover here would hand extra
  // bombs to a round that never asked for them.
  GameSetup::numOfBombsToAdd = 2;
  EXPECT_EQ(GameSetup::seed, 20260314u);
  EXPECT_EQ(GameSetup::gameOfTheDaySeed, 20260314u);
  GameSetup::SetupNewGameOfTheDay(G::Classic, D::Medium, ZibboSet::Classic, false, 20260315u, true, 1u);
  EXPECT_EQ(GameSetup::numOfBombsToAdd, 0);

  // An ordinary game after a daily one must erase each daily field, or the new round would still
  // count as the game of the day. The given difficulty also replaces the starting difficulty read
  // from the profile.
  GameSetup::SetupNewGame(G::Puzzle, D::Evil, ZibboSet::New, true, 1, 2, 3);
  EXPECT_FALSE(GameSetup::isGameOfTheday);
  EXPECT_EQ(GameSetup::seed, 0u);
  EXPECT_EQ(GameSetup::gameOfTheDaySeed, 0u);
  EXPECT_EQ(GameSetup::gameOfTheDaySeedIncrement, 0u);
  EXPECT_EQ(GameSetup::startDifficulty, D::Evil);
  EXPECT_TRUE(GameSetup::resume);
  EXPECT_EQ(GameSetup::numOfRowbuildersToAdd, 3);

  ResetHooks::resetAll();
  EXPECT_EQ(MenuComm::seed, 1u);
  EXPECT_FALSE(MenuComm::used);
}

struct DifficultyCase {
  G mode;
  D chosen;
  D inGame;
  int gamesWithoutRestarting;
  D expected;
};

class InGameDifficulty : public RulesTest, public ::testing::WithParamInterface<DifficultyCase> {};

// The chosen and the current difficulty are set separately, and the rows where they differ show
// which of them a mode follows.
TEST_P(InGameDifficulty, FollowsModeAndProgress) {
  const auto& c = GetParam();
  Options& o = gm->options();
  o.mode = c.mode;
  o.difficulty = c.chosen;
  o.inGameDifficulty = c.inGame;
  gm->gamesWithoutRestarting = c.gamesWithoutRestarting;
  EXPECT_EQ(o.getInGameDifficulty(), c.expected);
}

// Story, Tutorial and StoryQuest play at Easy whatever was chosen, and Puzzle keeps the choice.
// Classic and TimeAttack climb one step for each game without restarting: Easy with 2 games
// becomes Hard. Five games would run past the top, so the result stays at Evil.
INSTANTIATE_TEST_SUITE_P(EveryMode, InGameDifficulty,
                         ::testing::Values(DifficultyCase{G::Story, D::Evil, D::Evil, 3, D::Easy},
                                           DifficultyCase{G::Tutorial, D::Child, D::Hard, 0, D::Easy},
                                           DifficultyCase{G::StoryQuest, D::Hard, D::Hard, 0, D::Easy},
                                           DifficultyCase{G::Classic, D::Easy, D::Easy, 2, D::Hard},
                                           DifficultyCase{G::Classic, D::Evil, D::Evil, 0, D::Evil},
                                           DifficultyCase{G::TimeAttack, D::Medium, D::Hard, 5, D::Evil},
                                           DifficultyCase{G::Puzzle, D::Medium, D::Evil, 4, D::Medium}));

}  // namespace
}  // namespace zibbo::testing
