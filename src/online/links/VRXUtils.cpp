/*
 * Reads link parameters and carries out what they ask for: opening a mail, granting goodies, coins
 * and lives, showing messages, migrating a profile or loading a game. Links and push messages are
 * first turned into a LinkParameters map, and executeDeepLink then picks the action from its type.
 * Grants go through GameInventory and LifeMechanism, while the panel functions only display what
 * the same map says. The Update...FromDeeplink readers sit beneath nearly all of this and tell a
 * missing or unreadable value from a usable one. Promo codes are recorded in PlayerData before
 * anything is granted, and a SaveScope gathers the writes.
 */
#include "online/links/VRXUtils.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/Clock.h"
#include "core/DateIds.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "core/UrlEscape.h"
#include "engine/UrlOpener.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/DescribedGame.h"
#include "online/links/ProfileMigration.h"
#include "online/links/UrlCryptography.h"
#include "profile/GameInventory.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "services/DynamicLinks.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {

namespace {

// These two statics outlive a single game, so a reset has to put them back by hand.
const ResetHooks::Registrar reset("VRXUtils", [] {
  VRXUtils::RewardsToGrant = {};
  VRXUtils::GotRewardFromAd = false;
});

// The eight goodies a grant gives, in the order it gives them.
constexpr std::array<std::string_view, 8> kGrantedGoodies = {
    "wildcard", "bomb", "joker", "danger_bar", "push_roof", "wildcard_booster", "bomb_booster", "joker_booster"};

using RowSetter = void (bonusCongrats::*)(std::string_view);

// Ties a parameter key to the panel method that shows it, so that a loop over a table can fill the
// rows.
struct PanelRow {
  std::string_view key;
  RowSetter set;
};

// The reward panel's rows in the order a grant fills them.
constexpr std::array<PanelRow, 9> kCongratsRows = {{
    {"wildcard", &bonusCongrats::setWildcardBonusAmount},
    {"bomb", &bonusCongrats::setBombBonusAmount},
    {"joker", &bonusCongrats::setJokerBonusAmount},
    {"danger_bar", &bonusCongrats::setDangerBarBonusAmount},
    {"push_roof", &bonusCongrats::setPushRoofBonusAmount},
    {"coins", &bonusCongrats::setCoinBonusAmount},
    {"bomb_booster", &bonusCongrats::setBombBoosterBonusAmount},
    {"joker_booster", &bonusCongrats::setJokerBoosterBonusAmount},
    {"wildcard_booster", &bonusCongrats::setWildcardBoosterBonusAmount},
}};

// The rows of a bonus message, in its own order.
constexpr std::array<PanelRow, 9> kMessageRows = {{
    {"coins", &bonusCongrats::setCoinBonusAmount},
    {"bomb", &bonusCongrats::setBombBonusAmount},
    {"wildcard", &bonusCongrats::setWildcardBonusAmount},
    {"joker", &bonusCongrats::setJokerBonusAmount},
    {"danger_bar", &bonusCongrats::setDangerBarBonusAmount},
    {"push_roof", &bonusCongrats::setPushRoofBonusAmount},
    {"wildcard_booster", &bonusCongrats::setWildcardBoosterBonusAmount},
    {"bomb_booster", &bonusCongrats::setBombBoosterBonusAmount},
    {"joker_booster", &bonusCongrats::setJokerBoosterBonusAmount},
}};

// Changes only A to Z, so the result does not depend on the locale and other bytes stay as they
// are.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Null means the key is absent; a key with an empty value gives a pointer to an empty string. The
// pointer leads into the map and lasts only as long as that entry does.
const std::string* value(const LinkParameters& parameters, std::string_view key) {
  auto it = parameters.find(key);
  return it == parameters.end() ? nullptr : &it->second;
}

void noPanel(std::string_view what) { log::info("links: no reward panel here; " + std::string(what) + " is skipped"); }

// One plain address: a local part and a domain of letters, digits and the few marks that
// cannot change what a mail link does.
bool isPlainAddress(std::string_view email) {
  const std::size_t at = email.find('@');
  // The '@' may be neither first nor last, which also guarantees a non-empty domain for the
  // front() and back() calls below.
  if (at == std::string_view::npos || at == 0 || at + 1 >= email.size()) return false;
  if (email.find('@', at + 1) != std::string_view::npos) return false;
  auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  // '?', '&', '#', '%' and ',' are not among the accepted marks, because each has a meaning of its
  // own in a mailto link: '?' would start the header fields and ',' would add a second recipient.
  for (const char c : email.substr(0, at))
    if (!alnum(c) && std::string_view(".!$'*+-/=^_`{|}~").find(c) == std::string_view::npos) return false;
  const std::string_view domain = email.substr(at + 1);
  if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string_view::npos) return false;
  for (const char c : domain)
    if (!alnum(c) && c != '.' && c != '-') return false;
  return true;
}

