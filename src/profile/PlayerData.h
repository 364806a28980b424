/*
 * Gives the game typed access to its persisted values through static functions, so callers need no
 * instance; the instance members of the component are its lifecycle callbacks. A plain setting or
 * counter is a getter and setter pair over one key, while scores, statistics, push topics and
 * promo codes have functions of their own. Preparation has to come before that data is relied on,
 * and the id, the install date and the "already prepared" flag are kept in static members shared
 * by the whole process. Changes reach the device through a flush: Save writes the tables and the
 * player id first and then flushes, and a SaveScope merges the flushes of several setters into
 * one.
 */
#pragma once
// The player's saved state behind one static facade: every persisted fact as a property over
// one key of the device store, the once-per-run preparation of the store, the flush, the
// best-score tables, statistics, push topics and promo codes. As a component it is the
// "Player Data" object that lives for the whole run: it prepares the store when it starts and
// saves when the app goes to the background or quits.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "core/Services.h"
#include "engine/Component.h"
#include "profile/Stat.h"

namespace zibbo {

class World;

// Apart from the three lifecycle overrides, the members declared directly here are static, so a
// second component would not get a second player: both would work on the same values. Code may
// call the functions before the component has started, which is why the preparation is a public
// static function with a run-once option and not just a part of Start.
class PlayerData : public Component {
 public:
  static constexpr std::string_view OBJECT_NAME = "Player Data";

  // Keys ----------------------------------------------------------------------------------------
  static constexpr std::string_view KEY_MUSIC_ACTIVE = "musicActive";
  // The quoted text, not the constant's name, identifies a value on the device. Changing the text
  // leaves the value saved by an installed game under the old key, and the property then behaves
  // as if it had never been written. Renaming the constant alone is harmless to saved data.
  static constexpr std::string_view KEY_SFX_ACTIVE = "sfxActive";
  static constexpr std::string_view KEY_MUSIC_TRACK = "musicTrack";
  static constexpr std::string_view KEY_ZIBBO_SET = "zibboSet";
  // The constant and its text are spelled differently: the key in the store is "difficulty", and
  // that spelling is the one that must stay fixed.
  static constexpr std::string_view KEY_DIFICULTY = "difficulty";
  static constexpr std::string_view KEY_CONTROLS = "controls";
  static constexpr std::string_view KEY_LASER_AIM_DISABLED_BY_USER = "laserAimDisabledByUser";
  // Kept apart from the "disabled by user" flag, so the store can remember that the aim was
  // awarded and also that the player has turned it off. One combined flag would lose the award
  // when the player switches the aim off.
  static constexpr std::string_view KEY_LASER_AIM_AWARDED = "laserAimAwarded";
  static constexpr std::string_view KEY_LAST_MENU_PAGE = "last_menu_page";

  static constexpr std::string_view KEY_STORY_QUEST_MODE = "storyQuestMode";
  // The text is "storyQLvl", shorter than the constant suggests. Search for the text as well as
  // the constant when tracing where a stored value comes from.
  static constexpr std::string_view KEY_STORY_QUEST_LVL = "storyQLvl";
  static constexpr std::string_view KEY_LAST_CINE_IDX_PLAYED = "lastCineIdxPlayed";
  static constexpr std::string_view KEY_BOOSTERS_IS_UNLOCKED = "boostersIsUnlocked";
  static constexpr std::string_view KEY_CLASSIC_IS_UNLOCKED = "classicIsUnlocked";
  static constexpr std::string_view KEY_TIME_ATTACK_IS_UNLOCKED = "timeAttackIsUnlocked";
  static constexpr std::string_view KEY_GOTD_ATTACK_IS_UNLOCKED = "gotdAttackIsUnlocked";
  static constexpr std::string_view KEY_STARTED_TUTORIAL = "startedTutorial";
  static constexpr std::string_view KEY_NO_GAMEPLAY_MANAGER_ARRAY = "noGameplayManagerArray";
  static constexpr std::string_view KEY_SHOW_POPUP_SAVE_GAME_DIALOG = "SHOW_POPUP_SAVE_GAME_DIALOG";
  static constexpr std::string_view KEY_ZIBBO_VERSION = "zibboVersion";

