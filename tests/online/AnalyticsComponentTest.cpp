// The analytics reporter: every event with its wire name and parameters, the activity
// bookkeeping on a fake clock, the token chunks, the level names and the start of analytics.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/modes/Options.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/Tutorial.h"
#include "online/AnalyticsComponent.h"
#include "online/CloudWorld.h"
#include "profile/PlayerData.h"
#include "puzzles/Puzzle.h"

namespace zibbo {
namespace {

using AC = AnalyticsComponent;

AnalyticsParameter T(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
AnalyticsParameter I(std::string name, std::int64_t value) { return {std::move(name), value}; }
AnalyticsParameter D(std::string name, double value) { return {std::move(name), value}; }

// A play screen with only what the level names read.
class LevelScreen : public GameManagerInterface {
 public:
  // Members are built in declaration order, so options_ and stats_ receive a pointer to a screen
  // whose puzzle_, story_ and tutorial_ do not exist yet. Keep anything that must read those out
  // of the construction path.
  LevelScreen() : options_(this), stats_(this) {}
  Options& options() override { return options_; }
  GameStats& gameStats() override { return stats_; }
  Puzzle* puzzle() override { return &puzzle_; }
  Story* story() override { return &story_; }
  Tutorial* tutorial() override { return &tutorial_; }
  GameplayManager* getGameplayManager() override { return nullptr; }
  bool continuingFromSavedGame() const override { return false; }
  std::int32_t numGamesWithoutRestarting() const override { return 0; }
  bool OldAimEnabled() const override { return false; }
  bool IsSocialLoggedIn() const override { return false; }
  void updatePushRoofCount(std::int32_t, bool) override {}
  void FlashViseGoodie() override {}

  // The parts are public so that a test can set the puzzle number, the story and tutorial steps
  // and the winning streak directly instead of playing a game to reach them.
  Options options_;
  GameStats stats_;
  Puzzle puzzle_;
  Story story_;
  Tutorial tutorial_;
};

class AnalyticsTest : public test::CloudWorld {
 protected:
  // gtest builds a new fixture for each test, so the player data is prepared again before each
  // body runs. Tests that need other values overwrite them afterwards.
  AnalyticsTest() { PlayerData::PrepareDataStore(true); }
};

// One row holds the report to make and the single event it must produce. The report is a
// std::function because some rows capture locals of the test and others capture nothing.
struct EventCase {
  const char* name;
  std::function<void()> report;
  AnalyticsParameters parameters;
};

// The test is driven by a table: each row runs alone against an emptied recorder and must leave
// exactly one event. A new report that sends an event needs one row here, or several where an
// argument changes the name or the parameters, as with the free and paid revive offers.
TEST_F(AnalyticsTest, EveryEventGoesWithItsNameAndParametersInOrder) {
  // The rows capture placed and longError by reference, so both are declared before the table and
  // outlive it. The row and column differ, so a swap of the two would show up. A second
  // placed_booster row passes a null piece and expects -1, -1 and the invalid type.
  Zibbo placed;
  placed.row = 4;
  placed.col = 7;
  placed.type = ZibboTypeEnum::ZIBBO_TYPE_ROCK;
  // This is one character over the limit. The 101 letters must arrive as 100, while the row before
  // it sends exactly 100 and expects them untouched, so both sides of the boundary are covered.
  const std::string longError(101, 'e');
  const EventCase cases[] = {
      // Start-up, remote settings and push.
      {"RC_timed_out_first_run", [] { AC::RemoteConfigTimedOutFirstTimeFetched(); }, {}},
      {"RC_succeeded_first_run", [] { AC::RemoteConfigSucceededFirstTimeFetched(); }, {}},
      {"RC_fetch_status",
       [] { AC::RemoteConfigFetchTaskStatus("Failure_Throttled", "3/10/2026 1:00:00 PM"); },
       {T("fetch_status", "Failure_Throttled"), T("fetch_extra_data", "3/10/2026 1:00:00 PM")}},
      {"error_detected", [] { AC::ErrorDetected(std::string(100, 'x')); }, {T("error", std::string(100, 'x'))}},
      {"error_detected", [&] { AC::ErrorDetected(longError); }, {T("error", std::string(100, 'e'))}},
      {"push_action",
       [] { AC::GotPushNotification("", true, "", "", ""); },
       {T("campaign_tag", ""), T("notification_opened", "True"), T("from", ""), T("collapse_key", ""),
        T("message_id", "")}},
      // A game.
      {"level_ended",
       [] {
         // 61.5 has an exact binary form, so the float argument equals the expected double after
         // widening. A value such as 61.1f would not match its double literal.
         AC::LogLevelEnded(GameModeEnum::Puzzle, DifficultyEnum::Hard, true, 1234, 61.5f, "Puzzle 12", 12, 40, false);
       },
       {T("difficulty", "Hard"), T("mode", "Puzzle"), T("won", "True"), I("score", 1234), D("elapsed_time", 61.5),
        T("level_id", "Puzzle 12"), I("level_num", 12), I("zibbos_used", 40), T("quit_from_pause", "False"),
        T("is_gotd", "False")}},
      {"out_of_lives", [] { AC::OutOfLives(); }, {}},
      {"laser_awarded",
       [] { AC::LaserAwarded(GameModeEnum::Tutorial, DifficultyEnum::Easy); },
       {T("mode", "Tutorial"), T("difficulty", "Easy")}},
      {"tutorial_begin", [] { AC::TutorialBegin(); }, {}},
      {"tutorial_complete", [] { AC::TutorialComplete(); }, {}},
      {"revive_free_impression", [] { AC::ReviveOfferImpression(true); }, {}},
      {"revive_paid_impression", [] { AC::ReviveOfferImpression(false); }, {}},
      {"revive_free_click", [] { AC::ReviveOfferClick(true); }, {}},
      {"revive_paid_click", [] { AC::ReviveOfferClick(false); }, {}},
      {"fcm_opt_in_impression", [] { AC::fcmOptInImpression(); }, {}},
      {"fcm_opt_in_click", [] { AC::fcmOptInClick(); }, {}},
      {"fcm_opt_out_click", [] { AC::fcmOptOutClick(); }, {}},
      {"booster_btn_click",
       [] {
         // The level number is passed before the mode and difficulty but leaves as the last
         // parameter. The expected list follows the order on the wire, not the order of the
         // arguments.
         AC::BoosterBtnClicked(GoodieTypes::BOMB_BOOSTER, true, false, 7, GameModeEnum::StoryQuest,
                               DifficultyEnum::Medium);
       },
       {T("goodie_type", "BOMB_BOOSTER"), T("selected", "True"), T("locked", "False"), T("mode", "StoryQuest"),
        T("difficulty", "Medium"), I("level_num", 7)}},
      {"booster_balance_zero_click",
       [] { AC::BoosterWithBalanceZeroClicked(GoodieTypes::JOKER, 3, GameModeEnum::Classic, DifficultyEnum::Child); },
       {T("goodie_type", "JOKER"), T("mode", "Classic"), T("difficulty", "Child"), I("level_num", 3)}},
      {"placed_booster",
       [&] { AC::PlacedBoosterOnBoard(&placed, GameModeEnum::StoryQuest, DifficultyEnum::Easy, 9); },
       {I("row", 4), I("col", 7), T("zibbo_type", "ZIBBO_TYPE_ROCK"), T("mode", "StoryQuest"), T("difficulty", "Easy"),
        I("level_num", 9)}},
      {"placed_booster",
       [] { AC::PlacedBoosterOnBoard(nullptr, GameModeEnum::StoryQuest, DifficultyEnum::Easy, 9); },
       {I("row", -1), I("col", -1), T("zibbo_type", "ZIBBO_TYPE_INVALID"), T("mode", "StoryQuest"),
        T("difficulty", "Easy"), I("level_num", 9)}},
      {"failed_to_place_booster",
       [] { AC::FailedToPlaceBoosterOnBoard(GameModeEnum::StoryQuest, DifficultyEnum::Evil, 2); },
       {T("mode", "StoryQuest"), T("difficulty", "Evil"), I("level_num", 2)}},
      {"RV_offer_at_game_start_impression", [] { AC::RewardedVideoOfferOnGameStartImpression(); }, {}},
      {"rewarded_video_offer_at_game_start_play", [] { AC::RewardedVideoOfferOnGameStartPLAY(); }, {}},
      {"RV_offer_at_game_start_dismiss", [] { AC::RewardedVideoOfferOnGameStartDismiss(); }, {}},
      // Cinematics.
      {"show_cinematic",
       [] { AC::ShowCinematic(2, true, "chapter2.mp4", false); },
       {I("cinematic_Index", 2), I("is_video", 1), T("item_name", "chapter2.mp4"), I("music_on", 0)}},
      {"cinematic_video_play", [] { AC::CinematicVideoPlay(3); }, {I("cinematic_Index", 3)}},
      {"cinematic_audio_toggl", [] { AC::CinematicAudioToggle(true, 3); }, {I("music_on", 1), I("cinematic_Index", 3)}},
      {"cinematic_skip_frame",
       [] { AC::CinematicSkipFrame(1, 120, 300); },
       {I("cinematic_Index", 1), I("destination", 120), I("destination", 300)}},
      {"cinematic_exit_video_btn_click", [] { AC::OnCinematicExitVideoBtnClicked(); }, {}},
      {"cinematic_video_resume", [] { AC::CinematicVideoResume(); }, {}},
      {"cinematic_scene_removed", [] { AC::CinematicSceneRemoved(4); }, {I("cinematic_Index", 4)}},
      // Profile, lives and goods.
      {"boosters_unlocked", [] { AC::BoostersUnlocked(); }, {}},
      {"gotd_unlocked", [] { AC::GotdUnlocked(); }, {}},
      {"timeattack_unlocked", [] { AC::TimeAttackUnlocked(); }, {}},
      {"classic_unlocked", [] { AC::ClassicUnlocked(); }, {}},
      {"out_of_life_popup_impression", [] { AC::OutOfLifePopupImpression(); }, {}},
      {"out_of_life_rv_btn_impression", [] { AC::OutOfLifeRewardedVideoButtonImpression(); }, {}},
      {"out_of_life_rv_btn_click", [] { AC::OutOfLifeRewardedVideoButtonClick(); }, {}},
      {"fill_lives_btn_click", [] { AC::FillLivesBtnClicked(); }, {}},
      {"fill_lives_not_enough_coins", [] { AC::FillLivesNotEnoughCoins(); }, {}},
      {"fill_lives_popup_dismissed", [] { AC::FillLivesPopupDismissed(); }, {}},
      {"unlimited_lives_activate",
       [] { AC::SetUnlimitedLife(DateTime::fromParts(2026, 3, 10, 14, 30, 0, 0, DateTimeKind::Utc)); },
       {T("end_date", "3/10/2026 2:30:00 PM")}},
      {"unlimited_lives_deactivate", [] { AC::UnlimitedLifeEnded(); }, {}},
      {"daily_reward_button_impression", [] { AC::DailyRewardButtonImpresion(); }, {}},
      {"daily_reward_granted",
       [] { AC::GrantDailyReward("row_builder", 2); },
       {T("goodie_type", "row_builder"), I("quantity", 2)}},
      {"spend_virtual_currency",
       [] { AC::BuyVirtualGoodPack("bomb_pack_3", 150); },
       {T("item_name", "bomb_pack_3"), T("virtual_currency_name", "coins"), I("value", 150)}},
      {"use_goodie", [] { AC::UsedGoodie("bomb", 1, 0); }, {T("productId", "bomb")}},
      // Ads.
      {"handle_ad_loaded_interstitial", [] { AC::HandleAdLoadedInterstitial(); }, {}},
      {"handle_ad_failed_to_load_interstital", [] { AC::HandleAdFailedToLoadInterstital(); }, {}},
      {"handle_ad_opened_interstital", [] { AC::HandleAdOpenedInterstital(); }, {}},
      {"handle_ad_left_application_interstital", [] { AC::HandleAdLeftApplicationInterstital(); }, {}},
      {"handle_ad_closed_interstital", [] { AC::HandleAdClosedInterstital(); }, {}},
      {"handle_ad_loaded_reward", [] { AC::HandleAdLoadedReward(); }, {}},
      {"handle_ad_opened_reward", [] { AC::HandleAdOpenedReward(); }, {}},
      {"handle_ad_left_application_reward", [] { AC::HandleAdLeftApplicationReward(); }, {}},
      {"handle_ad_started_reward", [] { AC::HandleAdVideoStartedReward(); }, {}},
      {"handle_ad_rewarded_reward", [] { AC::HandleRewardBasedVideoRewarded(); }, {}},
      {"handle_ad_closed_reward", [] { AC::HandleAdClosedReward(); }, {}},
      {"ad_impression",
       [] { AC::AdImpression("ironSource", "AdMob", "rewarded_video", "RewardedVideo", "USD", std::nullopt); },
       {T("ad_platform", "ironSource"), T("ad_source", "AdMob"), T("ad_unit_name", "rewarded_video"),
        T("ad_format", "RewardedVideo"), T("currency", "USD"), D("value", 0.0)}},
      {"ad_impression",
       [] { AC::AdImpression("p", "n", "u", "i", "EUR", 0.0125); },
       {T("ad_platform", "p"), T("ad_source", "n"), T("ad_unit_name", "u"), T("ad_format", "i"), T("currency", "EUR"),
        D("value", 0.0125)}},
      // Menus and prompts.
      {"cross_sell_flow_impression", [] { AC::crossSellImpression(); }, {}},
      {"cross_sell_install_click", [] { AC::crossSellClicked(); }, {}},
      {"cross_sell_install_click", [] { AC::crossSellClicked("zibbo_gear"); }, {T("item_name", "zibbo_gear")}},
      {"cross_sell_dismiss", [] { AC::crossSellFlowDismiss(); }, {}},
      {"rate_us_flow_impression", [] { AC::rateUsFlowImpression(); }, {}},
      {"rate_us_enjoy_yes_clicked", [] { AC::rateUsFlowEnjoyYesClicked(); }, {}},
      {"rate_us_enjoy_no_clicked", [] { AC::rateUsFlowEnjoyNoClicked(); }, {}},
      {"rate_us_sorry_email_clicked", [] { AC::rateUsFlowSorryEmailClicked(); }, {}},
      {"rate_us_thank_you_rate_clicked", [] { AC::rateUsFlowThankYouRateClicked(); }, {}},
      {"rate_us_dismiss", [] { AC::rateUsFlowDismiss(); }, {}},
      {"zibbo_gear_click", [] { AC::ZibboGearClick("Zibbo mug"); }, {T("item_name", "Zibbo mug")}},
      {"zibbo_gear_click", [] { AC::ZibboGearClick(std::nullopt); }, {}},
      {"screen_panels_and_buttons_prepared", [] { AC::ScreenPanelsAndButtonsPrepared(); }, {}},
      {"menu_button_null", [] { AC::MenuButtonNull(); }, {}},
      {"play_menu_button_null", [] { AC::PlayMenuButtonNull(); }, {}},
      {"button_play_back_is_null", [] { AC::buttonPlayBackIsNull(); }, {}},
  };
  // Several names occur in more than one row, for instance error_detected and ad_impression, so
  // the trace gives the event's name and the parameters in the failure text tell the rows apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, events of the earlier rows would still be counted and the size check would
    // fail from the second row on.
    analytics.clear();
    c.report();
    const auto events = analytics.events();
    // The assertion leaves the whole test when it fails, because the next lines index events[0],
    // which does not exist if a report sent nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, c.name);
    EXPECT_EQ(events[0].parameters, c.parameters);
  }
}

// These calls have side effects but send no event, so the test looks at the saved player data
// instead. The silent calls come first, and the two flow impressions, which do send events, follow
// the check for an empty recorder.
TEST_F(AnalyticsTest, ReportsWithoutAnEventOnlyTouchTheLimiterTopicsAndDates) {
  // One hour ahead of UTC makes local and UTC time differ, so the date checks at the end can tell
  // which of the two was stored.
  clock.setUtcOffsetSeconds(3600);
  // The two counters show both behaviours of the end of a game: 2 games left become 1, and a
  // counter already at 0 stays there instead of going to -1.
  PlayerData::setInterstitialNumberOfGamesToBlockUntil(2);
  PlayerData::setRewardedVideoNumberOfGamesToResetConstraints(0);
  AC::LogEndGame();
  EXPECT_EQ(PlayerData::interstitialNumberOfGamesToBlockUntil(), 1);
  EXPECT_EQ(PlayerData::rewardedVideoNumberOfGamesToResetConstraints(), 0);
  // Gains and losses are both tried: 50 coins added with a balance of 50, then 50 taken with a
  // balance of 0. Neither direction sends an event.
  AC::GotVirtualGoodPack("bomb", 3, 3);
  AC::CurencyChanged(50, 50);
  AC::CurencyChanged(-50, 0);
  EXPECT_TRUE(analytics.events().empty());

  AC::rateUsFlowImpression();
  AC::crossSellImpression();
  // Exact equality is possible because the clock is a fake and nobody advances it between the
  // report and the check.
  EXPECT_EQ(PlayerData::LastRateUsFlowDate(), clock.localNow());
  EXPECT_EQ(PlayerData::LastCrossSellDate(), clock.localNow());
}

TEST_F(AnalyticsTest, UserPropertiesAndTheScreen) {
  // This report has two effects: the event covered by the table above, and a user property that
  // marks the player as one whose first fetch timed out.
  AC::RemoteConfigTimedOutFirstTimeFetched();
  EXPECT_EQ(analytics.userProperty("GenericParam1"), "first_rc_timed_out");
  AC::SetAppModeUserProperty();
  // The mode is worked out when the call is made. With the story quest flag not yet set it gives
  // title_manager; after the flag is set the same call has to be made again to give story_quest.
  EXPECT_EQ(analytics.userProperty("app_mode"), "title_manager");
  PlayerData::setUsingStoryQuestMode(true);
  AC::SetAppModeUserProperty();
  EXPECT_EQ(analytics.userProperty("app_mode"), "story_quest");
  // The test sets no experiment values, and all five properties must still be written, with the
  // text "None" as the placeholder.
  AC::OnRemoteConfigActivateFetch();
  for (const char* key : {"Experiment1", "Experiment2", "Experiment3", "Experiment4", "Experiment5"})
    EXPECT_EQ(analytics.userProperty(key), "None") << key;

  // The screen report takes its class from the loaded scene, so a scene has to be loaded first. An
  // empty builder is enough, since only the scene's name is read back.
  world->registerScene("Game", [](Scene&) {});
  world->LoadSceneNow("Game");
  AC::TrackScreen(AC::SCREEN_START_GAME_MANAGER);
  ASSERT_EQ(analytics.screens().size(), 1u);
  EXPECT_EQ(analytics.screens()[0].name, "start_game_manager");
  EXPECT_EQ(analytics.screens()[0].screenClass, "Game");

  // Two sources for the id are tried in turn. Without a cloud id, an empty argument falls back to
  // the player's own id; once a cloud id is saved, the call without an argument sends that one.
  AC::SetUserID("");
  EXPECT_EQ(analytics.userId(), PlayerData::userId);
  PlayerData::setCloudAuthUserId("cloud-1");
  AC::SetUserID();
  EXPECT_EQ(analytics.userId(), "cloud-1");
}

// With no service in place a report must not fail, and its content goes to the log as one line,
// with text values in quotes and numbers bare.
TEST_F(AnalyticsTest, WithoutTheServiceReportsGoToTheLog) {
  // The null service replaces the fixture's recorder only while this object lives, so the other
  // tests keep theirs.
  ScopedService<AnalyticsService> none(nullptr);
  log::Capture logs;
  AC::LogLevelEnded(GameModeEnum::Classic, DifficultyEnum::Easy, false, 10, 2.5f, "Normal", 0, 3, true);
  // Only the start of the line is compared, up to level_id; the remaining parameters of
  // level_ended may follow it. 2.5 is exact in binary, so it prints without stray digits.
  EXPECT_TRUE(
      logs.contains("analytics: level_ended difficulty=\"Easy\" mode=\"Classic\" won=\"False\" score=10 "
                    "elapsed_time=2.5 level_id=\"Normal\""));
}

// --- Activity ---------------------------------------------------------------------------------------------

struct ActivityCase {
  const char* name;
  DateTime lastLocal;  // the last check, local time
  DateTime nowLocal;
  // The count saved before the check. A change of local day adds one to it, and the new total is
  // the number in the TotalActiveDays name: 1 becomes 2 and gives TotalActiveDays_2.
  std::int32_t activeDays;
  bool newPlayer;
  int installDaysAgo;  // UTC days before today; -1: no install date
  // The events expected, in order. An empty list means silence, which is also right for some new
  // days: the step from 6 to 7 days, eight days after the install, reports nothing.
  std::vector<std::string> events;
  std::int32_t activeDaysAfter;
  // Added to the 4 sessions that each row starts with: 0 when the player was away for a short
  // time, 1 for a new play period.
  std::int32_t sessionsAdded;
  const char* lastActiveDateID;  // nullptr: unchanged
  // The flag outlasts a short absence over midnight (50 minutes) and is cleared after a longer one
  // (two hours), although both rows count a new day and a new session.
  bool newPlayerAfter;
};

// Days and play periods are judged separately. A break of 20 minutes adds no session and one of 45
// minutes does, whatever the date; a change of local date adds a day, even after 20 minutes. The
// rows cross the two rules so that neither can stand in for the other.
TEST_F(AnalyticsTest, ActiveDaysAndPlayPeriodsFollowTheLocalClock) {
  // Two hours ahead of UTC, so local days differ from UTC days around midnight.
  constexpr std::int64_t kOffset = 2 * 3600;
  // All times in the table are local times in March 2026. Example: 00:10 on the 10th is 22:10 UTC
  // on the 9th, and the last check at 23:50 was 21:50 UTC on that same 9th. A count by UTC days
  // would miss the new day that this row expects.
  auto at = [](int day, int hour, int minute) { return DateTime::fromParts(2026, 3, day, hour, minute, 0); };
  const ActivityCase cases[] = {
      {"same day, 20 minutes", at(10, 14, 0), at(10, 14, 20), 3, false, 0, {}, 3, 0, nullptr, false},
      {"same day, 45 minutes", at(10, 14, 0), at(10, 14, 45), 3, false, 0, {}, 3, 1, nullptr, false},
      {"over midnight, 20 minutes",
       at(9, 23, 50),
       at(10, 0, 10),
       1,
       false,
       1,
       {"TotalActiveDays_2", "ActiveOnDay1"},
       2,
       0,
       "20260309",
       false},
      {"sixth to seventh day", at(9, 20, 0), at(10, 9, 0), 6, false, 8, {}, 7, 1, "20260309", false},
      {"fifth to sixth day",
       at(9, 20, 0),
       at(10, 9, 0),
       5,
       false,
       3,
       {"TotalActiveDays_6", "ActiveOnDay3"},
       6,
       1,
       "20260309",
       false},
      {"new player, 50 minutes over midnight",
       at(9, 23, 40),
       at(10, 0, 30),
       1,
       true,
       1,
       {"TotalActiveDays_2", "ActiveOnDay1"},
       2,
       1,
       "20260309",
       true},
      {"new player, two hours over midnight",
       at(9, 23, 0),
       at(10, 1, 0),
       1,
       true,
       1,
       {"TotalActiveDays_2", "ActiveOnDay1"},
       2,
       1,
       "20260309",
       false},
      {"no install date", at(9, 23, 0), at(10, 1, 0), 2, false, -1, {"TotalActiveDays_3"}, 3, 1, "20260309", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock.setUtcOffsetSeconds(kOffset);
    // The clock is driven in UTC, so the row's local time is converted by the same offset first
    // and then marked as UTC.
    clock.setUtcNow(c.nowLocal.toUniversalTime(kOffset).withKind(DateTimeKind::Utc));
    // The last check is stored as ticks of local time, not UTC. Mixing the two here would shift
    // each gap by the two hours of the offset.
    PlayerData::setLastTimePlayed(c.lastLocal.ticks());
    PlayerData::setActiveDaysCount(c.activeDays);
    PlayerData::setNumberOfSessions(4);
    // A text no real date can equal, so a row without a new day can prove that the field was left
    // alone. On a new day the field receives the day before: in the rows that end on the 10th it
    // becomes 20260309.
    PlayerData::setLastActiveDateID("unchanged");
    PlayerData::newPlayer = c.newPlayer;
    // The install falls at 05:00 UTC, so many UTC days before today. For the fifth to sixth day,
    // now is 07:00 UTC on the 10th, three days back gives 05:00 on the 7th, and the event is
    // ActiveOnDay3. A default DateTime stands for no install date and suppresses the ActiveOnDay
    // event.
    PlayerData::installDate =
        c.installDaysAgo < 0 ? DateTime() : clock.utcNow().date().addDays(-c.installDaysAgo).addHours(5);
    analytics.clear();

    AC::CheckActivity();

    EXPECT_EQ(analytics.eventNames(), c.events);
    EXPECT_EQ(PlayerData::ActiveDaysCount(), c.activeDaysAfter);
    EXPECT_EQ(PlayerData::NumberOfSessions(), 4 + c.sessionsAdded);
    EXPECT_EQ(PlayerData::LastActiveDateID(), c.lastActiveDateID ? c.lastActiveDateID : "unchanged");
    EXPECT_EQ(PlayerData::newPlayer, c.newPlayerAfter);
    // The time of the check is saved in every row, even when neither a day nor a session was
    // added, so the next gap is measured from here.
    EXPECT_EQ(PlayerData::lastTimePlayed(), c.nowLocal.ticks());
  }
}

TEST_F(AnalyticsTest, TheFirstActivationStartsAnalyticsOnce) {
  // Preparation wrote the last activity a day ago.
  clock.advance(25 * 3600);
  // A normal scene is loaded so that the new object starts outside the persistent one.
  world->registerScene("Menu", [](Scene&) {});
  world->LoadSceneNow("Menu");
  GameObject& object = world->CreateObject("Player Data");
  // The final scene check would prove nothing if the object had been persistent from the start, so
  // its starting place is asserted first.
  ASSERT_NE(object.scene(), &world->persistentScene());
  // Adding the component activates it, and that alone switches collection on, sets the user id,
  // runs the activity check and moves the object to the persistent scene.
  auto& component = object.AddComponent<AnalyticsComponent>();
  EXPECT_EQ(analytics.collectionEnabled(), true);
  EXPECT_EQ(analytics.userId(), PlayerData::userId);
  EXPECT_EQ(analytics.eventNames(), (std::vector<std::string>{"TotalActiveDays_2", "ActiveOnDay1"}));
  EXPECT_EQ(object.scene(), &world->persistentScene());

  // Another day passes so that a second start would have something to report: the count would rise
  // to 3. Disabling and enabling the component again must not run the start a second time.
  clock.advance(25 * 3600);
  component.setEnabled(false);
  component.setEnabled(true);
  EXPECT_EQ(analytics.eventCount("TotalActiveDays_3"), 0u);
}

// --- Token and level names ---------------------------------------------------------------------------

TEST_F(AnalyticsTest, TheTokenGoesInChunks) {
  // The chunk size is the length divided by the count, rounded up. 163 / 5 gives 33, so four
  // chunks of 33 leave 31 for the last; 163 / 2 gives 82 and leaves 81.
  const std::string token(163, 't');
  auto sizes = [](const std::vector<std::string>& chunks) {
    std::vector<std::size_t> out;
    for (const auto& c : chunks) out.push_back(c.size());
    return out;
  };
  EXPECT_EQ(sizes(AC::splitStringIntoChunks(token, 5)), (std::vector<std::size_t>{33, 33, 33, 33, 31}));
  EXPECT_EQ(sizes(AC::splitStringIntoChunks(token, 2)), (std::vector<std::size_t>{82, 81}));
  // The number of chunks is fixed even when the text is too short: three letters in five chunks
  // have a size of 1, and the last two stay empty. Callers can therefore index each chunk without
  // checking.
  EXPECT_EQ(AC::splitStringIntoChunks("abc", 5), (std::vector<std::string>{"a", "b", "c", "", ""}));
  EXPECT_EQ(AC::splitStringIntoChunks("", 2), (std::vector<std::string>{"", ""}));
  // A count of zero would mean a division by zero, so it is refused with an exception.
  EXPECT_THROW(AC::splitStringIntoChunks("abc", 0), std::logic_error);

  std::string numbered;
  // Letters that run through the alphabet make the chunks differ, so a wrong order or offset
  // shows. The five pieces begin with a, h, o, v and c; a token of equal letters would hide a
  // swap.
  for (int i = 0; i < 163; ++i) numbered += static_cast<char>('a' + i % 26);
  // One token is cut in two ways: into two halves for the event's parameters and into five pieces
  // for the user properties.
  AC::OnFCMTokenReceived("", numbered);
  ASSERT_EQ(analytics.eventNames(), std::vector<std::string>{"newFCMToken"});
  EXPECT_EQ(analytics.lastEvent()->parameters,
            (AnalyticsParameters{T("token0", numbered.substr(0, 82)), T("token1", numbered.substr(82))}));
  // The last piece starts at 132 and has only 31 characters left; substr stops at the end of the
  // text, so the same expression serves all five.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(analytics.userProperty("Token" + std::to_string(i)), numbered.substr(33 * i, 33)) << i;

  // The same token again: no event, the properties set once more.
  analytics.clear();
  AC::OnFCMTokenReceived(numbered, numbered);
  EXPECT_TRUE(analytics.eventNames().empty());
  EXPECT_EQ(analytics.userProperty("Token4"), numbered.substr(132));
  analytics.clear();
  // An empty new token is ignored completely, even though it differs from the old one: neither an
  // event nor a property is recorded.
  AC::OnFCMTokenReceived(numbered, "");
  EXPECT_TRUE(analytics.calls().empty());
}

// withScreen decides whether the name is asked for with a play screen or with a null pointer, and
// daily whether the game counts as the game of the day.
struct LevelCase {
  const char* name;
  GameModeEnum mode;
  bool withScreen;
  bool daily;
  std::string levelName;
  std::int32_t levelNumber;
};

TEST_F(AnalyticsTest, LevelNamesWithAndWithoutThePlayScreen) {
  // The story quest level comes from the saved player data and not from the screen, which is why
  // its row gets 41 with a null screen.
  PlayerData::setStoryQuestLevel(41);
  const LevelCase cases[] = {
      {"classic", GameModeEnum::Classic, true, false, "Normal", 0},
      {"time attack", GameModeEnum::TimeAttack, false, false, "Time Attack", 0},
      {"puzzle", GameModeEnum::Puzzle, true, false, "Puzzle 12", 12},
      {"puzzle without a screen", GameModeEnum::Puzzle, false, false, "Puzzle 0", 0},
      {"story", GameModeEnum::Story, true, false, "Story: 2-1", 12},
      {"story without a screen", GameModeEnum::Story, false, false, "Story:", 0},
      {"tutorial", GameModeEnum::Tutorial, true, false, "Tutorial: 0-2", 0},
      {"tutorial without a screen", GameModeEnum::Tutorial, false, false, "Tutorial", 0},
      {"story quest", GameModeEnum::StoryQuest, false, false, "StoryQuest: 41", 41},
      {"daily classic", GameModeEnum::Classic, true, true, "Normal_20240105", 3},
      {"daily classic without a screen", GameModeEnum::Classic, false, true, "Normal_20240105", 0},
      {"no mode", GameModeEnum::Max, false, false, "", 0},
  };
  LevelScreen screen;
  screen.puzzle_.puzzleNumber = 12;
  // Phase and step form the name "Story: 2-1". The tutorial's phase is left untouched and appears
  // as 0 in "Tutorial: 0-2".
  screen.story_.phase = 2;
  screen.story_.step = 1;
  screen.tutorial_.step = 2;
  // The winning streak serves as the level number of the daily classic game: 3 with the screen, 0
  // without it. The ordinary classic row gets 0 on the same screen.
  screen.stats_.gamesWonInARow = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // These are static and shared by all rows, so each row sets them. The seed has an effect only
    // when the daily flag is on: it is then appended to the name, as in "Normal_20240105".
    GameSetup::isGameOfTheday = c.daily;
    GameSetup::gameOfTheDaySeed = 20240105;
    // No row expects -7, so a number that was never written would be noticed, including in the row
    // without a mode, which must still set 0.
    std::int32_t number = -7;
    EXPECT_EQ(AC::GetLevelName(c.mode, c.withScreen ? &screen : nullptr, number), c.levelName);
    EXPECT_EQ(number, c.levelNumber);
  }

  // The new-game report reads the daily flag as well, and the expected is_gotd is "False", so the
  // flag is set here and does not depend on which row came last.
  GameSetup::isGameOfTheday = false;
  analytics.clear();
  // The level id and number are not passed in. They are derived from the mode and the screen and
  // must agree with the puzzle row above.
  AC::LogNewGame(GameModeEnum::Puzzle, DifficultyEnum::Medium, ZibboSet::New, true, &screen);
  EXPECT_EQ(
      analytics.lastEvent("new_game")->parameters,
      (AnalyticsParameters{T("difficulty", "Medium"), T("mode", "Puzzle"), T("zibbo_set", "New"), T("retry", "True"),
                           T("level_id", "Puzzle 12"), I("level_num", 12), T("is_gotd", "False")}));
}

}  // namespace
}  // namespace zibbo