void openMail(const LinkParameters& parameters) {
  const std::string* email = value(parameters, "email");
  if (!email) return;
  if (!isPlainAddress(*email)) {
    log::warning("links: \"email\" is not one plain address; no mail is opened");
    return;
  }
  const std::string* subject = value(parameters, "subject");
  const std::string* body = value(parameters, "body");
  // Subject and body are escaped so that an '&' inside them stays text and does not begin another
  // field. A missing one is sent as an empty field.
  const std::string url = "mailto:" + *email + "?subject=" + VRXUtils::MyEscapeURL(subject ? *subject : "") +
                          "&body=" + VRXUtils::MyEscapeURL(body ? *body : "");
  if (auto* opener = Services::find<UrlOpener>())
    opener->openURL(url);
  else
    log::warning("links: nothing can open a mail here");
}

void giveGoodie(std::string_view key, std::int32_t count) {
  if (!GameInventory::give(key, count)) log::warning("links: \"" + std::string(key) + "\" is no goodie; not given");
}

LifeMechanism* lives() {
  LifeMechanism* mechanism = Singleton<LifeMechanism>::Instance();
  if (!mechanism) log::warning("links: no lives to change here");
  return mechanism;
}

void grantLives(const LinkParameters& parameters) {
  std::int32_t count = 0;
  // The lives mechanism is looked up only after the key has been read, so a link without lives
  // does not log its absence.
  if (VRXUtils::UpdateIntPlayerDataFromDeeplink(parameters, "lives", count))
    if (LifeMechanism* l = lives()) l->addLife(count);
}

void grantUnlimitedLives(const LinkParameters& parameters) {
  std::int32_t seconds = 0;
  if (VRXUtils::UpdateIntPlayerDataFromDeeplink(parameters, "unlimited_lives", seconds))
    if (LifeMechanism* l = lives()) l->SetUnlimitedLife(static_cast<float>(seconds));
}

// Coins, then the eight goodies.
void grantCoinsAndGoodies(const LinkParameters& parameters) {
  std::int32_t count = 0;
  // One count serves all the reads, because the reader sets it anew each time. A key that is
  // absent or no number grants nothing.
  if (VRXUtils::UpdateIntPlayerDataFromDeeplink(parameters, "coins", count)) GameInventory::giveCurrency(count);
  for (std::string_view key : kGrantedGoodies)
    if (VRXUtils::UpdateIntPlayerDataFromDeeplink(parameters, key, count)) giveGoodie(key, count);
}

bool showMessageOn(const LinkParameters& parameters) {
  const std::string* show = value(parameters, VRXUtils::PARAM_SHOW_MESSAGE);
  // Only the exact text "1" turns the message on; "true" or " 1" does not.
  return show && *show == "1";
}

// Shows a message and grants nothing. The link's texts go to the rows unchanged, whereas
// drawCongratsMessage formats them with AmountText first.
void showBonusMessage(const LinkParameters& parameters, bonusCongrats* panel) {
  if (!panel) {
    noPanel("the bonus message");
    return;
  }
  panel->hidePanels();
  for (const PanelRow& row : kMessageRows)
    if (const std::string* v = value(parameters, row.key)) (panel->*row.set)(*v);
  panel->showCongratsPanel();
}

// The promo check runs before any grant and records the code when it passes. `used` only decides
// which refusal text the player sees.
void grantBonusPackLink(const LinkParameters& parameters, bonusCongrats* panel, bool checkIfPromoExpired) {
  if (checkIfPromoExpired) {
    bool used = false;
    if (VRXUtils::HasPromoExpired(parameters, true, used)) {
      VRXUtils::drawExpiredMessage(panel, used, true);
      return;
    }
  }
  grantCoinsAndGoodies(parameters);
  const bool showMessage = showMessageOn(parameters);
  grantLives(parameters);
  grantUnlimitedLives(parameters);
  // The promo record goes to the disk with the grants.
  PlayerData::Save();
  if (showMessage) VRXUtils::drawCongratsMessage(parameters, panel);
}

}  // namespace

