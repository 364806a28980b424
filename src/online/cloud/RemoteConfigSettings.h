/*
 * Turns one macro list into the whole vocabulary of remote settings: a row becomes a KEY_ name and
 * a typed DEFAULT_ constant, and named static properties give the game its access.
 * InitializeRemoteConfig registers the defaults first and fetches afterwards; the fetch runs in
 * the background and completeFetch closes it on the main thread. Because a property is a fresh
 * read, its value can change between two uses once fetched values are active, so code that needs
 * one steady value must keep its own copy. The done flag and the table of defaults are the state
 * held by the single instance.
 */
#pragma once
// Every tunable number, switch, text and link of the game: built-in defaults registered with
// the remote-configuration service, the fetch started at each menu entry, and typed reads that
// fall back to the built-in default (with an error report) when the service cannot deliver.
// Nothing is cached here: each property asks the service at every use.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/RemoteConfigService.h"

namespace zibbo {

// The built-in defaults, one row per key: X(kind, key, default). The link passphrase is the
// one key outside this list, because its default comes from the build and settings.json.
#define ZIBBO_REMOTE_CONFIG_DEFAULTS(X)                                                                           \
  /* Ad pacing: after an interstitial, then after the pre-game rewarded video. -1 means no limit. */              \
  X(Int32, InterstitialSecondsFromNowToResetConstraintsAfterInterstitialIsShown, 600)                             \
  X(Int32, InterstitialSecondsFromNowToBlockUntilAfterInterstitialIsShown, -1)                                    \
  X(Int32, InterstitialNumberOfGamesToResetConstraintsAfterInterstitialIsShown, -1)                               \
  X(Int32, InterstitialNumberOfGamesToBlockUntilAfterInterstitialIsShown, -1)                                     \
  X(Int32, RewardedVideoSecondsFromNowToResetConstraintsAfterInterstitialIsShown, 180)                            \
  X(Int32, RewardedVideoSecondsFromNowToBlockUntilAfterInterstitialIsShown, -1)                                   \
  X(Int32, RewardedVideoNumberOfGamesToResetConstraintsAfterInterstitialIsShown, -1)                              \
  X(Int32, RewardedVideoNumberOfGamesToBlockUntilAfterInterstitialIsShown, -1)                                    \
  X(Int32, InterstitialSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown, 600)                            \
  X(Int32, InterstitialSecondsFromNowToBlockUntilAfterRewardedVideoIsShown, -1)                                   \
  X(Int32, InterstitialNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown, -1)                              \
  X(Int32, InterstitialNumberOfGamesToBlockUntilAfterRewardedVideoIsShown, -1)                                    \
  X(Int32, RewardedVideoSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown, 43200)                         \
  X(Int32, RewardedVideoSecondsFromNowToBlockUntilAfterRewardedVideoIsShown, -1)                                  \
  X(Int32, RewardedVideoNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown, -1)                             \
  X(Int32, RewardedVideoNumberOfGamesToBlockUntilAfterRewardedVideoIsShown, -1)                                   \
  /* Rewarded videos and banner */                                                                                \
  X(Bool, RewardedVideoOfferOn, true)                                                                             \
  X(Bool, RewardedVideoOfferUsePredictions, true)                                                                 \
  X(Int64, RewardedVideoEventFiredTimeoutInSeconds, 1)                                                            \
  X(Bool, BannersActive, true)                                                                                    \
  /* Lives */                                                                                                     \
  X(Int32, MaxLives, 5)                                                                                           \
  X(Int32, SecToRestoreOneLife, 1800)                                                                             \
  X(Int32, CostToRefillLives, 100)                                                                                \
  /* Continue offer after a lost game */                                                                          \
  X(Bool, ReviveOfferEnabled, true)                                                                               \
  X(Int64, ReviveNumberOfGameLoseToBlockUntil, 0)                                                                 \
  X(Int64, RevivePrice, 10)                                                                                       \
  X(Int64, ReviveNumberOfFreeB4Paid, 1)                                                                           \
  X(Int64, ReviveNumberOfPaidAfterFree, 1)                                                                        \
  X(Int64, ReviveMinNumOfLvlsViceCanGoUp, 0)                                                                      \
  X(Int64, ReviveMaxNumOfLvlsViceCanGoUp, 4)                                                                      \
  X(Int64, ReviveMaxNumInARow, 3)                                                                                 \
  /* Play aids */                                                                                                 \
  X(Bool, ShouldFlashViseGoodie, true)                                                                            \
  X(Bool, ShouldFlashDangerGoodie, true)                                                                          \
  X(Int64, numOfRowsB4LastToFlashDangerGoodie, 5)                                                                 \
  X(Bool, ChkBrdSolvbleWoBomb, true)                                                                              \
  /* Aiming, laser aim and onboarding */                                                                          \
  X(Bool, DefaultAimThenTap, true)                                                                                \
  X(Bool, OldAimEnabled, false)                                                                                   \
  X(Text, LaserAimMode, "off")                                                                                    \
  X(Int32, WinsInARowToGetLaser, 2)                                                                               \
  X(Int32, sessionsToReceiveLaser, 2)                                                                             \
  X(Bool, OnBoardingEnabled, true)                                                                                \
  /* Modes and menus */                                                                                           \
  X(Bool, StoryQuestEnabled, true)                                                                                \
  X(Bool, MigrateToStoryQuestEnabled, false)                                                                      \
  X(Int64, LvlToUnlockClassic, 40)                                                                                \
  X(Int64, LvlToUnlockTimeAttack, 60)                                                                             \
  X(Int64, LvlToUnlockGOTD, 90)                                                                                   \
  X(Bool, GameOfTheDayOn, true)                                                                                   \
  /* Cloud database */                                                                                            \
  X(Bool, IsCloudDatabaseEnabled, true)                                                                           \
  X(Bool, IsGrantGoodiesFromRTDBEnabled, true)                                                                    \
  /* Rate-us prompt */                                                                                            \
  X(Int32, RateUsNumberOfActiveDaysBeforeShowing, 3)                                                              \
  X(Int32, RateUsMinimumNumberOfDaysBetweenShowing, 180)                                                          \
  /* Experiments */                                                                                               \
  X(Text, experiment1, "None")                                                                                    \
  X(Text, experiment2, "None")                                                                                    \
  X(Text, experiment3, "None")                                                                                    \
  X(Text, experiment4, "None")                                                                                    \
  X(Text, experiment5, "None")                                                                                    \
  /* Audience predictions */                                                                                      \
  X(Bool, PredictChurn, false)                                                                                    \
  X(Bool, PredictNotChurn, false)                                                                                 \
  X(Bool, PredictSpend, false)                                                                                    \
  X(Bool, PredictNotSpend, false)                                                                                 \
  X(Bool, PredictWillMakeIAP, false)                                                                              \
  X(Bool, PredictNotWillMakeIAP, false)                                                                           \
  X(Bool, PredictWatchRVToEnd, false)                                                                             \
  X(Bool, PredictNotWatchRVToEnd, false)                                                                          \
  /* Cross-promotion and featured games */                                                                        \
  X(Bool, CrossSellEnabled, false)                                                                                \
  X(Int32, CrossSellNumberOfMinutessBetweenShowing, 1440)                                                         \
  X(Text, CrossSellTitle, "New Game!")                                                                            \
  X(Text, CrossSellDescription,                                                                                   \
    "Try out Zibbo Original that you know and love. \rAvailable for phones and Tablets on iOS and Android")       \
  X(Text, CrossSellButtonText, "INSTALL")                                                                         \
  X(Text, AndroidCrossSellURL, "market://details?id=com.example.zibbo.original")                                  \
  X(Text, AndroidFeaturedGameUrl1, "market://details?id=com.example.zibbo.blast")                                 \
  X(Text, AndroidFeaturedGameUrl2, "market://details?id=com.example.zibbo.match")                                 \
  /* Merchandise */                                                                                               \
  X(Text, ZibboGearUrl, "https://gear.zibbo.example.com/")                                                        \
  X(Text, ZibboGearUrlNew, "https://gear.zibbo.example.com/collections/zibbo")                                    \
  X(Text, StoreItems, ZIBBO_RC_STORE_ITEMS)                                                                       \
  X(Int32, MaxZibboGearCacheFiles, 20)                                                                            \
  X(Bool, ShowStore, true)                                                                                        \
  /* Privacy opt-in and terms */                                                                                  \
  X(Bool, ShortAcceptanceTermsOn, true)                                                                           \
  X(Text, ShortPrivacyContentText,                                                                                \
    "To start saving Zibbos you must read and accept our " ZIBBO_RC_PRIVACY_LINK("\"" ZIBBO_RC_PRIVACY_URL "\"")) \
  X(Text, AcceptanceTermsTextAndroid, ZIBBO_RC_ACCEPTANCE_TERMS)                                                  \
  X(Text, SmallPrintTextAndroid, ZIBBO_RC_SMALL_PRINT)                                                            \
  X(Text, IfYouDoNotAgreeTextAndroid, "If you do not agree or are under age 16, please exit this application")    \
  X(Text, AndroidEulaUrl, ZIBBO_RC_EULA_URL)                                                                      \
  X(Text, AndroidPrivacyPolicyUrl, ZIBBO_RC_PRIVACY_URL)                                                          \
  /* Feedback form */                                                                                             \
  X(Text, SendGeneralInputURL,                                                                                    \
    "https://forms.zibbo.example.com/feedback/viewform?usp=pp_url&entry.1591633300={3}"                           \
    "&entry.485428648={2}&entry.879531967={1}&entry.213458693={0}")                                               \
  /* Registered, read by nothing */                                                                               \
  X(Bool, SaveUserProfileOnCloudTable, false)                                                                     \
  X(Text, IosCrossSellURL, "itms-apps://itunes.apple.com/app/id0000000001")                                       \
  X(Text, IosFeaturedGameUrl1, "itms-apps://itunes.apple.com/app/id0000000002")                                   \
  X(Text, IosFeaturedGameUrl2, "itms-apps://itunes.apple.com/app/id0000000003")                                   \
  X(Text, AcceptanceTermsTextIos, ZIBBO_RC_ACCEPTANCE_TERMS)                                                      \
  X(Text, SmallPrintTextIos, ZIBBO_RC_SMALL_PRINT)                                                                \
  X(Text, IfYouDoNotAgreeTextIos, "If you do not agree or are under age 16, please exit this application")        \
  X(Text, IosEulaUrl, ZIBBO_RC_EULA_URL)                                                                          \
  X(Text, IosPrivacyPolicyUrl, ZIBBO_RC_PRIVACY_URL)

// Texts used by more than one row above.
#define ZIBBO_RC_PRIVACY_URL "https://www.zibbo.example.com/privacy-policy"
// The text macros may stand below the list that uses them, because the preprocessor looks them up
// only where the list is expanded, inside the class. They have to stay above that expansion.
#define ZIBBO_RC_EULA_URL "https://www.zibbo.example.com/terms-of-use"
// The target must be a string literal that brings its own quotes, since it is joined to the
// neighbouring literals at compile time. The short privacy text passes a quoted address, so its
// link is complete; the small print passes a quoted {1}, so its link still needs a value put in.
#define ZIBBO_RC_PRIVACY_LINK(target) "<color=#3C78FFFF><u><link=" target ">Privacy Policy</link></u></color>"
// Shared by the Android and the iOS row, so an edit changes both defaults together. The margin
// opened before the first bullet is closed only after the last one; a bullet added between them
// keeps the layout if it brings its own indent pair and line break.
#define ZIBBO_RC_ACCEPTANCE_TERMS                                                                         \
  "By downloading or playing our games, you consent to the collection of information about you and your " \
  "device.\n"                                                                                             \
  "We use this data to provide our games and Services to you, including for the purposes of:\n"           \
  "<margin-left=1em>\u2022<indent=3em >running our games and keeping your progress</indent>\n"            \
  "\u2022<indent=3em >improving our games and fixing errors</indent>\n"                                   \
  "\u2022<indent=3em >measuring how our games are played</indent>\n"                                      \
  "\u2022<indent=3em >keeping our games and players safe</indent>\n"                                      \
  "\n"                                                                                                    \
  "</margin>We may also use it for the other purposes set out in the Privacy Policy, including for "      \
  "Marketing and Advertising purposes."
// The {1} inside the link is a numbered placeholder. Counted from zero, as in the feedback address
// with its {0} to {3}, it takes the second argument, so whoever fills this text has to supply two
// even though only one appears.
#define ZIBBO_RC_SMALL_PRINT                                                                              \
  "By pressing the \u201cPLAY\u201d button below, I confirm I am 16 years old or older. I have read and " \
  "agree to ZIBBO\u2019s " ZIBBO_RC_PRIVACY_LINK("\"{1}\"")
// A JSON object with one array, written as adjacent literals that the compiler joins. The order
// values are strings, "0" and "1", not numbers, so a further item should quote its own as well,
// and the comma belongs between items but not after the last.
#define ZIBBO_RC_STORE_ITEMS                                                               \
  "{\"ItemAttributesArray\":["                                                             \
  "{\"order\":\"0\",\"imageURL\":\"https://gear.zibbo.example.com/images/zibbo-tee.png\"," \
  "\"itemURL\":\"https://gear.zibbo.example.com/products/zibbo-tee\"},"                    \
  "{\"order\":\"1\",\"imageURL\":\"https://gear.zibbo.example.com/images/zibbo-mug.png\"," \
  "\"itemURL\":\"https://gear.zibbo.example.com/products/zibbo-mug\"}]}"

// The kind in a row is pasted onto ZIBBO_RC_TYPE_ to find the C++ type of its constant, so a new
// kind needs a line here before a row can use it.
#define ZIBBO_RC_TYPE_Int32 std::int32_t
#define ZIBBO_RC_TYPE_Int64 std::int64_t
#define ZIBBO_RC_TYPE_Bool bool
// A view is enough for the defaults and lets them be constexpr: it points at a string literal,
// which lives as long as the program.
#define ZIBBO_RC_TYPE_Text std::string_view

// Offers two ways in: member functions that fetch and read by key, and static properties that hide
// the key. The properties have no object of their own, so they depend on instance() for the member
// reads. A new setting needs a row in the list, a higher kKeyCount and, if the game is to use it,
// a property.
class RemoteConfigSettings {
 public:
  // ON is zero, so a value-initialised LaserAimModes means ON, not OFF. The built-in text of the
  // LaserAimMode key is "off", so set a variable of this type explicitly instead of relying on its
  // zero value.
  enum class LaserAimModes { ON = 0, OFF = 1, AWARDED = 2 };