  static constexpr std::string_view KEY_FIRST_TIME_INSTRUCTION = "firstTimeInstruction";
  static constexpr std::string_view KEY_FIRST_TIME_TAP_TO_FIRE = "firstTimeTapToFire";
  static constexpr std::string_view KEY_FIRST_TIME_HOW_TO_PAUSE = "firstTimeHowToPause";

  static constexpr std::string_view KEY_NUM_OF_LIVES = "numOfLives";
  static constexpr std::string_view KEY_UNLIMITED_LIFE_FOR_TIME_ENABLED = "unlimitedLifeForTimeEnabled";
  // Holds a UTC date, as does the key below it. The ad, rate-us and cross-promotion dates further
  // down are local, so values of the two groups cannot be compared without a conversion.
  static constexpr std::string_view KEY_END_OF_UNLIMITED_LIFE_DATE = "endOfUnlimitedLifeDate";
  static constexpr std::string_view KEY_START_WAIT_FOR_LIFE_DATE = "startWaitForLifeDate";

  static constexpr std::string_view KEY_VC_BALANCE = "vcBalance";
  static constexpr std::string_view KEY_BOMB = "bomb";
  static constexpr std::string_view KEY_WILDCARD = "wildcard";
  static constexpr std::string_view KEY_JOKER = "joker";
  static constexpr std::string_view KEY_DANGER_BAR = "danger_bar";
  static constexpr std::string_view KEY_PUSH_ROOF = "push_roof";
  // "bomb" and "bomb_booster" are two separate balances, and the same holds for the wildcard and
  // the joker. Spending from one key leaves the other as it was.
  static constexpr std::string_view KEY_BOMB_BOOSTER = "bomb_booster";
  static constexpr std::string_view KEY_WILDCARD_BOOSTER = "wildcard_booster";
  static constexpr std::string_view KEY_JOKER_BOOSTER = "joker_booster";

  static constexpr std::string_view KEY_INTERSTITIAL_TIME_TO_RESET_CONSTRAINTS_DATE =
      "interstitialTimeToResetConstraintsDate";
  static constexpr std::string_view KEY_INTERSTITIAL_DATE_TO_BLOCK_UNTIL_DATE = "interstitialDateToBlockUntilDate";
  static constexpr std::string_view KEY_INTERSTITIAL_NUMBER_OF_GAMES_TO_RESET_CONSTRAINTS =
      "interstitialNumberOfGamesToResetConstraints";
  static constexpr std::string_view KEY_INTERSTITIAL_NUMBER_OF_GAMES_TO_BLOCK_UNTIL =
      "interstitialNumberOfGamesToBlockUntil";
  static constexpr std::string_view KEY_INTERSTITIAL_ENABLED = "interstitialEnabled";
  static constexpr std::string_view KEY_REWARDED_VIDEO_TIME_TO_RESET_CONSTRAINTS_DATE =
      "rewardedVideoTimeToResetConstraintsDate";
  static constexpr std::string_view KEY_REWARDED_VIDEO_DATE_TO_BLOCK_UNTIL_DATE = "rewardedVideoDateToBlockUntilDate";
  // The rewarded video keys mirror the interstitial ones: a reset date, a block date, a reset game
  // count, a block game count and an enabled flag. Since the two sets share no key, one kind of ad
  // can be blocked while the other stays available.
  static constexpr std::string_view KEY_REWARDED_VIDEO_NUMBER_OF_GAMES_TO_RESET_CONSTRAINTS =
      "rewardedVideoNumberOfGamesToResetConstraints";
  static constexpr std::string_view KEY_REWARDED_VIDEO_NUMBER_OF_GAMES_TO_BLOCK_UNTIL =
      "rewardedVideoNumberOfGamesToBlockUntil";
  static constexpr std::string_view KEY_REWARDED_VIDEO_ENABLED = "rewardedVideoEnabled";
  static constexpr std::string_view KEY_REWARD_VIDEO_COUNT = "RewardVideoCount";
  static constexpr std::string_view KEY_LAST_REWARD_VIDEO_SUCCESS_DATE = "LastRewardVideoSuccessDate";

  static constexpr std::string_view KEY_REVIVE_OFFER_NUM_OF_GAME_LOSE_TO_BLOCK_UNTIL =
      "reviveOfferNumOfGameLoseToBlockUntil";
  static constexpr std::string_view KEY_REVIVE_NUM_OF_FREE_B4_PAID = "reviveNumOfFreeB4Paid";
  static constexpr std::string_view KEY_REVIVE_NUM_OF_PAID_AFTER_FREE = "reviveNumOfPaidAfterFree";