// Date ids ----------------------------------------------------------------------------------------

std::int32_t VRXUtils::GetDateAsDateID(DateTime date) { return DateIds::getDateAsDateID(date); }

std::int32_t VRXUtils::GetTodaysDateAsDateID() { return DateIds::getTodaysDateAsDateID(Services::get<Clock>()); }

// Parameters --------------------------------------------------------------------------------------

LinkParameters VRXUtils::KeyValueStringToDict(std::string_view paramsString, std::string_view separators) {
  // Each piece between separators becomes one entry, and a later duplicate replaces an earlier
  // one: "a=1&b=2&a=3" gives a=3 and b=2. The last piece sets start to size + 1, which ends the
  // loop.
  LinkParameters parameters;
  std::size_t start = 0;
  while (start <= paramsString.size()) {
    std::size_t end = paramsString.find_first_of(separators, start);
    if (end == std::string_view::npos) end = paramsString.size();
    const std::string_view piece = paramsString.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = piece.find('=');
    // A piece without '=' or without a key is skipped, but "a=" is kept with an empty value.
    if (piece.empty() || equals == 0 || equals == std::string_view::npos) continue;
    // A second '=' drops the whole piece, so an '=' inside a value, such as Base64 padding, has to
    // arrive as %3D.
    if (piece.find('=', equals + 1) != std::string_view::npos) continue;
    // Decoding comes after the split, so an escaped separator or '=' ends up as part of the key or
    // value and does not cut it.
    parameters.insert_or_assign(UrlEscape::percentDecode(piece.substr(0, equals)),
                                UrlEscape::percentDecode(piece.substr(equals + 1)));
  }
  return parameters;
}

LinkParameters VRXUtils::GetParams(std::string_view url) {
  const std::size_t query = url.find('?');
  // Without a '?' there are no parameters, and the callers get an empty map.
  if (query == std::string_view::npos) return {};
  return KeyValueStringToDict(url.substr(query + 1), "&");
}

std::string VRXUtils::MyEscapeURL(std::string_view text) { return UrlEscape::percentEncode(text); }

