#pragma once
// The game's analytics reporter: one static operation per reportable happening, each sending
// its event through the analytics service (looked up at every call; without one, the report
// goes to the log as an "analytics:" line). As a component on the "Player Data" object it
// starts analytics and does the activity bookkeeping, once per run.
//
// Parameters go in the order listed: enumerations as member names, booleans as "True" and
// "False" (the cinematic flags as 1 and 0), counts as integers, times and revenue as floating
// point, texts unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "engine/Component.h"
#include "services/AnalyticsService.h"

namespace zibbo {

class GameManagerInterface;
class Zibbo;

// Events without parameters: the operation and the event it sends.
#define ZIBBO_ANALYTICS_PLAIN_EVENTS(X)                                           \
  X(OutOfLives, "out_of_lives")                                                   \
  X(TutorialBegin, AnalyticsService::kEventTutorialBegin)                         \
  X(TutorialComplete, AnalyticsService::kEventTutorialComplete)                   \
  X(fcmOptInImpression, "fcm_opt_in_impression")                                  \
  X(fcmOptInClick, "fcm_opt_in_click")                                            \
  X(fcmOptOutClick, "fcm_opt_out_click")                                          \
  X(RewardedVideoOfferOnGameStartImpression, "RV_offer_at_game_start_impression") \
  X(RewardedVideoOfferOnGameStartPLAY, "rewarded_video_offer_at_game_start_play") \
  X(RewardedVideoOfferOnGameStartDismiss, "RV_offer_at_game_start_dismiss")       \
  X(OnCinematicExitVideoBtnClicked, "cinematic_exit_video_btn_click")             \
  X(CinematicVideoResume, "cinematic_video_resume")                               \
  X(BoostersUnlocked, "boosters_unlocked")                                        \
  X(GotdUnlocked, "gotd_unlocked")                                                \
  X(TimeAttackUnlocked, "timeattack_unlocked")                                    \
  X(ClassicUnlocked, "classic_unlocked")                                          \
  X(OutOfLifePopupImpression, "out_of_life_popup_impression")                     \
  X(OutOfLifeRewardedVideoButtonImpression, "out_of_life_rv_btn_impression")      \
  X(OutOfLifeRewardedVideoButtonClick, "out_of_life_rv_btn_click")                \
  X(FillLivesBtnClicked, "fill_lives_btn_click")                                  \
  X(FillLivesNotEnoughCoins, "fill_lives_not_enough_coins")                       \
  X(FillLivesPopupDismissed, "fill_lives_popup_dismissed")                        \
  X(UnlimitedLifeEnded, "unlimited_lives_deactivate")                             \
  X(DailyRewardButtonImpresion, "daily_reward_button_impression")                 \
  X(HandleAdLoadedInterstitial, "handle_ad_loaded_interstitial")                  \
  X(HandleAdFailedToLoadInterstital, "handle_ad_failed_to_load_interstital")      \
  X(HandleAdOpenedInterstital, "handle_ad_opened_interstital")                    \
  X(HandleAdLeftApplicationInterstital, "handle_ad_left_application_interstital") \
  X(HandleAdClosedInterstital, "handle_ad_closed_interstital")                    \
  X(HandleAdLoadedReward, "handle_ad_loaded_reward")                              \
  X(HandleAdOpenedReward, "handle_ad_opened_reward")                              \
  X(HandleAdLeftApplicationReward, "handle_ad_left_application_reward")           \
  X(HandleAdVideoStartedReward, "handle_ad_started_reward")                       \
  X(HandleAdClosedReward, "handle_ad_closed_reward")                              \
  X(crossSellFlowDismiss, "cross_sell_dismiss")                                   \
  X(rateUsFlowEnjoyYesClicked, "rate_us_enjoy_yes_clicked")                       \
  X(rateUsFlowEnjoyNoClicked, "rate_us_enjoy_no_clicked")                         \
  X(rateUsFlowSorryEmailClicked, "rate_us_sorry_email_clicked")                   \
  X(rateUsFlowThankYouRateClicked, "rate_us_thank_you_rate_clicked")              \
  X(rateUsFlowDismiss, "rate_us_dismiss")                                         \
  X(ScreenPanelsAndButtonsPrepared, "screen_panels_and_buttons_prepared")         \
  X(MenuButtonNull, "menu_button_null")                                           \
  X(PlayMenuButtonNull, "play_menu_button_null")                                  \
  X(buttonPlayBackIsNull, "button_play_back_is_null")

class AnalyticsComponent : public Component {
 public:
  static constexpr std::string_view NAME = "AnalyticsComponent";
  static constexpr std::size_t kMaxErrorLength = 100;

