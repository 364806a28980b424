// The profile as a player meets it: a fresh install, a restart, the settings, the unlocks, the
// best scores, statistics, push topics and promo codes, and damaged saved values.
#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "core/Log.h"
#include "gameplay/modes/StoryQuest.h"
#include "online/scores/GameStateManager.h"
#include "profile/PlayerData.h"
#include "profile/ProfileWorld.h"
#include "store/PlayerPrefsEx.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using P = PlayerPrefsEx;
using test::ProfileWorld;

// Most of the profile is reached through static calls on PlayerData, so a test creates the object
// only when it needs what the running app triggers: the preparation on the first frame, and saving
// on pause or quit. Raw reads and writes through P go past PlayerData, to plant saved values and
// to check what was really stored.
class PlayerDataTest : public ProfileWorld {
 protected:
  // The "Player Data" object as the start-up makes it: kept across scenes.
  PlayerData& playerDataObject() {
    GameObject& object = world->CreateObject(std::string(PlayerData::OBJECT_NAME));
    world->DontDestroyOnLoad(&object);
    // Adding the component prepares nothing yet; that waits for the first frame or for a direct
    // PrepareDataStore call.
    return object.AddComponent<PlayerData>();
  }
};

// Accepts 36 characters: lower-case hex digits in groups of 8, 4, 4, 4 and 12. regex_match needs
// the whole string to fit, so stray text before or after the id fails.
bool isPlayerId(const std::string& id) {
  static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  return std::regex_match(id, form);
}

TEST_F(PlayerDataTest, FreshInstallStartsWithTheGamesDefaultsAndKeepsItsIdAcrossARestart) {
  test::TempDir dir;
  useFile(dir / "prefs.sqlite");
  // These early reads must not leave their values in the store as if the player had chosen them:
  // after the preparation the same getters give true and New.
  EXPECT_FALSE(PlayerData::musicActive()) << "before the preparation the store's own default shows";
  EXPECT_EQ(PlayerData::zibboSet(), ZibboSet::Classic);

  PlayerData::PrepareDataStore(true);
  EXPECT_TRUE(PlayerData::newPlayer);
  EXPECT_TRUE(PlayerData::musicActive());
  EXPECT_TRUE(PlayerData::sfxActive());
  EXPECT_EQ(PlayerData::zibboSet(), ZibboSet::New);
  EXPECT_EQ(PlayerData::difficulty(), DifficultyEnum::Easy);
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);
  EXPECT_EQ(PlayerData::CoinBalance(), 0);
  EXPECT_EQ(PlayerData::LastMenuPage(), ENavButtonType::Home);
  // The day id is year, month and day in one string; this one is 1 January of year 1, which stands
  // for no day played.
  EXPECT_EQ(PlayerData::LastGameOfTheDayDateID(), "00010101");
  EXPECT_EQ(PlayerData::NumberOfSessions(), 1);
  EXPECT_EQ(PlayerData::ActiveDaysCount(), 1);
  EXPECT_EQ(P::GetDateTime(PlayerData::KEY_INSTALL_DATE), start());
  EXPECT_EQ(P::GetLong(PlayerData::KEY_LAST_TIME_PLAYED), start().ticks()) << "local time at offset 0";
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID), "");
  EXPECT_EQ(P::GetInt(PlayerData::KEY_REWARD_VIDEO_COUNT), 0);
  EXPECT_FLOAT_EQ(P::GetFloat("statData_GAMES_PLAYED"), 0.0f);
  // The keys end in mode and difficulty numbers: 2_4 is Puzzle at Evil, the last of the 3 by 5
  // lists, and 0_0 is Classic at Child, the first.
  EXPECT_EQ(P::GetString("bestScore_2_4"), "0|0|0");
  EXPECT_EQ(P::GetString("bestScoreName_0_0"), "Zibbo|Zibbo|Zibbo");
  const std::string id = P::GetString(PlayerData::KEY_USER_ID);
  EXPECT_TRUE(isPlayerId(id)) << id;
  EXPECT_EQ(id, PlayerData::userId);

  // The clock moves on before the second run, so an install date written anew would differ from
  // start() and be noticed.
  clock.advance(3600);
  restart();
  PlayerData::PrepareDataStore(true);
  EXPECT_FALSE(PlayerData::newPlayer);
  EXPECT_EQ(PlayerData::userId, id);
  EXPECT_EQ(PlayerData::installDate, start());
  EXPECT_TRUE(PlayerData::musicActive());
  EXPECT_EQ(PlayerData::zibboSet(), ZibboSet::New);
}