  // Seconds as a float, the same unit and type that RemoteConfigFetchTimeoutInSeconds returns.
  static constexpr float REMOTE_CONFIG_TIMEOUT_IN_SECONDS_FIRST_CALL = 10.0f;
  static constexpr float REMOTE_CONFIG_TIMEOUT_IN_SECONDS_ALL_CALLS_BUT_FIRST = 0.0f;
  // The 94 rows of the list plus encryptionKey_string, which is declared separately below. The
  // number is written by hand, so adding or removing a row means changing it too.
  static constexpr std::size_t kKeyCount = 95;

// Row X(Int32, MaxLives, 5) becomes KEY_MaxLives with the text "MaxLives" and std::int32_t
// DEFAULT_MaxLives with the value 5. The row's spelling is therefore the exact key text, capitals
// included: renaming a row asks the service for a different parameter. A key listed twice does not
// compile, because its constants would be declared twice.
#define ZIBBO_RC_CONSTANTS(kind, key, value)          \
  static constexpr std::string_view KEY_##key = #key; \
  static constexpr ZIBBO_RC_TYPE_##kind DEFAULT_##key = value;
  ZIBBO_REMOTE_CONFIG_DEFAULTS(ZIBBO_RC_CONSTANTS)
#undef ZIBBO_RC_CONSTANTS
  static constexpr std::string_view KEY_encryptionKey_string = "encryptionKey_string";