  static constexpr std::string_view KEY_LAST_TIME_PLAYED = "lastTimePlayed";
  static constexpr std::string_view KEY_NUMBER_OF_SESSIONS = "numberOfSessions";
  static constexpr std::string_view KEY_ACTIVE_DAYS_COUNT = "activeDaysCount";
  static constexpr std::string_view KEY_LAST_ACTIVE_DATE_ID = "lastActiveDateID";
  static constexpr std::string_view KEY_LAST_GAME_OF_THE_DAY_DATE_ID = "lastGameOfTheDayDateID";
  static constexpr std::string_view KEY_LAST_DAILY_REWARD_GRANTED = "lastDailyRewardGranted";

  static constexpr std::string_view KEY_CLOUD_AUTH_USER_ID = "cloudAuthUserId";
  static constexpr std::string_view KEY_SOCIAL_ID = "socialID";
  static constexpr std::string_view KEY_USERNAME = "username";

  static constexpr std::string_view KEY_LAST_RATE_US_FLOW_DATE = "lastRateUsFlowDate";
  static constexpr std::string_view KEY_LAST_CROSS_SELL_DATE = "lastCrossSellDate";
  static constexpr std::string_view KEY_CROSS_SELL_CLICKED = "crossSellClicked";

  static constexpr std::string_view KEY_ACCEPTED_PRIVACY_POLICY = "acceptedPrivacyPolicy";
  static constexpr std::string_view KEY_LAST_PRIVACY_POLICY_ACCEPTED_DATE = "lastPrivacyPolicyAcceptedDate";

  static constexpr std::string_view KEY_FCM_TOKEN = "FCM_token";
  static constexpr std::string_view KEY_FCM_ACTIVED = "fcmActivated";
  static constexpr std::string_view KEY_USR_PROMPTED_ABOUT_FCM = "usrPromptedAboutFcm";

  static constexpr std::string_view KEY_PREDICT_CHURN = "predict_churn";
  // The positive and negative form of a prediction have their own keys, so "neither was seen" can
  // be told from "not": both false means no answer, while a single false could not say which of
  // the two it was.
  static constexpr std::string_view KEY_PREDICT_NOT_CHURN = "predict_not_churn";
  static constexpr std::string_view KEY_PREDICT_SPEND = "predict_spend";
  static constexpr std::string_view KEY_PREDICT_NOT_SPEND = "predict_not_spend";
  static constexpr std::string_view KEY_PREDICT_WILL_MAKE_IAP = "predict_will_make_iap";
  static constexpr std::string_view KEY_PREDICT_NOT_WILL_MAKE_IAP = "predict_not_will_make_iap";
  static constexpr std::string_view KEY_PREDICT_WATCH_RV_TO_END = "predict_watch_rv_to_end";
  static constexpr std::string_view KEY_PREDICT_NOT_WATCH_RV_TO_END = "predict_not_watch_rv_to_end";

  static constexpr std::string_view KEY_USER_ID = "userId";
  static constexpr std::string_view KEY_INSTALL_DATE = "installDate";
  // The trailing underscore marks a prefix that bestScoreKey completes with a mode and a
  // difficulty. Score keys and name keys cannot collide whatever is appended: after the shared
  // "bestScore", one goes on with an underscore and the other with "Name_".
  static constexpr std::string_view KEY_BEST_SCORE = "bestScore_";
  static constexpr std::string_view KEY_BEST_SCORE_NAME = "bestScoreName_";
  static constexpr std::string_view KEY_STAT_DATA = "statData_";
  static constexpr std::string_view KEY_PUSH_TOPICS_SUBSCRIBED = "PushTopicsSubscribed";
  static constexpr std::string_view KEY_PROMO_CODE_EXPIRATIONS_ID = "PromoCodeExpirationsId";
  // This text is also the beginning of the key above, "PromoCodeExpirationsId". Compare whole keys
  // when looking for either of them, because a match by prefix finds both.
  static constexpr std::string_view KEY_PROMO_CODE_EXPIRATIONS = "PromoCodeExpirations";
  static constexpr std::string_view KEY_GOD_HIGHSCORE = "godHighscore";
  static constexpr std::string_view KEY_GOD_HIGHSCORE_DATE = "godHighscoreDate";