TEST_F(PlayerDataTest, PlayerIdsAreRandomEachInstall) {
  PlayerData::PrepareDataStore(true);
  const std::string first = PlayerData::userId;
  // Both steps are needed. Without the reset the second preparation would return early, and with
  // the id still in the store it would be kept instead of drawn again.
  ResetHooks::resetAll();
  memory.deleteAll();
  PlayerData::PrepareDataStore(true);
  EXPECT_TRUE(isPlayerId(PlayerData::userId));
  EXPECT_NE(PlayerData::userId, first);
}

TEST_F(PlayerDataTest, APreparedStoreIsNotPreparedTwiceInOneRun) {
  PlayerData::PrepareDataStore(true);
  const int flushes = memory.flushes;
  // Written through P because setMusicActive would flush and spoil the count. A second preparation
  // that did its work again would show up in the flushes.
  P::SetBool(PlayerData::KEY_MUSIC_ACTIVE, false);
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(memory.flushes, flushes);
  EXPECT_FALSE(PlayerData::musicActive());
}

// A saved id marks a known player even when the install date is absent. The date then falls back
// to a fixed day, which is also stored, so later runs read the same one.
TEST_F(PlayerDataTest, AnIdWithoutInstallDateDatesBackToTheGamesLaunch) {
  P::SetString(PlayerData::KEY_USER_ID, "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
  PlayerData::PrepareDataStore(true);
  EXPECT_FALSE(PlayerData::newPlayer);
  EXPECT_EQ(PlayerData::userId, "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
  EXPECT_EQ(PlayerData::installDate, DateTime::fromParts(1983, 5, 29));
  EXPECT_EQ(P::GetDateTime(PlayerData::KEY_INSTALL_DATE), DateTime::fromParts(1983, 5, 29));
}

// Before the preparation the id in memory has not been loaded. Save must therefore leave the key
// alone: it neither creates an empty id nor overwrites the one a known player already has.
TEST_F(PlayerDataTest, SaveBeforeThePreparationNeverWritesAnEmptyId) {
  PlayerData::Save();
  EXPECT_FALSE(P::HasKey(PlayerData::KEY_USER_ID));

  P::SetString(PlayerData::KEY_USER_ID, "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
  PlayerData::Save();
  EXPECT_EQ(P::GetString(PlayerData::KEY_USER_ID), "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
}

// Here the key exists but holds nothing. A new id is made and the problem is logged, yet the saved
// install date stays and the player does not count as new.
TEST_F(PlayerDataTest, AnEmptySavedIdIsReplacedWithoutMakingANewPlayer) {
  P::SetString(PlayerData::KEY_USER_ID, "");
  P::SetDateTime(PlayerData::KEY_INSTALL_DATE, DateTime::fromParts(2025, 1, 2));
  log::Capture logs;
  PlayerData::PrepareDataStore(true);
  EXPECT_TRUE(isPlayerId(P::GetString(PlayerData::KEY_USER_ID)));
  EXPECT_FALSE(PlayerData::newPlayer);
  EXPECT_EQ(PlayerData::installDate, DateTime::fromParts(2025, 1, 2));
  EXPECT_TRUE(logs.contains("player id is empty"));
}

TEST_F(PlayerDataTest, SettingsThatFlushDoSoAtOnce) {
  PlayerData::PrepareDataStore(true);
  struct Case {
    const char* name;
    void (*change)();
  };
  // Each name is also the key the setter must write, so it is checked against the store below.
  // Changing a key's spelling would leave the values saved under the old one unread.
  const Case cases[] = {
      {"musicActive", [] { PlayerData::setMusicActive(false); }},
      {"sfxActive", [] { PlayerData::setSfxActive(false); }},
      {"musicTrack", [] { PlayerData::setMusicTrack(2); }},
      {"zibboSet", [] { PlayerData::setZibboSet(ZibboSet::Classic); }},
      {"difficulty", [] { PlayerData::setDifficulty(DifficultyEnum::Hard); }},
      {"controls", [] { PlayerData::setControlScheme(Controls::ONE_TAP); }},
      {"firstTimeInstruction", [] { PlayerData::setFirstTimeInstructionShown(true); }},
      {"firstTimeTapToFire", [] { PlayerData::setFirstTimeTapToFireShown(true); }},
      {"firstTimeHowToPause", [] { PlayerData::setFirstTimeHowToPauseShown(true); }},
      {"storyQLvl", [] { PlayerData::setStoryQuestLevel(12); }},
  };
  for (const auto& c : cases) {
    const int before = memory.flushes;
    c.change();
    EXPECT_EQ(memory.flushes, before + 1) << c.name;
    EXPECT_TRUE(P::HasKey(c.name)) << c.name;
  }
}

TEST_F(PlayerDataTest, ReadsOfAbsentKeysWriteBackOnlyWhereTheGameExpectsIt) {
  // These four getters store their default on the first read, so a mere read creates the key.
  EXPECT_FALSE(PlayerData::ClassicIsUnlocked());
  EXPECT_TRUE(P::HasKey(PlayerData::KEY_CLASSIC_IS_UNLOCKED));
  EXPECT_TRUE(PlayerData::FcmActivated());
  EXPECT_TRUE(P::HasKey(PlayerData::KEY_FCM_ACTIVED));
  EXPECT_FALSE(PlayerData::UsingStoryQuestMode());
  EXPECT_TRUE(P::HasKey(PlayerData::KEY_STORY_QUEST_MODE));
  EXPECT_EQ(PlayerData::difficulty(), DifficultyEnum::Easy);
  EXPECT_TRUE(P::HasKey(PlayerData::KEY_DIFICULTY));

  // These getters answer with a default too, but for the level and the last active day the key is
  // checked to be still absent. The last active day falls back to the test clock's today, 10 March
  // 2026.
  EXPECT_EQ(PlayerData::StoryQuestLevel(), 0);
  EXPECT_FALSE(P::HasKey(PlayerData::KEY_STORY_QUEST_LVL));
  EXPECT_EQ(PlayerData::LastCinematicIndexPlayed(), -2);
  EXPECT_EQ(PlayerData::ReviveNumberOfFreeB4Paid(), 1);
  EXPECT_EQ(PlayerData::LastActiveDateID(), "20260310");
  EXPECT_FALSE(P::HasKey(PlayerData::KEY_LAST_ACTIVE_DATE_ID));

  // The setter skips the id that means no day, so the key appears only with the real date that
  // follows.
  PlayerData::setLastGameOfTheDayDateID("00010101");
  EXPECT_FALSE(P::HasKey(PlayerData::KEY_LAST_GAME_OF_THE_DAY_DATE_ID));
  PlayerData::setLastGameOfTheDayDateID("20260309");
  EXPECT_EQ(P::GetString(PlayerData::KEY_LAST_GAME_OF_THE_DAY_DATE_ID), "20260309");

  // With no end saved, the getter answers with the current time on each call and does not remember
  // it: a read 2 s later gives a value 2 s later.
  const DateTime first = PlayerData::EndOfUnlimitedLifeDateTime();
  clock.advance(2);
  EXPECT_EQ(first, start());
  EXPECT_EQ(PlayerData::EndOfUnlimitedLifeDateTime(), start().addSeconds(2));
}

// With no scheme saved, the first read takes the remote default, stores it with one flush and
// changes the first story quest title to match. A change to the schemes has to keep the stored
// number and that title in step.
TEST_F(PlayerDataTest, ControlSchemeFollowsTheRemoteDefaultAndRewordsTheAimLesson) {
  struct Case {
    const char* remote;
    Controls expected;
    std::string_view title;
  };
  for (const Case& c : {Case{"false", Controls::ONE_TAP, StoryQuest::HOLD_THEN_RELEASE_TO_FIRE_TEXT},
                        Case{"true", Controls::TAP_AND_DRAG, StoryQuest::AIM_THEN_TAP_TO_FIRE_TEXT}}) {
    // The store is emptied as well, or the second case would read the scheme saved by the first
    // and never reach its remote value.
    ResetHooks::resetAll();
    memory.deleteAll();
    remote.setActiveValue("DefaultAimThenTap", c.remote);
    const int flushes = memory.flushes;
    EXPECT_EQ(PlayerData::controlScheme(), c.expected) << c.remote;
    EXPECT_EQ(P::GetInt(PlayerData::KEY_CONTROLS), toInt(c.expected));
    EXPECT_EQ(memory.flushes, flushes + 1);
    EXPECT_EQ(StoryQuest::titles()[0], c.title);
  }
  // The last case left the other title in place, so this shows that the setter rewords it as well
  // as the first read.
  PlayerData::setControlScheme(Controls::ONE_TAP);
  EXPECT_EQ(StoryQuest::titles()[0], StoryQuest::HOLD_THEN_RELEASE_TO_FIRE_TEXT);
}

// Stored numbers are checked before they become enum values. A page outside the known ones, such
// as 7 or -1, reads as Home, while 0 and 3 are kept.
TEST_F(PlayerDataTest, StoredValuesOutsideTheirRangeReadAsSafeValues) {
  struct Case {
    int stored;
    ENavButtonType page;
  };
  for (const Case& c : {Case{7, ENavButtonType::Home}, Case{-1, ENavButtonType::Home},
                        Case{3, ENavButtonType::MoreGames}, Case{0, ENavButtonType::GameOfTheDay}}) {
    P::SetInt(PlayerData::KEY_LAST_MENU_PAGE, c.stored);
    EXPECT_EQ(PlayerData::LastMenuPage(), c.page) << c.stored;
  }
  log::Capture logs;
  // The fallbacks differ: a damaged difficulty reads as Easy, a damaged set as Classic.
  P::SetInt(PlayerData::KEY_DIFICULTY, 9);
  EXPECT_EQ(PlayerData::difficulty(), DifficultyEnum::Easy);
  P::SetInt(PlayerData::KEY_ZIBBO_SET, 5);
  EXPECT_EQ(PlayerData::zibboSet(), ZibboSet::Classic);
  EXPECT_TRUE(logs.contains("\"difficulty\" holds 9"));
  EXPECT_EQ(P::GetInt(PlayerData::KEY_DIFICULTY), 9) << "a damaged value is reported, not overwritten";

  // The negative count comes back as 0 after the round trip.
  PlayerData::setReviveOfferNumberOfGameLoseToBlockUntil(-3);
  EXPECT_EQ(PlayerData::ReviveOfferNumberOfGameLoseToBlockUntil(), 0);
}

TEST_F(PlayerDataTest, UnlockingReportsEveryTrueWriteAndNothingForFalse) {
  log::Capture logs;
  PlayerData::setClassicIsUnlocked(true);
  PlayerData::setClassicIsUnlocked(true);
  PlayerData::setClassicIsUnlocked(false);
  PlayerData::setGotdIsUnlocked(true);
  int classic = 0;
  // The comparison adds 1 for a matching line and 0 for others. Two true writes give 2, so the
  // event is not limited to the first unlock, and the false write adds none.
  for (const auto& line : logs.lines()) classic += line.find("analytics: classic_unlocked") != std::string::npos;
  EXPECT_EQ(classic, 2);
  EXPECT_TRUE(logs.contains("analytics: gotd_unlocked"));
  EXPECT_FALSE(logs.contains("timeattack_unlocked"));
}

// Evil is the last difficulty and Child the first, so a step forward from 4 gives 0 and a step
// back from 0 gives 4, never -1 or 5. The stored number is read at the end to show that a toggle
// saves its result and does not just return it.
TEST_F(PlayerDataTest, TogglesWrapAroundAndStore) {
  PlayerData::setDifficulty(DifficultyEnum::Evil);
  EXPECT_EQ(PlayerData::ToggleDifficulty(), DifficultyEnum::Child);
  EXPECT_EQ(PlayerData::ToggleDifficultyBackwards(), DifficultyEnum::Evil);
  EXPECT_EQ(PlayerData::ToggleDifficultyBackwards(), DifficultyEnum::Hard);
  EXPECT_EQ(P::GetInt(PlayerData::KEY_DIFICULTY), toInt(DifficultyEnum::Hard));
  PlayerData::setZibboSet(ZibboSet::Classic);
  EXPECT_EQ(PlayerData::ToggleZibboSet(), ZibboSet::New);
  EXPECT_EQ(PlayerData::ToggleZibboSet(), ZibboSet::Classic);

  // The argument asks for the aimer, and the player's own switch can only take it away: once
  // disabled, both arguments give false.
  EXPECT_TRUE(PlayerData::IsAimerOn(true));
  PlayerData::setLaserAimDisabledByUser(true);
  EXPECT_FALSE(PlayerData::IsAimerOn(true));
  EXPECT_FALSE(PlayerData::IsAimerOn(false));
}

// Best scores ---------------------------------------------------------------------------------

class HighScoreTest : public ProfileWorld {
 protected:
  // The preparation comes first and gives lists of zeros to beat. The scores go in from low to
  // high, so each enters at the top and pushes the others down, ending as 500, 300, 100.
  void SetUp() override {
    PlayerData::PrepareDataStore(true);
    for (int score : {100, 300, 500}) PlayerData::SetHighScore(score, "p" + std::to_string(score), mode, diff);
  }
  // Reads through the getters, best first, and so sees what the game sees; the raw strings are
  // checked separately where the saved form matters.
  std::vector<std::int32_t> scores() const {
    return {PlayerData::GetBestScore(mode, diff, 0), PlayerData::GetBestScore(mode, diff, 1),
            PlayerData::GetBestScore(mode, diff, 2)};
  }
  std::vector<std::string> names() const {
    return {PlayerData::GetBestScoreName(mode, diff, 0), PlayerData::GetBestScoreName(mode, diff, 1),
            PlayerData::GetBestScoreName(mode, diff, 2)};
  }
  // Classic is 0 and Medium is 2, hence the keys ending in _0_2 in the tests below.
  GameModeEnum mode = GameModeEnum::Classic;
  DifficultyEnum diff = DifficultyEnum::Medium;
};

// The comparison is strict: with 100 in third place, 100 is refused and 101 enters. Modes without
// a list refuse even a million, and writing a Story score throws instead of landing in some other
// list.
TEST_F(HighScoreTest, AScoreMustBeatTheThirdToEnter) {
  ASSERT_EQ(scores(), (std::vector<std::int32_t>{500, 300, 100}));
  EXPECT_FALSE(PlayerData::IsHighScore(100, mode, diff));
  EXPECT_TRUE(PlayerData::IsHighScore(101, mode, diff));
  for (auto other : {GameModeEnum::Story, GameModeEnum::Tutorial, GameModeEnum::StoryQuest, GameModeEnum::Max})
    EXPECT_FALSE(PlayerData::IsHighScore(1'000'000, other, diff)) << enumName(other);
  EXPECT_THROW(PlayerData::SetHighScore(10, "x", GameModeEnum::Story, diff), std::logic_error);
}

// The second 300 goes below the first, so whoever got there earlier stays ahead, and 100 drops
// out. Then 600 moves everything down one row and Neo's 300 falls off. Names must shift together
// with the scores, or a score would show under the wrong player.
TEST_F(HighScoreTest, AnEqualScoreGoesBelowAndTheOldThirdDropsOut) {
  PlayerData::SetHighScore(300, "Neo", mode, diff);
  EXPECT_EQ(scores(), (std::vector<std::int32_t>{500, 300, 300}));
  EXPECT_EQ(names(), (std::vector<std::string>{"p500", "p300", "Neo"}));
  PlayerData::SetHighScore(600, "Top", mode, diff);
  EXPECT_EQ(scores(), (std::vector<std::int32_t>{600, 500, 300}));
  EXPECT_EQ(names(), (std::vector<std::string>{"Top", "p500", "p300"}));
  EXPECT_EQ(P::GetString("bestScore_0_2"), "600|500|300");
  EXPECT_EQ(P::GetString("bestScoreName_0_2"), "Top|p500|p300");
  // A list of another mode and difficulty is untouched.
  EXPECT_EQ(PlayerData::GetBestScore(GameModeEnum::Puzzle, DifficultyEnum::Evil, 0), 0);
}

// Names are saved as one string joined by '|', so "A|B" would read back as two entries and shift
// the names after it. The character is replaced by '/' and the change is logged. 400 ranks between
// 500 and 300, hence row 1.
TEST_F(HighScoreTest, ANameHoldingTheListSeparatorKeepsTheListWhole) {
  log::Capture logs;
  PlayerData::SetHighScore(400, "A|B", mode, diff);
  EXPECT_EQ(P::GetStringArray("bestScoreName_0_2").size(), 3u);
  EXPECT_EQ(names()[1], "A/B");
  EXPECT_TRUE(logs.contains("held '|'"));
}

// The first restart proves that a score reaches the file, the second that the reset does. Without
// the second, the zeros might exist only in memory. The loops cover 3 modes, 5 difficulties and 3
// rows, 45 entries.
TEST_F(PlayerDataTest, ResetHighScoresGivesZerosAndZibboAlsoAfterARestart) {
  test::TempDir dir;
  useFile(dir / "prefs.sqlite");
  PlayerData::PrepareDataStore(true);
  PlayerData::SetHighScore(700, "Ann", GameModeEnum::TimeAttack, DifficultyEnum::Hard);
  restart();
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(PlayerData::GetBestScore(GameModeEnum::TimeAttack, DifficultyEnum::Hard, 0), 700);
  EXPECT_EQ(PlayerData::GetBestScoreName(GameModeEnum::TimeAttack, DifficultyEnum::Hard, 0), "Ann");
  PlayerData::ResetHighScores();
  restart();
  PlayerData::PrepareDataStore(true);
  for (int m = 0; m < 3; ++m)
    for (int d = 0; d < 5; ++d)
      for (int row = 0; row < 3; ++row) {
        const auto mode = static_cast<GameModeEnum>(m);
        const auto diff = static_cast<DifficultyEnum>(d);
        EXPECT_EQ(PlayerData::GetBestScore(mode, diff, row), 0);
        EXPECT_EQ(PlayerData::GetBestScoreName(mode, diff, row), "Zibbo");
      }
}

// A short list is filled up with 0, a long one is cut to its first three, and both are written
// back. In 7|x|5 the unreadable entry keeps its place, so 5 is still third. The filled-in 0 in
// third place lets a score of 1 enter.
TEST_F(PlayerDataTest, DamagedBestScoreListsAreBroughtToThreeEntries) {
  P::SetString("bestScore_1_3", "900|800");
  P::SetString("bestScoreName_1_3", "Ann|Bob|Cy|Dee");
  P::SetString("bestScore_2_0", "7|x|5");
  log::Capture logs;
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(PlayerData::GetBestScore(GameModeEnum::TimeAttack, DifficultyEnum::Hard, 1), 800);
  EXPECT_EQ(PlayerData::GetBestScore(GameModeEnum::TimeAttack, DifficultyEnum::Hard, 2), 0);
  EXPECT_EQ(PlayerData::GetBestScoreName(GameModeEnum::TimeAttack, DifficultyEnum::Hard, 2), "Cy");
  EXPECT_TRUE(PlayerData::IsHighScore(1, GameModeEnum::TimeAttack, DifficultyEnum::Hard));
  EXPECT_EQ(P::GetString("bestScore_1_3"), "900|800|0");
  EXPECT_EQ(P::GetString("bestScoreName_1_3"), "Ann|Bob|Cy");
  EXPECT_EQ(PlayerData::GetBestScore(GameModeEnum::Puzzle, DifficultyEnum::Child, 2), 5);
  EXPECT_TRUE(logs.contains("\"bestScore_1_3\" holds 2 entries"));
}

// Statistics, push topics, promo codes ------------------------------------------------------

TEST_F(PlayerDataTest, GamesPlayedCountsAcrossRunsAndIgnoresNegativeAmounts) {
  test::TempDir dir;
  useFile(dir / "prefs.sqlite");
  playerDataObject();  // saves the counters at quit
  PlayerData::PrepareDataStore(true);
  Stat& played = PlayerData::GetStat(StatType::GAMES_PLAYED);
  // Starts at -1 so that an event that never came cannot be mistaken for a total.
  float seen = -1;
  auto sub = played.onIncreased.subscribe([&](float total) { seen = total; });
  played.increase(1);
  played.increase(-1);
  EXPECT_FLOAT_EQ(played.totalValue, 1.0f);
  EXPECT_FLOAT_EQ(seen, 1.0f);
  // The counter is fetched again after the restart instead of through the old reference, so the
  // value comes from the saved one.
  restart();
  PlayerData::PrepareDataStore(true);
  EXPECT_FLOAT_EQ(PlayerData::GetStat(StatType::GAMES_PLAYED).totalValue, 1.0f);
}

// Removing a topic takes it out of the saved string, but its place is remembered: A, removed and
// added again, comes back before B instead of after it.
TEST_F(PlayerDataTest, PushTopicsKeepTheirFirstPlace) {
  EXPECT_FALSE(PlayerData::IsSubscribedToPushTopic("A")) << "nothing is known before the preparation";
  PlayerData::PrepareDataStore(true);
  PlayerData::AddSubscribedToPushTopic("A");
  PlayerData::AddSubscribedToPushTopic("B");
  PlayerData::RemoveSubscribedToPushTopic("A");
  EXPECT_EQ(P::GetString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED), "B");
  EXPECT_FALSE(PlayerData::IsSubscribedToPushTopic("A"));
  PlayerData::AddSubscribedToPushTopic("A");
  EXPECT_EQ(P::GetString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED), "A|B");
  PlayerData::AddSubscribedToPushTopic("goodie_bomb");
  EXPECT_EQ(PlayerData::GetSubscribedToPushTopicsWithPrefix("goodie_"), std::vector<std::string>{"goodie_bomb"});

  log::Capture logs;
  // "C|D" would read back as two topics and an empty name as a blank entry, so both are refused
  // and the saved list stays as it was.
  PlayerData::AddSubscribedToPushTopic("C|D");
  PlayerData::AddSubscribedToPushTopic("");
  EXPECT_EQ(P::GetString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED), "A|B|goodie_bomb");
  EXPECT_TRUE(logs.contains("cannot be saved"));
}

TEST_F(PlayerDataTest, TopicsChangedBeforeThePreparationKeepTheSavedOnes) {
  P::SetString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED, "X|Y");
  // The saved list has to be taken in before Z is added; writing only what is in memory would wipe
  // X and Y.
  PlayerData::AddSubscribedToPushTopic("Z");
  EXPECT_EQ(P::GetString(PlayerData::KEY_PUSH_TOPICS_SUBSCRIBED), "X|Y|Z");
}