// Returns a view into the caller's text, not a copy, so that text has to outlive the result.
std::string_view VRXUtils::TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Accepts blanks around the number and one leading sign, and nothing else: "+7" and " -12 " read,
// while "1.5", "1 000" and a sign alone do not.
std::optional<std::int32_t> VRXUtils::ReadInt(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Tested after every digit, so the 64-bit value cannot overflow however long the text is. The
    // limit is one above the 32-bit maximum because -2147483648 is valid; the same magnitude
    // without the minus sign is refused after the loop.
    if (magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(signedValue);
}

// Accepts "true" and "false" in any letter case. "1" and "0" are not read as booleans here.
std::optional<bool> VRXUtils::ReadBool(std::string_view text) {
  const std::string word = lowerAscii(TrimBlanks(text));
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

bool VRXUtils::UpdateIntPlayerDataFromDeeplink(const LinkParameters& parameters, std::string_view key,
                                               std::int32_t& out) {
  // Cleared before the read, so a failure leaves 0 and not the value of an earlier key.
  // HasPromoExpired counts on this: it ignores the result and takes 0 as a date long past.
  out = 0;
  const std::string* v = value(parameters, key);
  const auto read = v ? ReadInt(*v) : std::nullopt;
  if (!read) return false;
  out = *read;
  return true;
}

bool VRXUtils::UpdateBoolPlayerDataFromDeeplink(const LinkParameters& parameters, std::string_view key, bool& out) {
  out = false;
  const std::string* v = value(parameters, key);
  const auto read = v ? ReadBool(*v) : std::nullopt;
  if (!read) return false;
  out = *read;
  return true;
}

bool VRXUtils::UpdateStringPlayerDataFromDeeplink(const LinkParameters& parameters, std::string_view key,
                                                  std::string& out) {
  // Returns true for a key that is present but empty; only a missing key gives false.
  out.clear();
  const std::string* v = value(parameters, key);
  if (!v) return false;
  out = *v;
  return true;
}

// Links -------------------------------------------------------------------------------------------

void VRXUtils::handleDeepLink(const LinkParameters& parameters, bonusCongrats* congratsPanel, bool checkIfPromoExpired,
                              bool checkUserID, bool showErrorMessage) {
  // A failing link ends here with a log line, and the caller carries on. Whatever the link had
  // already changed before the exception stays changed.
  try {
    executeDeepLink(parameters, congratsPanel, checkIfPromoExpired, checkUserID, showErrorMessage);
  } catch (const std::exception& e) {
    log::warning(std::string("links: a link failed: ") + e.what());
  }
}

void VRXUtils::executeDeepLink(const LinkParameters& parameters, bonusCongrats* congratsPanel, bool checkIfPromoExpired,
                               bool checkUserID, bool showErrorMessage) {
  // An empty map is ignored before the player check, so it brings up no error message.
  if (parameters.empty()) return;
  // Whatever the link records and grants reaches the disk in one flush, when it is done.
  PlayerData::SaveScope oneFlush;
  // The player check stands ahead of the panel setup and of every action, so a link meant for
  // someone else grants nothing.
  if (checkUserID && !IsCorrectUserID(parameters)) {
    log::info("links: a link for another player is refused");
    drawInvalidMessage(congratsPanel, showErrorMessage);
    return;
  }
  const std::string* type = value(parameters, PARAM_URL_TYPE);
  if (!type) return;
  if (congratsPanel) {
    // Clears the close actions added earlier before this link adds its own; otherwise a restart
    // asked for by one link would also follow the next.
    congratsPanel->removeAddedCloseActions();
    bool restart = false;
    if (UpdateBoolPlayerDataFromDeeplink(parameters, PARAM_RESTART_ON_CLOSE, restart) && restart)
      congratsPanel->addRestartAppOnClose();
  } else {
    noPanel("setting up its close button");
  }
  // lowerAscii returns a temporary and TrimBlanks a view into it, so the std::string copy has to
  // be made within this same expression.
  const std::string action(TrimBlanks(lowerAscii(*type)));
  std::int32_t count = 0;
  if (action == "zibbo:email") {
    openMail(parameters);
  } else if (action == "goodies") {
    const std::string* product = value(parameters, "productid");
    // Both the product and a readable count are needed. The id is trimmed but keeps its letter
    // case, unlike the action name.
    if (product && UpdateIntPlayerDataFromDeeplink(parameters, "productcount", count))
      giveGoodie(TrimBlanks(*product), count);
  } else if (action == "coins") {
    if (UpdateIntPlayerDataFromDeeplink(parameters, "amount", count)) GameInventory::giveCurrency(count);
  } else if (action == "bonusmessage") {
    showBonusMessage(parameters, congratsPanel);
  } else if (action == "bonuspack") {
    grantBonusPackLink(parameters, congratsPanel, checkIfPromoExpired);
  } else if (action == "migrateuser") {
    ProfileMigration::Apply(parameters, congratsPanel, checkIfPromoExpired, showErrorMessage);
  } else if (action == "load_game") {
    DescribedGame::Load(parameters, congratsPanel);
  } else {
    log::info("links: unknown \"url_type\"; refused as expired");
    // The fixed true shows this refusal even when the caller asked for no error messages.
    drawExpiredMessage(congratsPanel, false, true);
  }
}

bool VRXUtils::IsCorrectUserID(const LinkParameters& parameters) {
  const std::string* id = value(parameters, PARAM_USER_ID);
  // An empty id would match a player who never signed in to the cloud.
  if (!id || id->empty()) return false;
  // Either id will do: the one stored on the device or the one from the cloud sign-in.
  return *id == PlayerData::userId || *id == PlayerData::CloudAuthUserId();
}

// True means the link must be refused, for whichever reason: no code, a code that cannot be
// recorded, a past date, or an earlier use. promoHasBeenUsed is set only in the last case, so that
// the player can be told the difference. With the save flag on, a false result has also recorded
// the code, and a second call with the same parameters would then return true.
bool VRXUtils::HasPromoExpired(const LinkParameters& parameters, bool savePromoUsedIfNotExpired,
                               bool& promoHasBeenUsed) {
  promoHasBeenUsed = false;
  std::int32_t expiration = 0;
  UpdateIntPlayerDataFromDeeplink(parameters, PARAM_EXPIRATION_DATE, expiration);
  const std::string* code = value(parameters, PARAM_PROMO_CODE);
  if (!code) return true;
  if (code->empty() || code->find(PlayerPrefsEx::delimiter) != std::string::npos) {
    // The profile cannot record such a code, so it would pay every time.
    log::warning("links: a promo code that is empty or holds '|' is refused");
    return true;
  }
  const std::int32_t today = GetTodaysDateAsDateID();
  // Date ids compare like dates, and the expiration day itself still counts as valid. A missing or
  // unreadable expiration is 0 and ends here.
  if (expiration < today) return true;
  // What is stored is the expiration date, not the day of use. On 20240310 a code that expires on
  // 20240315 is recorded as 20240315, and from then on that value is not below today, so the code
  // is used. On 20240316 the record no longer blocks it, and a link with the same code and a later
  // expiration works again.
  promoHasBeenUsed = PlayerData::GetLastUsedExpirationDateIDForPromoCode(*code) >= today;
  if (!promoHasBeenUsed && savePromoUsedIfNotExpired)
    PlayerData::SaveLastUsedExpirationDateIDForPromoCode(*code, expiration);
  // The date has already passed its check, so an earlier use is the only reason left to refuse.
  return promoHasBeenUsed;
}

void VRXUtils::drawInvalidMessage(bonusCongrats* congratsPanel, bool showErrorMessage) {
  if (showErrorMessage) DrawInfoMessage(congratsPanel, TITLE_INVALID, TEXT_INVALID);
}

void VRXUtils::drawExpiredMessage(bonusCongrats* congratsPanel, bool promoHasBeenUsed, bool showErrorMessage) {
  if (!congratsPanel) {
    if (showErrorMessage) noPanel("the refusal message");
    return;
  }
  // Open panels are hidden even when the refusal itself is not to be shown.
  congratsPanel->hidePanels();
  if (!showErrorMessage) return;
  congratsPanel->setMessageTitle(TITLE_INVALID);
  congratsPanel->setMessageDescription(promoHasBeenUsed ? TEXT_USED_ONCE : TEXT_EXPIRED);
  congratsPanel->showCongratsPanel();
}

// Grants ------------------------------------------------------------------------------------------

void VRXUtils::GrantBonusPack(const LinkParameters* parameters, bonusCongrats* congratsPanel,
                              GameManager* gameManager) {
  if (!parameters) return;
  // Holds back the writes of all the grants below so that they reach the disk together when the
  // function ends.
  PlayerData::SaveScope oneFlush;
  std::int32_t count = 0;
  if (UpdateIntPlayerDataFromDeeplink(*parameters, "coins", count)) GameInventory::giveCurrency(count);
  const bool showMessage = showMessageOn(*parameters);
  for (std::string_view key : kGrantedGoodies)
    if (UpdateIntPlayerDataFromDeeplink(*parameters, key, count)) giveGoodie(key, count);
  // The presence of the key is enough; its value is not read. The revive goes to the first
  // playfield in the list and is skipped when there is no game manager, no playfield or no board.
  if (parameters->contains("revive") && gameManager && !gameManager->gameplayManagerArray.empty()) {
    GameplayManager* playfield = gameManager->gameplayManagerArray.front().get();
    if (playfield && playfield->zibboBoard) playfield->zibboBoard->OnGrantRewardedVideoRevive();
  }
  grantUnlimitedLives(*parameters);
  grantLives(*parameters);
  if (showMessage) drawCongratsMessage(*parameters, congratsPanel);
}

void VRXUtils::GrantBonusPack(
    const std::optional<std::string>& messageTitle, const std::optional<std::string>& messageDescription,
    bool showMessage, const std::optional<std::string>& coinsToGrant, const std::optional<std::string>& wildcardToGrant,
    const std::optional<std::string>& bombToGrant, const std::optional<std::string>& jokerToGrant,
    const std::optional<std::string>& dangerBarToGrant, const std::optional<std::string>& pushRoofToGrant,
    const std::optional<std::string>& wildcardBoosterToGrant, const std::optional<std::string>& bombBoosterToGrant,
    const std::optional<std::string>& jokerBoosterToGrant, const std::optional<std::string>& livesToGrant,
    const std::optional<std::string>& unlimittedLivesSecondsToGrant, bonusCongrats* bonusCongratsPanel) {
  // Written as "1" or "0" because showMessageOn compares with exactly that text.
  LinkParameters bonus{{std::string(PARAM_SHOW_MESSAGE), showMessage ? "1" : "0"}};
  // The table points at the caller's optionals instead of copying them. An amount that is not set
  // gets no entry in the map, so it is neither granted nor shown.
  const std::array<std::pair<std::string_view, const std::optional<std::string>*>, 13> entries = {{
      {"coins", &coinsToGrant},
      {"wildcard", &wildcardToGrant},
      {"bomb", &bombToGrant},
      {"joker", &jokerToGrant},
      {"danger_bar", &dangerBarToGrant},
      {"push_roof", &pushRoofToGrant},
      {"lives", &livesToGrant},
      {"unlimited_lives", &unlimittedLivesSecondsToGrant},
      {MESSAGE_TITLE_KEY, &messageTitle},
      {"wildcard_booster", &wildcardBoosterToGrant},
      {"bomb_booster", &bombBoosterToGrant},
      {"joker_booster", &jokerBoosterToGrant},
      {MESSAGE_DESCRIPTION_KEY, &messageDescription},
  }};
  for (const auto& [key, text] : entries)
    if (*text) bonus.insert_or_assign(std::string(key), **text);
  // Without a game manager this form cannot revive a board; everything else follows the path of a
  // grant that came as parameters.
  GrantBonusPack(&bonus, bonusCongratsPanel, nullptr);
}

std::string VRXUtils::AmountText(std::string_view amount) {
  std::string padded(amount);
  // Pads on the right to keep short amounts equally wide: "5" becomes "x5" and two blanks, "250"
  // becomes "x250". Longer amounts are kept whole.
  if (padded.size() < 3) padded.append(3 - padded.size(), ' ');
  return "x" + padded;
}

// Picks the largest unit that fits and drops the remainder: 45 gives "45S", 90 gives "1M" and a
// blank, 7200 gives "2H" and a blank. 215999 seconds, one short of 60 hours, is the last value
// shown in hours, as "59H"; from 216000 on the plain number of seconds appears in the amount form,
// "x216000".
std::string VRXUtils::UnlimitedLivesText(std::int32_t seconds) {
  std::string text;
  if (seconds < 60)
    text = TextFormat::integer(seconds) + "S";
  else if (seconds < 3600)
    text = TextFormat::integer(seconds / 60) + "M";
  else if (seconds <= 215999)
    text = TextFormat::integer(seconds / 3600) + "H";
  else
    return AmountText(TextFormat::integer(seconds));
  if (text.size() < 3) text.append(3 - text.size(), ' ');
  return text;
}

void VRXUtils::drawCongratsMessage(const LinkParameters& parameters, bonusCongrats* congratsPanel) {
  if (!congratsPanel) {
    noPanel("the congratulations message");
    return;
  }
  congratsPanel->hidePanels();
  // These rows show the link's own text, and a row whose key is missing is not set. The two lives
  // rows below show the number that was read instead, and only when it is above zero.
  for (const PanelRow& row : kCongratsRows)
    if (const std::string* v = value(parameters, row.key)) (congratsPanel->*row.set)(AmountText(*v));
  std::int32_t count = 0;
  if (UpdateIntPlayerDataFromDeeplink(parameters, "unlimited_lives", count) && count > 0)
    congratsPanel->setUnlimitedLifeBonusAmount(UnlimitedLivesText(count));
  // The count shown is capped at the configured maximum: with a maximum of 5, a link with 10 lives
  // displays "x5".
  if (UpdateIntPlayerDataFromDeeplink(parameters, "lives", count) && count > 0)
    congratsPanel->setLifeBonusAmount(
        AmountText(TextFormat::integer(std::min(count, RemoteConfigSettings::MaxLives()))));
  const std::string* title = value(parameters, MESSAGE_TITLE_KEY);
  const std::string* description = value(parameters, MESSAGE_DESCRIPTION_KEY);
  // The explicit string_view gives both branches one type without copying. The view leads into the
  // parameters, which outlive this call.
  congratsPanel->setMessageTitle(title ? std::string_view(*title) : TITLE_CONGRATULATIONS);
  congratsPanel->setMessageDescription(description ? std::string_view(*description) : TEXT_CONGRATULATIONS);
  congratsPanel->showCongratsPanel();
}

void VRXUtils::DrawInfoMessage(bonusCongrats* congratsPanel, std::string_view title, std::string_view description) {
  if (!congratsPanel) {
    noPanel("a message");
    return;
  }
  // Hiding comes first so that nothing from an earlier message is still open when this one is
  // shown.
  congratsPanel->hidePanels();
  congratsPanel->setMessageTitle(title);
  congratsPanel->setMessageDescription(description);
  congratsPanel->showCongratsPanel();
}

// Dynamic links -----------------------------------------------------------------------------------

void VRXUtils::handleDynamicLinkReceived(DynamicLinks* /*sender*/, const ReceivedDynamicLink* received,
                                         bonusCongrats* bonusCongratsPanel) {
  if (!received || !received->url || received->url->empty()) return;
  // The outer link only carries the encrypted text; the parameters that are acted on come from
  // inside it.
  const LinkParameters outer = GetParams(*received->url);
  const std::string* encrypted = value(outer, PARAM_ENCRYPTED);
  if (!encrypted) {
    log::info("dynamic links: a link without \"v\" is ignored");
    return;
  }
  try {
    // GetParams has already decoded the value once; this second pass undoes a link that was
    // escaped twice.
    const std::string text =
        UrlCryptography::OpenSSLDecrypt(UrlEscape::percentDecode(*encrypted), RemoteConfigSettings::EncryptionKey());
    // Calls executeDeepLink and not handleDeepLink, so that an exception from the action reaches
    // the catch below and the player sees a refusal. The three flags switch on the promo check,
    // the player check and the error messages.
    executeDeepLink(KeyValueStringToDict(text), bonusCongratsPanel, true, true, true);
  } catch (const std::exception& e) {
    // The reasons name the step that failed, never the passphrase or the link's text.
    log::warning(std::string("dynamic links: a link is refused: ") + e.what());
    drawExpiredMessage(bonusCongratsPanel, false, true);
  }
}

}  // namespace zibbo

// The pre-game rewarded-video offer -------------------------------------------------------------

#include "online/AnalyticsComponent.h"
#include "online/ads/rewardedVideoOffer.h"

namespace zibbo {

// Fills the offer panel from the parameters and then changes them: the caller's map leaves with
// the congratulation texts as its title and description. A null panel leaves the map untouched.
void VRXUtils::drawRewardedVideoOfferMessage(LinkParameters& parameters, rewardedVideoOffer* rewardedVideoOfferPanel) {
  if (!rewardedVideoOfferPanel) return;
  rewardedVideoOffer& panel = *rewardedVideoOfferPanel;
  panel.hidePanels();
  using Setter = void (rewardedVideoOffer::*)(const std::string&);
  static constexpr std::pair<const char*, Setter> rows[] = {
      {"wildcard", &rewardedVideoOffer::setWildcardBonusAmount},
      {"bomb", &rewardedVideoOffer::setBombBonusAmount},
      {"joker", &rewardedVideoOffer::setJokerBonusAmount},
      {"danger_bar", &rewardedVideoOffer::setDangerBarBonusAmount},
      {"push_roof", &rewardedVideoOffer::setPushRoofBonusAmount},
      {"coins", &rewardedVideoOffer::setCoinBonusAmount},
      {"bomb_booster", &rewardedVideoOffer::setBombBoosterBonusAmount},
      {"wildcard_booster", &rewardedVideoOffer::setWildcardBoosterBonusAmount},
      {"joker_booster", &rewardedVideoOffer::setJokerBoosterBonusAmount},
  };
  for (const auto& [key, set] : rows)
    if (auto it = parameters.find(key); it != parameters.end()) (panel.*set)(AmountText(it->second));

  const auto title = parameters.find(MESSAGE_TITLE_KEY);
  const auto description = parameters.find(MESSAGE_DESCRIPTION_KEY);
  // Title and description are both required. Without either, the panels stay hidden, the map keeps
  // its texts and no impression is reported, although the amount rows have already been set.
  if (title == parameters.end() || description == parameters.end()) return;
  panel.setMessageTitle(title->second);
  panel.setMessageDescription(description->second);
  panel.showRewardedVideoOfferPanel();
  // What the reward message after the video says.
  title->second = TITLE_CONGRATULATIONS;
  // Replaced only after the panel has been given the offer's own texts, and before setOnClick
  // receives the map, so the click carries the reward's wording and not the offer's.
  description->second = TEXT_CONGRATULATIONS;
  panel.setOnClick(parameters);
  AnalyticsComponent::RewardedVideoOfferOnGameStartImpression();
}

}  // namespace zibbo

// Push messages -----------------------------------------------------------------------------------

#include "core/Settings.h"
#include "engine/GameObject.h"
#include "frontend/panels/RateUsMessage.h"
#include "services/Messaging.h"

namespace zibbo {

std::string VRXUtils::FollowPage() {
  const Settings* settings = Services::find<Settings>();
  // The default page serves both when there are no settings and when the settings hold no value
  // for the key.
  return settings ? settings->getString(Settings::kFollowPage, DEFAULT_FOLLOW_PAGE) : std::string(DEFAULT_FOLLOW_PAGE);
}

void VRXUtils::handleFCMMessageReceived(Messaging* /*sender*/, const PushMessage* message,
                                        bonusCongrats* bonusCongratsPanel) {
  if (!message) return;
  const bool opened = message->notificationOpened;
  std::string campaign;
  if (const std::string* deeplink = message->value("deeplink")) {
    // A link may wrap another one in "target_url". The inner parameters then replace the outer
    // ones entirely, so the campaign too is read from the inner link. `target` points into the old
    // map and must not be used after the assignment.
    LinkParameters parameters = GetParams(*deeplink);
    if (const std::string* target = value(parameters, "target_url"))
      parameters = GetParams(UrlEscape::urlDecode(*target));
    if (const std::string* tag = value(parameters, "campaign")) campaign = *tag;
    // A message that comes while the game is open is only reported.
    if (opened)
      handleDeepLink(parameters, bonusCongratsPanel,
                     parameters.contains(PARAM_EXPIRATION_DATE) && parameters.contains(PARAM_PROMO_CODE), false, true);
  }
  // Reported for every message, with or without a link; the campaign stays empty when none is
  // named. Since handleDeepLink catches standard exceptions, a link that fails that way does not
  // prevent the report.
  AnalyticsComponent::GotPushNotification(campaign, opened, message->from, message->collapseKey, message->messageId);
}

void VRXUtils::handleFCMSilentMessageReceived(Messaging* /*sender*/, const PushMessage* message,
                                              GameObject* rateUsMessagePanel,
                                              std::shared_ptr<const Sprite> imageSprite) {
  if (!message || !rateUsMessagePanel) return;
  RateUsMessage* panel = rateUsMessagePanel->GetComponent<RateUsMessage>();
  if (!panel) return;
  // The fallback replaces only a missing key; a key sent with an empty value stays empty.
  const auto text = [&](std::string_view key, std::string_view absent = {}) {
    const std::string* v = message->value(key);
    return v ? *v : std::string(absent);
  };
  struct Button {
    std::string text, actionType, url, textColorHex, background;
  };
  const std::string follow = FollowPage();
  // Builds the keys from the button's number: "1" reads button1Text, button1ActionType,
  // button1URL, button1TextColorHex and button1BGColor. A missing URL becomes the follow page,
  // while a missing text or action type stays empty.
  const auto button = [&](std::string_view n) {
    const std::string key = "button" + std::string(n);
    return Button{text(key + "Text"), text(key + "ActionType"), text(key + "URL", follow),
                  text(key + "TextColorHex", "127835FF"), text(key + "BGColor", "yellow")};
  };
  const Button b1 = button("1"), b2 = button("2");
  // The sprite is moved into the call, so imageSprite must not be used afterwards. A false result
  // is only logged.
  if (!panel->ShowCustomMessageThatOpensURL(text("title"), text("description"), b1.text, b1.actionType, b1.url,
                                            b1.textColorHex, b1.background, b2.text, b2.actionType, b2.url,
                                            b2.textColorHex, b2.background, std::move(imageSprite)))
    log::warning("push: a silent message is not shown");
}

}  // namespace zibbo