  // The one instance, made on first use (which also starts the cloud backend's check).
  static RemoteConfigSettings& instance();

  // Set false when a fetch starts and true when one has been handled; the menus poll it.
  bool RemoteConfigIsDone = false;

  // Starts one fetch-and-activate and returns at once.
  void FetchDataWithTimeOut();
  // Registers the defaults, then fetches and activates; `done` runs when that has ended.
  void InitializeRemoteConfig(std::function<void()> done = {});
  // Being static, it needs no instance: the result can depend on the flag passed in but not on the
  // done flag or the defaults held by the object.
  static float RemoteConfigFetchTimeoutInSeconds(bool appUpdatedOrNewlyInstalled);

  // All built-in defaults, the link passphrase included.
  static RemoteConfigDefaults getRemoteConfigDefaultsDict();
  // The built-in passphrase of the link parameter: settings.json's "linkPassphrase" when set,
  // else the one the game was built with. Never logged.
  static std::string builtInLinkPassphrase();

  // Typed reads with the fallback to the built-in default. RemoteConfigError only for a key
  // without a default of an accepted kind.
  std::int64_t getValueLong(std::string_view key);
  // The plain bool does not tell where it came from: a false may be the delivered value or the
  // built-in default. Code that must know the difference cannot learn it from this call.
  bool getValueBoolean(std::string_view key);
  // Returns an owning string, unlike the DEFAULT_ constants, which are views, so the caller can
  // keep the result after later reads or fetches.
  std::string getValueString(std::string_view key);

