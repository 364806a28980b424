#pragma once
// Links and grants: the parameter text of a link and its two parsers, the execution of a link
// with its checks, refusals and actions, the grant of a bonus dictionary with the reward
// panel's texts, the reward that waits for a rewarded video, and the dynamic links, whose one
// parameter carries a whole link encrypted.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace zibbo {

class GameManager;
class GameObject;
class DynamicLinks;
class Messaging;
class Sprite;
class bonusCongrats;
struct PushMessage;
struct ReceivedDynamicLink;

// A link's parameters, also the bonus dictionary of a grant: text keys, compared exactly, to
// text values.
using LinkParameters = std::map<std::string, std::string, std::less<>>;

class VRXUtils {
 public:
  static constexpr std::string_view PARAM_URL_TYPE = "url_type";
  static constexpr std::string_view PARAM_USER_ID = "userID";
  static constexpr std::string_view PARAM_PROMO_CODE = "promocode";
  static constexpr std::string_view PARAM_EXPIRATION_DATE = "expirationDate";
  static constexpr std::string_view PARAM_RESTART_ON_CLOSE = "restartOnClose";
  static constexpr std::string_view PARAM_SHOW_MESSAGE = "showMessage";
  static constexpr std::string_view MESSAGE_TITLE_KEY = "messageTitleKey";
  static constexpr std::string_view MESSAGE_DESCRIPTION_KEY = "messageDescription";
  static constexpr std::string_view PARAM_BONUS_SOURCE = "BonusSource";
  // The dynamic link's one parameter.
  static constexpr std::string_view PARAM_ENCRYPTED = "v";

  static constexpr std::string_view TITLE_INVALID = "Invalid Bonus";
  static constexpr std::string_view TEXT_INVALID = "Sorry this bonus is invalid";
  static constexpr std::string_view TEXT_USED_ONCE = "Sorry this bonus can only be used once";
  static constexpr std::string_view TEXT_EXPIRED = "Sorry this bonus has expired";
  static constexpr std::string_view TITLE_CONGRATULATIONS = "Congratulations";
  static constexpr std::string_view TEXT_CONGRATULATIONS = "Your bonus has been added to your account.";

  // Date ids -----------------------------------------------------------------------------------
  // yyyyMMdd as a number, from the date's own calendar fields.
  static std::int32_t GetDateAsDateID(DateTime date);
  // Today in UTC.
  static std::int32_t GetTodaysDateAsDateID();

  // Parameters -------------------------------------------------------------------------------
  // "key=value" pairs split at any of the separator characters, keys and values
  // percent-decoded; a piece that is not exactly one non-empty key, "=" and a value is dropped,
  // and a later key replaces an earlier one.
  static LinkParameters KeyValueStringToDict(std::string_view paramsString, std::string_view separators = "&");
  // The pairs of the text after a URL's first '?' (a '#' fragment stays in the last value).
  static LinkParameters GetParams(std::string_view url);
  // Percent-encoded for a URL query; a blank is "%20".
  static std::string MyEscapeURL(std::string_view text);

  // Readers: true only when the key is there and (for the first two) its value reads, else
  // false with 0, false or the empty text. A 32-bit decimal integer with an optional sign; true
  // or false in any letter case; blanks around either are allowed.
  static bool UpdateIntPlayerDataFromDeeplink(const LinkParameters& parameters, std::string_view key,
                                              std::int32_t& value);
  static bool UpdateBoolPlayerDataFromDeeplink(const LinkParameters& parameters, std::string_view key, bool& value);
  static bool UpdateStringPlayerDataFromDeeplink(const LinkParameters& parameters, std::string_view key,
                                                 std::string& value);
  // The readings behind them, for values that need checks of their own.
  static std::optional<std::int32_t> ReadInt(std::string_view text);
  static std::optional<bool> ReadBool(std::string_view text);
  // Without the blanks (space, tab, line breaks) around it.
  static std::string_view TrimBlanks(std::string_view text);

  // Links ------------------------------------------------------------------------------------
  // Checks and executes one link; every outcome is an effect or a panel message, and a link
  // that fails on the way is logged. The promo record and the grants reach the disk
  // together, in one flush at the end.
  static void handleDeepLink(const LinkParameters& parameters, bonusCongrats* congratsPanel, bool checkIfPromoExpired,
                             bool checkUserID, bool showErrorMessage);
  // "userID" equals the player id or the saved cloud id; an empty id matches nothing.
  static bool IsCorrectUserID(const LinkParameters& parameters);
  // True when the link must not be honoured. A code is honoured once until its expiration day
  // has passed; one that is empty or holds '|' cannot be recorded and counts as missing.
  static bool HasPromoExpired(const LinkParameters& parameters, bool savePromoUsedIfNotExpired, bool& promoHasBeenUsed);
  static void drawInvalidMessage(bonusCongrats* congratsPanel, bool showErrorMessage);
  static void drawExpiredMessage(bonusCongrats* congratsPanel, bool promoHasBeenUsed, bool showErrorMessage);