  static constexpr std::string_view DEFAULT_HIGH_SCORE_NAME = "Zibbo";
  // The three sizes multiply to 3 x 5 x 3 = 45 scores, with 45 names beside them. The first two
  // are array dimensions in the table types and serve as bounds for mode and difficulty indices
  // 0..2 and 0..4. Modes outside this range have no table, and SetHighScore throws for them.
  static constexpr int kHighScoreModes = 3;         // Classic, TimeAttack, Puzzle
  static constexpr int kHighScoreDifficulties = 5;  // Child .. Evil
  // Valid rows are 0 to 2. Unlike the two sizes above, this one is not part of the table types:
  // the rows sit in vectors, so the code that fills them has to keep the length at three.
  static constexpr int kHighScoreRows = 3;

  // Run state ----------------------------------------------------------------------------------
  static inline bool PrepareDataStoreCalledOnce = false;
  // The player id was created in this run (until the activity check clears it).
  static inline bool newPlayer = false;
  // 36 characters of a random 128-bit identifier; empty until the preparation or GetUserID.
  static inline std::string userId;
  // Being inline static, this is one object for the whole program although the header is included
  // in many places. It holds a default-constructed DateTime until something assigns it, so do not
  // read it as the real date before the preparation has run.
  static inline DateTime installDate;

  // Preparation, saving, tables ------------------------------------------------------------
  static void PrepareDataStore(bool dontRunIfAlreadyCalledOnce);
  // Writes the tables and the player id, then flushes the store.
  static void Save();
  // Can be called before the preparation, since the id is filled in by whichever of the two comes
  // first. Prefer it to reading userId directly, which may still be empty. The 36 characters fit
  // the usual text form of such an identifier: 128 bits make 32 hexadecimal digits, plus four
  // hyphens. The result is the caller's own copy.
  static std::string GetUserID();

  // Needs no name, so a caller can test a score first and ask the player for a name only after a
  // yes. Pass the same mode and difficulty to SetHighScore afterwards, because each pair has its
  // own table.
  static bool IsHighScore(std::int32_t score, GameModeEnum mode, DifficultyEnum difficulty);
  // std::logic_error("PlayerData:SetHighScore") for a mode without a table.
  static void SetHighScore(std::int32_t score, std::string_view name, GameModeEnum mode, DifficultyEnum difficulty);
  // Takes no mode or difficulty, so a caller cannot limit the reset to one table.
  static void ResetHighScores();
  // Row 0 is the best. std::logic_error("PlayerData:GetBestScore") outside the tables.
  static std::int32_t GetBestScore(GameModeEnum mode, DifficultyEnum difficulty, int row);
  // Uses the same coordinates as GetBestScore, so a score and its name are read with two calls on
  // the same mode, difficulty and row. Do not change the table between them, or the name may
  // belong to another score.
  static std::string GetBestScoreName(GameModeEnum mode, DifficultyEnum difficulty, int row);

  // Returns a reference that can be written through, so a caller changes the shared statistic
  // itself with no setter in between. Bind the result to a reference: a plain auto variable would
  // be a separate copy, and updates to it would never reach the saved data.
  static Stat& GetStat(StatType type);

  static bool IsSubscribedToPushTopic(std::string_view topic);
  static void AddSubscribedToPushTopic(std::string_view topic);
  static void RemoveSubscribedToPushTopic(std::string_view topic);
  // The strings are returned by value, so the caller may add or remove subscriptions while looping
  // over the result without invalidating the loop.
  static std::vector<std::string> GetSubscribedToPushTopicsWithPrefix(std::string_view prefix);

  static std::int32_t GetLastUsedExpirationDateIDForPromoCode(std::string_view code);
  // The id is remembered per code, so using one code says nothing about another. The id is a
  // 32-bit integer, unlike the string day ids LastActiveDateID and LastGameOfTheDayDateID, and
  // cannot be compared with them directly.
  static void SaveLastUsedExpirationDateIDForPromoCode(std::string_view code, std::int32_t expirationDateId);

  static ZibboSet ToggleZibboSet();
  static DifficultyEnum ToggleDifficulty();
  static DifficultyEnum ToggleDifficultyBackwards();
  // The argument is supplied by the caller because it has no key here; the stored facts about the
  // aim are the "disabled by user" and "awarded" flags.
  static bool IsAimerOn(bool laserAimEnabled);