  // The old-aim switch is handed in instead of being implied, so the caller decides which state
  // counts; OldAimEnabled() is the property that reads the switch itself. LaserAimMode has no
  // string property of its own among those below.
  static LaserAimModes GetLaserAimMode(bool oldAimEnabled);
  // Folds the question into a yes or no; a caller that has to tell ON from AWARDED needs
  // GetLaserAimMode.
  static bool GetLaserAimEnabled(bool oldAimEnabled);

  // Properties: one typed read of their key at every use.
  static std::int64_t InterstitialSecondsFromNowToResetConstraintsAfterInterstitialIsShown();
  // The default is -1, no limit, so test for the negative value before adding the number to a
  // clock time; otherwise "no limit" would turn into one second ago. The same holds for the other
  // pacing values that default to -1.
  static std::int64_t InterstitialSecondsFromNowToBlockUntilAfterInterstitialIsShown();
  // Counts games, not seconds. The pacing names combine four choices: the ad that is held back,
  // seconds or games, reset or block, and the ad that was just shown. Check all four parts when
  // picking a property, since several names differ in a single word.
  static std::int64_t InterstitialNumberOfGamesToResetConstraintsAfterInterstitialIsShown();
  static std::int64_t InterstitialNumberOfGamesToBlockUntilAfterInterstitialIsShown();
  // Default 180, three minutes, against 600, ten minutes, for the interstitial after the same
  // event.
  static std::int64_t RewardedVideoSecondsFromNowToResetConstraintsAfterInterstitialIsShown();
  static std::int64_t RewardedVideoSecondsFromNowToBlockUntilAfterInterstitialIsShown();
  static std::int64_t RewardedVideoNumberOfGamesToResetConstraintsAfterInterstitialIsShown();
  static std::int64_t RewardedVideoNumberOfGamesToBlockUntilAfterInterstitialIsShown();
  // From here on the event is a rewarded video instead of an interstitial; the order of the eight
  // properties is the same as above.
  static std::int64_t InterstitialSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown();
  static std::int64_t InterstitialSecondsFromNowToBlockUntilAfterRewardedVideoIsShown();
  static std::int64_t InterstitialNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown();
  static std::int64_t InterstitialNumberOfGamesToBlockUntilAfterRewardedVideoIsShown();
  // Default 43200 seconds, which is 12 hours (43200 / 3600) and by far the longest of the pacing
  // defaults.
  static std::int64_t RewardedVideoSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown();
  static std::int64_t RewardedVideoSecondsFromNowToBlockUntilAfterRewardedVideoIsShown();
  static std::int64_t RewardedVideoNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown();
  // The sixteen pacing rows are Int32, yet their properties return std::int64_t, the type of the
  // one integer read, getValueLong. Storing a result in a 32-bit variable is a narrowing the
  // caller has to make on purpose.
  static std::int64_t RewardedVideoNumberOfGamesToBlockUntilAfterRewardedVideoIsShown();