// Expiry dates are numbers in year, month, day order, so comparing them compares days. With today
// at 20260310, OLD ran out yesterday and goes. NEW is listed twice and becomes one entry with
// 20260401. An unknown code gives the smallest int, which lies below any real date.
TEST_F(PlayerDataTest, ExpiredPromoCodesAreDroppedAtThePreparation) {
  P::SetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID, "OLD|NEW|NEW");
  P::SetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS, "20260309|20260310|20260401");
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID), "NEW");
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS), "20260401");
  EXPECT_EQ(PlayerData::GetLastUsedExpirationDateIDForPromoCode("NEW"), 20260401);
  EXPECT_EQ(PlayerData::GetLastUsedExpirationDateIDForPromoCode("OLD"), std::numeric_limits<std::int32_t>::min());
}

// A code that expires today is still valid, so A and B both stay and nothing needs rewriting; the
// write count shows that the preparation leaves the list alone.
TEST_F(PlayerDataTest, PromoListsAreRewrittenOnlyWhenSomethingChanged) {
  P::SetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID, "A|B");
  P::SetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS, "20260310|20260311");
  const int writes = memory.writesOf("PromoCodeExpirationsId");
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(memory.writesOf("PromoCodeExpirationsId"), writes);

  PlayerData::SaveLastUsedExpirationDateIDForPromoCode("C", 20270101);
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID), "A|B|C");
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS), "20260310|20260311|20270101");

  log::Capture logs;
  PlayerData::SaveLastUsedExpirationDateIDForPromoCode("D|E", 20270101);
  PlayerData::SaveLastUsedExpirationDateIDForPromoCode("", 20270101);
  // The two lists are matched by position, so a refused code must add to neither. "D|E" would
  // count as two codes against one date.
  EXPECT_EQ(P::GetStringArray(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID).size(),
            P::GetIntArray(PlayerData::KEY_PROMO_CODE_EXPIRATIONS).size());
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID), "A|B|C");
}