  // Groups the saves of one change (a pack bought, a life spent) into one flush at its end.
  // Nested scopes flush once, when the outermost one ends.
  class SaveScope {
   public:
    // Create it as a named local variable ahead of the first setter. An unnamed temporary is
    // destroyed at the end of its own statement, so the setters after it would fall outside the
    // scope.
    SaveScope();
    // Runs on an early return and during exception unwinding as well, so leaving the block in the
    // middle still closes the scope. Destructors are noexcept by default, so an exception that
    // escaped from here would end the program.
    ~SaveScope();
    // A copy would run the destructor twice for one constructor call and upset the pairing that
    // nesting depends on. Deleting the copy also means no implicit move, so a scope stays in the
    // block that opened it.
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;
  };

  // Settings -----------------------------------------------------------------------------------
  static bool musicActive();
  // The setters in these sections take the complete new value and return nothing. To change
  // several settings together, hold a SaveScope around the calls.
  static void setMusicActive(bool value);
  static bool sfxActive();
  static void setSfxActive(bool value);
  static std::int32_t musicTrack();
  static void setMusicTrack(std::int32_t value);
  static ZibboSet zibboSet();
  static void setZibboSet(ZibboSet value);
  static DifficultyEnum difficulty();
  static void setDifficulty(DifficultyEnum value);
  static Controls controlScheme();
  static void setControlScheme(Controls value);
  static bool LaserAimDisabledByUser();
  static void setLaserAimDisabledByUser(bool value);
  static bool LaserAimAwarded();
  static void setLaserAimAwarded(bool value);
  static ENavButtonType LastMenuPage();
  static void setLastMenuPage(ENavButtonType value);

  // Progress and modes ---------------------------------------------------------------------
  static bool UsingStoryQuestMode();
  // Saved like any other setting, so the chosen mode outlives a restart of the app.
  static void setUsingStoryQuestMode(bool value);
  static std::int32_t StoryQuestLevel();
  static void setStoryQuestLevel(std::int32_t value);
  static std::int32_t LastCinematicIndexPlayed();
  static void setLastCinematicIndexPlayed(std::int32_t value);
  static bool BoostersIsUnlocked();
  static void setBoostersIsUnlocked(bool value);
  static bool ClassicIsUnlocked();
  static void setClassicIsUnlocked(bool value);
  static bool TimeAttackIsUnlocked();
  static void setTimeAttackIsUnlocked(bool value);
  static bool GotdIsUnlocked();
  static void setGotdIsUnlocked(bool value);
  static bool startedTutorial();
  static void setStartedTutorial(bool value);
  static bool noGameplayManagerArray();
  static void setNoGameplayManagerArray(bool value);
  static bool ShowPopupSaveGameDialog();
  static void setShowPopupSaveGameDialog(bool value);
  static std::string Version();
  // Text setters take a view, so a literal can be passed without building a string first, while
  // the matching getters return an independent string. Do not keep a view of a getter's result:
  // the temporary string is gone at the end of the statement.
  static void setVersion(std::string_view value);

  // First-time hints -----------------------------------------------------------------------
  static bool firstTimeInstructionShown();
  static void setFirstTimeInstructionShown(bool value);
  static bool firstTimeTapToFireShown();
  static void setFirstTimeTapToFireShown(bool value);
  static bool firstTimeHowToPauseShown();
  static void setFirstTimeHowToPauseShown(bool value);

  // Lives (UTC dates) ------------------------------------------------------------------------
  static std::int32_t NumberOfLives();
  static void setNumberOfLives(std::int32_t value);
  static bool UnlimitedLifeForTimeEnabled();
  static void setUnlimitedLifeForTimeEnabled(bool value);
  // Compare with the current UTC time, not local time. For a player two hours ahead of UTC, an end
  // at 13:00 UTC is 15:00 on the local clock; checked against local time, the period would seem
  // over at 11:00 UTC, two hours early.
  static DateTime EndOfUnlimitedLifeDateTime();
  static void setEndOfUnlimitedLifeDateTime(DateTime value);
  static DateTime StartWaitForLifeDateTime();
  static void setStartWaitForLifeDateTime(DateTime value);