  static bool RewardedVideoOfferOn();
  // A separate switch from RewardedVideoOfferOn. Both default to true, and the Predict properties
  // further down all default to false, so with built-in values the switch is on while no
  // prediction is set.
  static bool RewardedVideoOfferUsePredictions();
  // Whole seconds, default 1. The row is an integer, so a fraction such as half a second cannot be
  // configured.
  static std::int64_t RewardedVideoEventFiredTimeoutInSeconds();
  static bool BannersActive();

  // Returns 32 bits although getValueLong yields 64, so the value is narrowed on the way; remote
  // values for the std::int32_t properties have to stay within that range.
  static std::int32_t MaxLives();
  // The row is spelled SecToRestoreOneLife, and that is the name to look for in the service. The
  // default of 1800 seconds is 30 minutes; at that pace the default five lives take 5 * 1800 =
  // 9000 seconds, two and a half hours.
  static std::int32_t SecondsToRestoreOneLife();
  static std::int32_t CostToRefillLives();

  static bool ReviveOfferEnabled();
  // The default is 0, a real count and not the -1 that the ad pacing values use for no limit.
  static std::int64_t ReviveNumberOfGameLoseToBlockUntil();
  static std::int64_t RevivePrice();
  // Forms a pair with ReviveNumberOfPaidAfterFree; both default to 1. They are separate keys, so
  // changing one leaves the other at its old value.
  static std::int64_t ReviveNumberOfFreeB4Paid();
  static std::int64_t ReviveNumberOfPaidAfterFree();
  // Lower end of a range whose upper end is the next property, by default 0 to 4. The two ends
  // arrive as independent keys, so change them together and keep this one no higher than the
  // other.
  static std::int64_t ReviveMinNumOfLvlsViceCanGoUp();
  static std::int64_t ReviveMaxNumOfLvlsViceCanGoUp();
  // The row is named ReviveMaxNumInARow, default 3. It is an Int64 row behind a 32-bit property,
  // the reverse of the pacing values.
  static std::int32_t MaxNumberOfRevivesInARow();