// Two codes and one date cannot be paired with certainty, so both lists are emptied instead of
// guessing which code the date belongs to.
TEST_F(PlayerDataTest, PromoListsOfDifferentLengthsStartOver) {
  P::SetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID, "A|B");
  P::SetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS, "20260310");
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID), "");
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS), "");
}

// As with the topics, saving early must first take in what the store holds, or A would be lost.
TEST_F(PlayerDataTest, PromoCodeSavedBeforeThePreparationKeepsTheSavedCodes) {
  P::SetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID, "A");
  P::SetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS, "20270101");
  PlayerData::SaveLastUsedExpirationDateIDForPromoCode("B", 20270202);
  EXPECT_EQ(P::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID), "A|B");
}

// The preparation hands these values on to GameStateManager, whose statics are empty after a
// start. The daily best is saved with its day and is asked for here with that same day, the test
// clock's today.
TEST_F(PlayerDataTest, TheSocialIdentityAndTodaysDailyBestComeBackAtThePreparation) {
  P::SetString(PlayerData::KEY_SOCIAL_ID, "fb42");
  P::SetString(PlayerData::KEY_USERNAME, "Ann");
  P::SetString(PlayerData::KEY_GOD_HIGHSCORE_DATE, "20260310");
  P::SetInt(PlayerData::KEY_GOD_HIGHSCORE, 1234);
  PlayerData::PrepareDataStore(true);
  EXPECT_EQ(GameStateManager::SocialID, "fb42");
  EXPECT_EQ(GameStateManager::Username, "Ann");
  EXPECT_EQ(GameStateManager::GetGODHighscore("20260310"), 1234);
}

TEST_F(PlayerDataTest, ThePlayerDataObjectPreparesWhenItStartsAndSavesWhenTheAppLeaves) {
  // Creating the object leaves the store unprepared; one frame later the id exists.
  playerDataObject();
  EXPECT_FALSE(PlayerData::PrepareDataStoreCalledOnce);
  frames(1, 0.016f);
  EXPECT_TRUE(PlayerData::PrepareDataStoreCalledOnce);
  EXPECT_TRUE(P::HasKey(PlayerData::KEY_USER_ID));

  world->registerScene("Other", [](Scene&) {});
  world->LoadScene("Other");
  frames(2, 0.016f);
  EXPECT_NE(world->Find("Player Data"), nullptr) << "kept across scenes";

  // The plus sign turns each lambda into a plain function pointer, since a braced list in a
  // range-for needs one common type. Pause comes before quit, and each must flush exactly once.
  for (auto leave : {+[](World& w) { w.sendApplicationPause(true); }, +[](World& w) { w.sendApplicationQuit(); }}) {
    const int flushes = memory.flushes;
    leave(*world);
    EXPECT_EQ(memory.flushes, flushes + 1);
  }
}

}  // namespace
}  // namespace zibbo