  // Screen names for TrackScreen; "{n}" placeholders are filled by the callers ("in" or "out"
  // for the social login, enumerations by member name).
  static constexpr std::string_view SCREEN_START_SLIDING_MENU = "start_sliding_menu";
  static constexpr std::string_view SCREEN_SMENU_GOTD = "smenu/gotd";
  static constexpr std::string_view SCREEN_SMENU_ARCADE = "smenu/arcade";
  static constexpr std::string_view SCREEN_SMENU_HOME = "smenu/home";
  static constexpr std::string_view SCREEN_SMENU_MORE_GAMES = "smenu/more_games";
  static constexpr std::string_view SCREEN_SMENU_GOTD_LOGGED = "smenu/gotd/logged{0}";
  static constexpr std::string_view SCREEN_START_TITLE_MANAGER = "start_title_manager";
  static constexpr std::string_view SCREEN_MAIN_MENU = "main_menu";
  static constexpr std::string_view SCREEN_PLAY_MENU = "play_menu";
  static constexpr std::string_view SCREEN_MENU_CREDITS = "menu/credits";
  static constexpr std::string_view SCREEN_MENU_HIGHSCORE = "menu/highscore";
  static constexpr std::string_view SCREEN_MENU_INSTRUCTIONS = "menu/instructions";
  static constexpr std::string_view SCREEN_GOTD_LOGGED_MENU = "gotd_logged{0}/menu";
  static constexpr std::string_view SCREEN_START_HIGHSCORE_MANAGER = "start_highscore_manager";
  static constexpr std::string_view SCREEN_HIGHSCORE_MODE = "highscore/{0}";
  static constexpr std::string_view SCREEN_HIGHSCORE_RESET = "highscore/reset";
  static constexpr std::string_view SCREEN_START_GAME_MANAGER = "start_game_manager";
  static constexpr std::string_view SCREEN_GAME_INSTRUCTIONS = "game/instructions";
  static constexpr std::string_view SCREEN_GAME_PLAYING = "game/playing/{0}/{1}/set_{2}/{3}";
  static constexpr std::string_view SCREEN_GAME_PLAYING_PHASE_STEP = "game/playing/{0}/phase_{1}/step_{2}";
  static constexpr std::string_view SCREEN_GAME_PLAYING_LEVEL = "game/playing/{0}/level_{1}";
  static constexpr std::string_view SCREEN_GAME_GOTD_LOGGED = "game/gotd_logged{0}/{1}";
  static constexpr std::string_view SCREEN_GOTD_LOGGED_SUMMARY = "gotd_logged{0}/summary";

  // Component: the first activation marks the object to survive scene loads, starts analytics,
  // checks the activity and, for a new player with push on, subscribes the install topics.
  void OnEnable() override;

  // Start and user ---------------------------------------------------------------------------
  // Starts the analytics service once the cloud backend is usable.
  static void InitializeCloud();
  // Turns collection on, then sets the user id.
  static void InitializeCloudAnalytics();
  // The cloud sign-in id when there is one, else the device's player id.
  static void SetUserID();
  // An empty id changes nothing.
  static void SetUserID(std::string_view userID);
  // "app_mode": "story_quest" or "title_manager".
  static void SetAppModeUserProperty();

  // Active days, play periods (30 minutes apart) and the activity topics.
  static void CheckActivity();
  // The level name of a game and its level number; the play screen may be none.
  static std::string GetLevelName(GameModeEnum mode, GameManagerInterface* manager, std::int32_t& puzzleNumber);

  // Start-up, remote settings and push --------------------------------------------------------
  static void RemoteConfigTimedOutFirstTimeFetched();
  static void RemoteConfigSucceededFirstTimeFetched();
  static void OnRemoteConfigActivateFetch();
  static void fireAndSavePerdictionChangedEvents();
  static void RemoteConfigFetchTaskStatus(std::string_view fetchStatus, std::string_view extraData);
  // Sends at most the first 100 characters.
  static void ErrorDetected(std::string_view error);
  // "newFCMToken" when the token is new or changed; the five token user properties always.
  static void OnFCMTokenReceived(std::string_view oldToken, std::string_view newToken);
  // numberOfChunks pieces of ceil(length / numberOfChunks) characters, the last ones cut or
  // empty. std::logic_error for fewer than one chunk.
  static std::vector<std::string> splitStringIntoChunks(std::string_view strToSplit, int numberOfChunks);
  static void GotPushNotification(std::string_view campaignTag, bool NotificationOpened, std::string_view from,
                                  std::string_view CollapseKey, std::string_view MessageId);