  static bool ShouldFlashViseGoodie();
  static bool ShouldFlashDangerGoodie();
  // The row is numOfRowsB4LastToFlashDangerGoodie, default 5. It begins with a small letter, and
  // the key text keeps that.
  static std::int64_t NumOfRowsBeforeLastRowToShowDangerGoodieFlash();
  // The row is ChkBrdSolvbleWoBomb; search for that shortened spelling when looking for the key.
  static bool CheckIfBoardIsSolvableWithoutBomb();

  static bool DefaultAimThenTap();
  static bool OldAimEnabled();
  // The row is WinsInARowToGetLaser, default 2.
  static std::int64_t GamesWonInARowToReceiveLaser();
  // The row is sessionsToReceiveLaser, with a small first letter, default 2. It is a key of its
  // own, so changing the wins threshold does not move it.
  static std::int64_t NumOfSessionsToReceiveLaser();
  static bool OnBoardingEnabled();

  static bool StoryQuestEnabled();
  // The row is MigrateToStoryQuestEnabled. It defaults to false while StoryQuestEnabled defaults
  // to true, so the two switches are meant to be read separately.
  static bool MigrateOldUsersToStoryQuestEnabled();
  // The three unlock rows begin with Lvl, not Level. Their defaults rise from 40 through 60 to 90;
  // as separate keys they keep that order only if whoever changes them does.
  static std::int64_t LevelToUnlockClassic();
  static std::int64_t LevelToUnlockTimeAttack();
  static std::int64_t LevelToUnlockGOTD();
  static bool GameOfTheDayOn();