  // Coin and goodie balances (changed through GameInventory) --------------------------------
  static std::int32_t CoinBalance();
  // Replaces the balance and does not add to it. Granting 50 coins to a balance of 120 means
  // reading 120 and writing 170. If other code changes the balance between the read and the write,
  // its change is overwritten, so keep the two steps together.
  static void setCoinBalance(std::int32_t value);
  static std::int32_t BombBalance();
  static void setBombBalance(std::int32_t value);
  static std::int32_t WildcardBalance();
  static void setWildcardBalance(std::int32_t value);
  static std::int32_t JokerBalance();
  static void setJokerBalance(std::int32_t value);
  static std::int32_t DangerBarBalance();
  static void setDangerBarBalance(std::int32_t value);
  static std::int32_t PushRoofBalance();
  static void setPushRoofBalance(std::int32_t value);
  static std::int32_t BombBoosterBalance();
  static void setBombBoosterBalance(std::int32_t value);
  static std::int32_t WildcardBoosterBalance();
  static void setWildcardBoosterBalance(std::int32_t value);
  static std::int32_t JokerBoosterBalance();
  static void setJokerBoosterBalance(std::int32_t value);

  // Ad pacing and rewarded videos (local dates) ----------------------------------------------
  static DateTime interstitialTimeToResetConstraints();
  // A local date, to be compared with local time. Mixing it with the UTC dates of the lives
  // section would shift the pause by the player's time zone offset.
  static void setInterstitialTimeToResetConstraints(DateTime value);
  static DateTime interstitialDateToBlockUntil();
  static void setInterstitialDateToBlockUntil(DateTime value);
  static std::int64_t interstitialNumberOfGamesToResetConstraints();
  // The game counts in this section are 64-bit, while RewardVideoCount is 32-bit. Keep them in
  // std::int64_t variables, since a 32-bit one cannot hold values above 2147483647.
  static void setInterstitialNumberOfGamesToResetConstraints(std::int64_t value);
  static std::int64_t interstitialNumberOfGamesToBlockUntil();
  static void setInterstitialNumberOfGamesToBlockUntil(std::int64_t value);
  static bool interstitialEnabled();
  static void setInterstitialEnabled(bool value);
  static DateTime rewardedVideoTimeToResetConstraints();
  static void setRewardedVideoTimeToResetConstraints(DateTime value);
  static DateTime rewardedVideoDateToBlockUntil();
  static void setRewardedVideoDateToBlockUntil(DateTime value);
  static std::int64_t rewardedVideoNumberOfGamesToResetConstraints();
  static void setRewardedVideoNumberOfGamesToResetConstraints(std::int64_t value);
  static std::int64_t rewardedVideoNumberOfGamesToBlockUntil();
  static void setRewardedVideoNumberOfGamesToBlockUntil(std::int64_t value);
  static bool rewardedVideoEnabled();
  static void setRewardedVideoEnabled(bool value);
  static std::int32_t RewardVideoCount();
  static void setRewardVideoCount(std::int32_t value);
  static DateTime LastRewardVideoSuccessDate();
  static void setLastRewardVideoSuccessDate(DateTime value);

  // Revive offer -------------------------------------------------------------------------------
  static std::int64_t ReviveOfferNumberOfGameLoseToBlockUntil();
  static void setReviveOfferNumberOfGameLoseToBlockUntil(std::int64_t value);
  static std::int64_t ReviveNumberOfFreeB4Paid();
  static void setReviveNumberOfFreeB4Paid(std::int64_t value);
  static std::int64_t ReviveNumberOfPaidAfterFree();
  static void setReviveNumberOfPaidAfterFree(std::int64_t value);

  // Activity and days --------------------------------------------------------------------------
  static std::int64_t lastTimePlayed();
  // A 64-bit integer and not a DateTime, unlike the other times in this class. Writer and reader
  // have to agree on its unit, as the type does not show it.
  static void setLastTimePlayed(std::int64_t value);
  static std::int32_t NumberOfSessions();
  static void setNumberOfSessions(std::int32_t value);
  static std::int32_t ActiveDaysCount();
  static void setActiveDaysCount(std::int32_t value);
  static std::string LastActiveDateID();
  // The day is kept as text, so a check for "same day" is an equality test between two ids built
  // in the same way. A change in how the id is built makes the stored one differ once, even on the
  // same day.
  static void setLastActiveDateID(std::string_view value);
  static std::string LastGameOfTheDayDateID();
  static void setLastGameOfTheDayDateID(std::string_view value);
  static DateTime LastDailyRewardGranted();
  static void setLastDailyRewardGranted(DateTime value);