  // Events without parameters ----------------------------------------------------------------
#define ZIBBO_ANALYTICS_DECLARE(operation, event) static void operation();
  ZIBBO_ANALYTICS_PLAIN_EVENTS(ZIBBO_ANALYTICS_DECLARE)
#undef ZIBBO_ANALYTICS_DECLARE

  // Games ---------------------------------------------------------------------------------------
  static void LogNewGame(GameModeEnum modeIn, DifficultyEnum diffIn, ZibboSet zibboSetIn, bool retry,
                         GameManagerInterface* manager);
  static void LogLevelEnded(GameModeEnum modeIn, DifficultyEnum diffIn, bool won, std::int32_t score, float length,
                            std::string_view levelId, std::int32_t levelIdInt, std::int32_t zibbosUsed,
                            bool quitFromPause);
  // Counts the game for the ad limiter; sends nothing.
  static void LogEndGame();
  static void LaserAwarded(GameModeEnum modeIn, DifficultyEnum diffIn);
  static void ReviveOfferImpression(bool isFreeOffer);
  static void ReviveOfferClick(bool isFreeOffer);
  static void BoosterBtnClicked(GoodieTypes boosterType, bool boosterWasMarked, bool boosterLocked, std::int32_t level,
                                GameModeEnum gameModeEnum, DifficultyEnum difficulty);
  static void BoosterWithBalanceZeroClicked(GoodieTypes boosterType, std::int32_t level, GameModeEnum gameModeEnum,
                                            DifficultyEnum difficulty);
  // Without a piece: row -1, col -1 and ZIBBO_TYPE_INVALID.
  static void PlacedBoosterOnBoard(const Zibbo* zibbo, GameModeEnum gameModeEnum, DifficultyEnum difficulty,
                                   std::int32_t level);
  static void FailedToPlaceBoosterOnBoard(GameModeEnum gameModeEnum, DifficultyEnum difficulty, std::int32_t level);

  // Cinematics ----------------------------------------------------------------------------------
  static void ShowCinematic(std::int32_t cinematicIndex, bool isVideo, std::string_view fileName, bool audioEnabled);
  static void CinematicVideoPlay(std::int32_t index);
  static void CinematicAudioToggle(bool audioEnabled, std::int32_t index);
  // The destination parameter twice: the frame left, then the frame jumped to.
  static void CinematicSkipFrame(std::int32_t index, std::int64_t srcFrame, std::int64_t destFrame);
  static void CinematicSceneRemoved(std::int32_t index);

  // Profile, lives and goods ------------------------------------------------------------------
  static void SetUnlimitedLife(DateTime EndOfUnlimitedLifeDateTime);
  static void GrantDailyReward(std::string_view dailyReward, std::int32_t amount);
  static void BuyVirtualGoodPack(std::string_view virtualGoodProductId, std::int32_t price);
  static void UsedGoodie(std::string_view productId, std::int32_t qtyUsed, std::int32_t newBalance);
  // Sends nothing; updates the goodie topics.
  static void GotVirtualGoodPack(std::string_view virtualGoodProductId, std::int32_t qtyRecieved,
                                 std::int32_t newBalance);
  // Sends nothing; updates the coin topics.
  static void CurencyChanged(std::int32_t amountChanged, std::int32_t newBalance);

  // Ads -----------------------------------------------------------------------------------------
  static void HandleRewardBasedVideoRewarded();
  // Any thread: the ad SDK reports impressions on its own.
  static void AdImpression(std::string_view adPlatform, std::string_view adNetwork, std::string_view adUnit,
                           std::string_view instanceName, std::string_view currency, std::optional<double> revenue);

  // Menus and prompts ---------------------------------------------------------------------------
  // Stores the prompt's date first.
  static void crossSellImpression();
  static void crossSellClicked();
  static void crossSellClicked(std::string_view productID);
  // Stores the flow's date first.
  static void rateUsFlowImpression();
  // Without a name the event goes without parameters.
  static void ZibboGearClick(std::optional<std::string_view> itemName);

  // The current screen, with the active scene's name as its class.
  static void TrackScreen(std::string_view screenName);

 private:
  static void send(std::string_view event, const AnalyticsParameters& parameters = {});
  static void setUserProperty(std::string_view name, std::string_view value);

  bool activated_ = false;
};

}  // namespace zibbo