  static bool IsCloudDatabaseEnabled();
  static bool IsGrantGoodiesFromRTDBEnabled();

  static std::int64_t RateUsNumberOfActiveDaysBeforeShowing();
  // Default 180 days, roughly half a year, next to the 3 active days of the property above. One
  // counts active days and the other days between showings, so the two numbers are not
  // interchangeable.
  static std::int64_t RateUsMinimumNumberOfDaysBetweenShowing();

  // The experiment rows begin with a small letter, experiment1 to experiment5, and default to the
  // text "None". Code that looks for "no experiment" must compare with that word; a test for an
  // empty string would miss it.
  static std::string Experiment1();
  static std::string Experiment2();
  static std::string Experiment3();
  static std::string Experiment4();
  static std::string Experiment5();
  // Its key is encryptionKey_string, which has no DEFAULT_ constant: the built-in value comes from
  // builtInLinkPassphrase, where settings.json goes before the build. The result is a secret, so
  // keep it out of logs and error texts.
  static std::string EncryptionKey();

  // The predictions come as pairs, a statement and its opposite, and both halves default to false.
  // That leaves a third state, nothing predicted, so a false PredictChurn does not mean
  // PredictNotChurn; ask for the half that is needed.
  static bool PredictChurn();
  static bool PredictNotChurn();
  static bool PredictSpend();
  static bool PredictNotSpend();
  static bool PredictWillMakeIAP();
  static bool PredictNotWillMakeIAP();
  static bool PredictWatchRVToEnd();
  static bool PredictNotWatchRVToEnd();

  static bool CrossSellEnabled();
  // The doubled s is part of the key. The unit is minutes, not seconds: the default of 1440 is one
  // day (24 * 60).
  static std::int64_t CrossSellNumberOfMinutessBetweenShowing();
  static std::string CrossSellTitle();
  static std::string CrossSellDescription();
  static std::string CrossSellButtonText();
  static std::string AndroidCrossSellURL();
  // The property says Features, but the row is AndroidFeaturedGameUrl1; the second address follows
  // the same pattern.
  static std::string AndroidFeaturesGameUrl1();
  static std::string AndroidFeaturesGameUrl2();

  static std::string ZibboGearUrl();
  static std::string ZibboGearUrlNew();
  // Returns raw JSON text, so the caller has to parse it and cope with a remote value that does
  // not parse.
  static std::string StoreItems();
  static std::int32_t MaxZibboGearCacheFiles();
  static bool ShowStore();

  static bool ShortAcceptanceTermsOn();
  // Already carries the full link target, so unlike the small print it needs no placeholder
  // filled.
  static std::string ShortPrivacyContentText();
  static std::string AcceptanceTermsTextAndroid();
  // Contains the {1} placeholder in its link target; fill it before showing the text, or the link
  // points at the literal braces.
  static std::string SmallPrintTextAndroid();
  static std::string IfYouDoNotAgreeTextAndroid();
  static std::string AndroidEulaUrl();
  static std::string AndroidPrivacyPolicyUrl();

  // The placeholders stand in falling order, {3} first and {0} last. The number picks the
  // argument, not the position in the address, so pass the arguments in the order 0 to 3.
  static std::string SendGeneralInputURL();

 private:
  // Private, so code outside the class cannot make a second object with a done flag and defaults
  // of its own.
  RemoteConfigSettings() = default;
  void InitializeCloud();
  // The callback may be empty, because InitializeRemoteConfig defaults it to {}. Calling an empty
  // std::function throws, so it has to be tested before it is run.
  void startFetch(std::function<void()> done);
  // Runs on the main thread when a fetch has ended.
  void completeFetch();
  // The built-in default of an accepted kind, after the failed read has been reported.
  const RemoteConfigValue* fallback(std::string_view key);
  static RemoteConfigService* service();

  // Optional, so that "not built yet" can be told from a finished table.
  std::optional<RemoteConfigDefaults> m_remoteConfigDefaults;
};

}  // namespace zibbo