  // Cloud and social identity ----------------------------------------------------------------
  static std::string CloudAuthUserId();
  static void setCloudAuthUserId(std::string_view value);
  static std::string SocialID();
  static void setSocialID(std::string_view value);
  static std::string SocialUsername();
  static void setSocialUsername(std::string_view value);

  // Rate-us prompt and cross-promotion (local dates) -----------------------------------------
  static DateTime LastRateUsFlowDate();
  static void setLastRateUsFlowDate(DateTime value);
  static DateTime LastCrossSellDate();
  static void setLastCrossSellDate(DateTime value);
  static bool CrossSellClicked();
  static void setCrossSellClicked(bool value);

  // Privacy ---------------------------------------------------------------------------------
  static bool AcceptedPrivacyPolicy();
  // The flag and the date of acceptance are separate values with separate setters. Set both inside
  // one SaveScope so that they go out in the same flush.
  static void setAcceptedPrivacyPolicy(bool value);
  static DateTime LastPrivacyPolicyAcceptedDate();
  static void setLastPrivacyPolicyAcceptedDate(DateTime value);

  // Push messages ------------------------------------------------------------------------------
  static std::string fcmToken();
  static void setFcmToken(std::string_view value);
  static bool FcmActivated();
  static void setFcmActivated(bool value);
  static bool UserPromptedToActivateFcm();
  // Separate from FcmActivated, so a player who was asked and declined can be told from one who
  // has not been asked yet.
  static void setUserPromptedToActivateFcm(bool value);

  // Audience predictions last seen ---------------------------------------------------------
  static bool PredictChurn();
  static void setPredictChurn(bool value);
  static bool PredictNotChurn();
  static void setPredictNotChurn(bool value);
  static bool PredictSpend();
  static void setPredictSpend(bool value);
  static bool PredictNotSpend();
  static void setPredictNotSpend(bool value);
  static bool PredictWillMakeIAP();
  static void setPredictWillMakeIAP(bool value);
  static bool PredictNotWillMakeIAP();
  static void setPredictNotWillMakeIAP(bool value);
  static bool PredictWatchRVToEnd();
  static void setPredictWatchRVToEnd(bool value);
  static bool PredictNotWatchRVToEnd();
  static void setPredictNotWatchRVToEnd(bool value);

  // Component ----------------------------------------------------------------------------------
  void Start() override;
  // The callback serves both directions, and the argument tells them apart: true on going to the
  // background, false on coming back. The save on the way out matters because a mobile system may
  // end a background process without a quit callback.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  using ScoreTable = std::array<std::array<std::vector<std::int32_t>, kHighScoreDifficulties>, kHighScoreModes>;
  using NameTable = std::array<std::array<std::vector<std::string>, kHighScoreDifficulties>, kHighScoreModes>;
  // Declared here and defined elsewhere, so its layout can change without touching the code that
  // includes this header.
  struct Tables;
  // Reached through a function because an inline static member would need the complete type at
  // this point. The reference leads to shared state, so a write through it is seen by later
  // callers.
  static Tables& tables();
  // A table type holds 3 x 5 = 15 vectors, and a vector starts empty. The rows must exist before
  // row 0, 1 or 2 is indexed, since reading past the end of a vector is undefined behaviour.
  static void ensureHighScoreTables();
  static void ensureStats();
  // The flag selects the direction, true for adding and false for removing, so both changes to the
  // topic list can share one path.
  static void addRemoveSubscribedToPushTopic(std::string_view topic, bool subscribed);
  static void savePromoExpirationDatesDict();
  // There is no row parameter, so one key covers all the rows of a mode and difficulty. That makes
  // 15 keys per prefix, or 30 for scores and names together. Mode and difficulty are plain
  // integers, which lets loops over the table indices call it without casting to the enums.
  static std::string bestScoreKey(std::string_view prefix, int mode, int difficulty);
  // Not inline, so unlike the run state above it needs exactly one definition in a source file. It
  // is a static object, and the order in which those are constructed across source files is not
  // fixed, so its construction must not depend on one from another source file.
  static ResetHooks::Registrar resetHook_;
};

}  // namespace zibbo