  // Grants -----------------------------------------------------------------------------------
  // Grants a bonus dictionary (nothing for none); with a play screen "revive" continues its
  // lost game.
  static void GrantBonusPack(const LinkParameters* parameters, bonusCongrats* congratsPanel, GameManager* gameManager);
  // Builds the dictionary from the texts given and grants it without a play screen.
  static void GrantBonusPack(
      const std::optional<std::string>& messageTitle, const std::optional<std::string>& messageDescription,
      bool showMessage, const std::optional<std::string>& coinsToGrant,
      const std::optional<std::string>& wildcardToGrant, const std::optional<std::string>& bombToGrant,
      const std::optional<std::string>& jokerToGrant, const std::optional<std::string>& dangerBarToGrant,
      const std::optional<std::string>& pushRoofToGrant, const std::optional<std::string>& wildcardBoosterToGrant,
      const std::optional<std::string>& bombBoosterToGrant, const std::optional<std::string>& jokerBoosterToGrant,
      const std::optional<std::string>& livesToGrant, const std::optional<std::string>& unlimittedLivesSecondsToGrant,
      bonusCongrats* bonusCongratsPanel);
  static void drawCongratsMessage(const LinkParameters& parameters, bonusCongrats* congratsPanel);
  // Every row hidden, the texts set, the panel shown; nothing without a panel.
  static void DrawInfoMessage(bonusCongrats* congratsPanel, std::string_view title, std::string_view description);
  // "x" and the value, padded with blanks to at least three characters.
  static std::string AmountText(std::string_view value);
  // The unlimited-lives row: "59S", "1M ", "59H", or the amount text from 60 hours on.
  static std::string UnlimitedLivesText(std::int32_t seconds);

  // The bonus that waits for a rewarded video's reward, and whether the video earned it.
  static inline std::stack<LinkParameters> RewardsToGrant;
  static inline bool GotRewardFromAd = false;

  // Dynamic links ----------------------------------------------------------------------------
  // Decrypts "v" with the remote passphrase and executes the link with every check on; any
  // failure shows the expired message.
  static void handleDynamicLinkReceived(DynamicLinks* sender, const ReceivedDynamicLink* received,
                                        bonusCongrats* bonusCongratsPanel);

  // Push messages ----------------------------------------------------------------------------
  // The page a silent message's button opens when it names none: "followPage" of the
  // settings, else the game's own page.
  static constexpr std::string_view DEFAULT_FOLLOW_PAGE = "https://www.zibbo.example.com/";
  static std::string FollowPage();
  // An ordinary message: its "deeplink" (or the link in its "target_url") is executed when the
  // player opened the app through it; every message is reported.
  static void handleFCMMessageReceived(Messaging* sender, const PushMessage* message,
                                       bonusCongrats* bonusCongratsPanel);
  // A silent message, shown in the message panel on `rateUsMessagePanel` with the picture;
  // nothing without a panel. Its texts show as typed and its buttons open only web and store
  // pages.
  static void handleFCMSilentMessageReceived(Messaging* sender, const PushMessage* message,
                                             GameObject* rateUsMessagePanel, std::shared_ptr<const Sprite> imageSprite);

  VRXUtils() = delete;

  // The pre-game rewarded-video offer ---------------------------------------------------------
  // Fills the offer panel from the bonus: its goodie rows, then, when the bonus has both a
  // title and a description, the texts, the panel shown and its play button bound to the bonus,
  // whose texts become those of the reward message that follows the video; the impression is
  // reported. Nothing without a panel.
  static void drawRewardedVideoOfferMessage(LinkParameters& parameters,
                                            class rewardedVideoOffer* rewardedVideoOfferPanel);

 private:
  // handleDeepLink, letting a failure out for the dynamic-link road to show.
  static void executeDeepLink(const LinkParameters& parameters, bonusCongrats* congratsPanel, bool checkIfPromoExpired,
                              bool checkUserID, bool showErrorMessage);
};

}  // namespace zibbo
