/*
 * Turns game happenings into analytics events and user properties, and keeps the activity record
 * that some of them depend on. The static operations build a parameter list and pass it to send(),
 * which hands it to the analytics service or writes it to the log. OnEnable starts the cloud side
 * and makes the first activity check; LogNewGame and LogLevelEnded repeat that check before their
 * own events. What has to outlast a run, such as the last time played and the prediction flags, is
 * kept in PlayerData. Several operations also move the player between push topics.
 */
#include "online/AnalyticsComponent.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/modes/Tutorial.h"
#include "online/ads/AdConstraintChecker.h"
#include "online/cloud/CloudAppManager.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/push/PushTopicManager.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "profile/PlayerData.h"
#include "profile/UserProfile.h"
#include "puzzles/Puzzle.h"

namespace zibbo {

namespace {

using A = AnalyticsService;

AnalyticsParameter text(std::string_view name, std::string_view value) {
  return {std::string(name), std::string(value)};
}
// The 64-bit type picks the integer alternative of the parameter's value, as the double in real()
// picks the floating-point one; logged() tells them apart by that type.
AnalyticsParameter number(std::string_view name, std::int64_t value) { return {std::string(name), value}; }
AnalyticsParameter real(std::string_view name, double value) { return {std::string(name), value}; }
AnalyticsParameter flag(std::string_view name, bool value) { return text(name, value ? "True" : "False"); }
template <typename E>
AnalyticsParameter member(std::string_view name, E value) {
  return text(name, enumName(value));
}

// The first `count` characters of UTF-8 text, never cutting one in half.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
  // i counts bytes and n counts characters. For a text that starts with a two-byte letter and a
  // count of 1, i ends at 2, so the letter stays whole. A text shorter than count comes back
  // complete.
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < count; ++n) {
    // Steps over the lead byte, then over the continuation bytes, whose top two bits are 10.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

// A parameter as the log shows it: name="text" or name=number.
std::string logged(const AnalyticsParameter& p) {
  if (const auto* s = std::get_if<std::string>(&p.value)) return p.name + "=\"" + *s + "\"";
  if (const auto* i = std::get_if<std::int64_t>(&p.value)) return p.name + "=" + std::to_string(*i);
  // Without a format argument, to_chars writes the shortest text that reads back as the same
  // double, which fits easily in 64 characters. It adds no terminating zero, so the string is
  // built from the returned end pointer.
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(p.value)).ptr;
  return p.name + "=" + std::string(buffer, end);
}

const Clock& clock() { return Services::get<Clock>(); }

}  // namespace

// The one way out for events. The service is looked up at each call, so events sent before it is
// registered go to the log and later ones go to the service.
void AnalyticsComponent::send(std::string_view event, const AnalyticsParameters& parameters) {
  if (AnalyticsService* service = Services::find<AnalyticsService>()) {
    service->logEvent(event, parameters);
    return;
  }
  std::string line = "analytics: " + std::string(event);
  // Keeps the order of the list, giving for example: analytics: cinematic_video_play
  // cinematic_Index=2
  for (const auto& p : parameters) line += " " + logged(p);
  log::debug(line);
}

void AnalyticsComponent::setUserProperty(std::string_view name, std::string_view value) {
  if (AnalyticsService* service = Services::find<AnalyticsService>()) {
    service->setUserProperty(name, value);
    return;
  }
  log::debug("analytics: user property " + std::string(name) + "=\"" + std::string(value) + "\"");
}

// Component ------------------------------------------------------------------------------------

void AnalyticsComponent::OnEnable() {
  // Enabling the component again must not start the cloud side or check the activity a second
  // time.
  if (activated_) return;
  activated_ = true;
  world().DontDestroyOnLoad(&gameObject());
  InitializeCloud();
  CheckActivity();
  // Has to follow CheckActivity, which can clear newPlayer: a player who returns on a later day
  // after more than an hour is no longer new here and gets no install topics.
  if (PlayerData::newPlayer && PlayerData::FcmActivated()) PushTopicManager::instance().SubscribeNewInstall();
}

// Start and user -------------------------------------------------------------------------------

void AnalyticsComponent::InitializeCloud() {
  // Only hands over the callback; CloudAppManager decides when it runs, so OnEnable cannot count
  // on the user id being set when this returns.
  CloudAppManager::InitializeCloudAsyncWorkaround(InitializeCloudAnalytics);
}

void AnalyticsComponent::InitializeCloudAnalytics() {
  if (AnalyticsService* service = Services::find<AnalyticsService>()) service->setCollectionEnabled(true);
  SetUserID();
}

void AnalyticsComponent::SetUserID() {
  const std::string cloudId = PlayerData::CloudAuthUserId();
  // Both branches become views so that the choice has a single type and copies no string. cloudId
  // is a local, so its view stays valid for the whole call.
  SetUserID(cloudId.empty() ? std::string_view(PlayerData::userId) : std::string_view(cloudId));
}

void AnalyticsComponent::SetUserID(std::string_view userID) {
  if (userID.empty()) return;
  if (AnalyticsService* service = Services::find<AnalyticsService>()) {
    service->setUserId(userID);
    return;
  }
  // Leaves the id itself out of the log, while send() and setUserProperty() do print their values.
  log::debug("analytics: user id set");
}

void AnalyticsComponent::SetAppModeUserProperty() {
  setUserProperty("app_mode", PlayerData::UsingStoryQuestMode() ? "story_quest" : "title_manager");
}

// Compares the present with the last stored activity and updates three things from it: the active
// days, the number of sessions and the time of last activity. It runs at start-up and at the start
// and end of games, so a day change during a long run is noticed too.
void AnalyticsComponent::CheckActivity() {
  const DateTime now = clock().localNow();
  // The ticks were stored from local time at the end of an earlier call, so they are read back as
  // local; another kind would shift the day boundary.
  const DateTime last = DateTime::fromTicks(PlayerData::lastTimePlayed(), DateTimeKind::Local);
  const TimeSpan elapsed = now - last;
  // Calendar days count, not hours: activity at 23:59 and again at 00:01 is a new day after two
  // minutes. A clock moved back to an earlier date counts nothing.
  if (now.date() > last.date()) {
    // A gap of any length adds one day, so this counts days with activity rather than days gone
    // by. The first six each send their own event, TotalActiveDays_1 to TotalActiveDays_6.
    const std::int32_t days = PlayerData::ActiveDaysCount() + 1;
    PlayerData::setActiveDaysCount(days);
    if (days <= 6) send(TextFormat::formatOr("TotalActiveDays_{0}", {TextFormat::integer(days)}, {}));
    // The previous activity's day, not today's.
    PlayerData::setLastActiveDateID(DailyGameLeaderboard::GetDateAsString(last));
    // Needs both a new date and more than an hour since the last activity, so someone who plays
    // across midnight with short gaps stays a new player.
    if (PlayerData::newPlayer && elapsed > TimeSpan::fromSeconds(3600)) PlayerData::newPlayer = false;
    // A minimum date is treated as no install date, and no install-day event is sent. Otherwise
    // the install day is day 0: installed on the 10th and active on the 12th gives ActiveOnDay2.
    // Only days 0 to 6 are sent.
    if (!PlayerData::installDate.isMin()) {
      const int sinceInstall = (clock().utcNow().date() - PlayerData::installDate.date()).days();
      // A clock set back before the install day names no day.
      if (sinceInstall >= 0 && sinceInstall < 7)
        send(TextFormat::formatOr("ActiveOnDay{0}", {TextFormat::integer(sinceInstall)}, {}));
    }
  }
  // Measured from the previous check, not from the start of a session. A gap of 31 minutes adds a
  // session; one of exactly 30 minutes does not.
  if (elapsed > TimeSpan::fromSeconds(30 * 60)) PlayerData::setNumberOfSessions(PlayerData::NumberOfSessions() + 1);
  // Comes after all the comparisons, which need the old value, and runs on every call, even when
  // neither the day nor the session changed.
  PlayerData::setLastTimePlayed(now.ticks());
  if (PlayerData::FcmActivated()) PushTopicManager::instance().SubscribeActivity();
}

// Builds the name from the mode first, then lets the game of the day extend it. puzzleNumber is
// output only: whatever the caller had in it is overwritten.
std::string AnalyticsComponent::GetLevelName(GameModeEnum mode, GameManagerInterface* manager,
                                             std::int32_t& puzzleNumber) {
  std::string name;
  // Modes that set no number, such as Classic and TimeAttack, report 0.
  puzzleNumber = 0;
  // Both the manager and its puzzle may be null; the number then stays 0.
  const Puzzle* puzzle = manager ? manager->puzzle() : nullptr;
  // Phase 2, step 3 with the prefix "Story: " gives "Story: 2-3".
  auto phaseStep = [](std::string_view prefix, const Story& script) {
    return std::string(prefix) + TextFormat::integer(script.phase) + "-" + TextFormat::integer(script.step);
  };
  switch (mode) {
    case GameModeEnum::Classic:
      name = "Normal";
      break;
    case GameModeEnum::TimeAttack:
      name = "Time Attack";
      break;
    case GameModeEnum::Puzzle:
      puzzleNumber = puzzle ? puzzle->puzzleNumber : 0;
      name = "Puzzle " + TextFormat::integer(puzzleNumber);
      break;
    case GameModeEnum::Story: {
      const Story* story = manager ? manager->story() : nullptr;
      name = story ? phaseStep("Story: ", *story) : "Story:";
      puzzleNumber = puzzle ? puzzle->puzzleNumber : 0;
      break;
    }
    case GameModeEnum::Tutorial: {
      const Tutorial* tutorial = manager ? manager->tutorial() : nullptr;
      name = tutorial ? phaseStep("Tutorial: ", *tutorial) : "Tutorial";
      break;
    }
    case GameModeEnum::StoryQuest:
      // The level comes from the StoryQuest singleton, so this mode has its number even without a
      // manager.
      puzzleNumber = StoryQuest::Instance().level();
      name = "StoryQuest: " + TextFormat::integer(puzzleNumber);
      break;
    // Not a playable mode here; the name stays empty.
    case GameModeEnum::Max:
      break;
  }
  // Applies on top of any mode: a Classic game with seed 1234 becomes "Normal_1234". With a
  // manager the number becomes the games won in a row, replacing a puzzle or level number set
  // above.
  if (GameSetup::isGameOfTheday) {
    name = TextFormat::formatOr("{0}_{1}", {name, TextFormat::integer(GameSetup::gameOfTheDaySeed)}, name);
    if (manager) puzzleNumber = manager->gameStats().gamesWonInARow;
  }
  return name;
}

// Start-up, remote settings and push ------------------------------------------------------------

void AnalyticsComponent::RemoteConfigTimedOutFirstTimeFetched() {
  setUserProperty("GenericParam1", "first_rc_timed_out");
  send("RC_timed_out_first_run");
}

void AnalyticsComponent::RemoteConfigSucceededFirstTimeFetched() {
  setUserProperty("GenericParam1", "first_rc_success");
  send("RC_succeeded_first_run");
}

// The experiment properties are set again after every activation, changed or not, while the
// prediction events below go out only on a change.
void AnalyticsComponent::OnRemoteConfigActivateFetch() {
  setUserProperty("Experiment1", RemoteConfigSettings::Experiment1());
  setUserProperty("Experiment2", RemoteConfigSettings::Experiment2());
  setUserProperty("Experiment3", RemoteConfigSettings::Experiment3());
  setUserProperty("Experiment4", RemoteConfigSettings::Experiment4());
  setUserProperty("Experiment5", RemoteConfigSettings::Experiment5());
  fireAndSavePerdictionChangedEvents();
}

// Reports the difference between the fetched predictions and the ones saved in the profile. If
// remote is true and saved is false, the "predicted" event is sent; the other way round sends the
// "canceled" one. A repeated fetch with the same values sends nothing.
void AnalyticsComponent::fireAndSavePerdictionChangedEvents() {
  // All five entries of a row must belong to the same prediction; a mixed row would save one flag
  // under another's comparison and report it again at the next fetch.
  struct Flag {
    bool (*remote)();
    bool (*saved)();
    void (*save)(bool);
    const char* predicted;
    const char* canceled;
  };
  static constexpr Flag flags[] = {
      {RemoteConfigSettings::PredictChurn, PlayerData::PredictChurn, PlayerData::setPredictChurn, "churn_predicted",
       "churn_prediction_canceled"},
      {RemoteConfigSettings::PredictNotChurn, PlayerData::PredictNotChurn, PlayerData::setPredictNotChurn,
       "not_churn_predicted", "not_churn_prediction_canceled"},
      {RemoteConfigSettings::PredictSpend, PlayerData::PredictSpend, PlayerData::setPredictSpend, "spend_predicted",
       "spend_prediction_canceled"},
      {RemoteConfigSettings::PredictNotSpend, PlayerData::PredictNotSpend, PlayerData::setPredictNotSpend,
       "not_spend_predicted", "not_spend_prediction_canceled"},
      {RemoteConfigSettings::PredictWillMakeIAP, PlayerData::PredictWillMakeIAP, PlayerData::setPredictWillMakeIAP,
       "will_make_iap_predicted", "will_make_iap_prediction_canceled"},
      {RemoteConfigSettings::PredictNotWillMakeIAP, PlayerData::PredictNotWillMakeIAP,
       PlayerData::setPredictNotWillMakeIAP, "not_will_make_iap_predicted", "not_will_make_iap_prediction_canceled"},
      {RemoteConfigSettings::PredictWatchRVToEnd, PlayerData::PredictWatchRVToEnd, PlayerData::setPredictWatchRVToEnd,
       "watch_rv_to_end_predicted", "watch_rv_to_end_prediction_canceled"},
      {RemoteConfigSettings::PredictNotWatchRVToEnd, PlayerData::PredictNotWatchRVToEnd,
       PlayerData::setPredictNotWatchRVToEnd, "not_watch_rv_to_end_predicted",
       "not_watch_rv_to_end_prediction_canceled"},
  };
  // All remote flags first, then all saved ones, as one consistent picture.
  bool remote[std::size(flags)];
  bool saved[std::size(flags)];
  for (std::size_t i = 0; i < std::size(flags); ++i) remote[i] = flags[i].remote();
  for (std::size_t i = 0; i < std::size(flags); ++i) saved[i] = flags[i].saved();
  for (std::size_t i = 0; i < std::size(flags); ++i) {
    if (remote[i] == saved[i]) continue;
    // Saving is what keeps the same change from being reported again after the next fetch.
    flags[i].save(remote[i]);
    send(remote[i] ? flags[i].predicted : flags[i].canceled);
  }
}

void AnalyticsComponent::RemoteConfigFetchTaskStatus(std::string_view fetchStatus, std::string_view extraData) {
  send("RC_fetch_status", {text("fetch_status", fetchStatus), text("fetch_extra_data", extraData)});
}

void AnalyticsComponent::ErrorDetected(std::string_view error) {
  // The limit counts UTF-8 characters, not bytes, so a text in a non-Latin script can be longer
  // than 100 bytes.
  send("error_detected", {text("error", firstCharacters(error, kMaxErrorLength))});
}

void AnalyticsComponent::OnFCMTokenReceived(std::string_view oldToken, std::string_view newToken) {
  // An empty token leaves the earlier user properties as they are.
  if (newToken.empty()) return;
  if (oldToken != newToken) {
    // splitStringIntoChunks returns exactly as many pieces as asked for, so both indexes exist
    // even for a one-character token. A token of 163 characters gives 82 and 81.
    const auto halves = splitStringIntoChunks(newToken, 2);
    send("newFCMToken", {text("token0", halves[0]), text("token1", halves[1])});
  }
  // Joined in order, Token0 to Token4 give the whole token; 163 characters split into four pieces
  // of 33 and one of 31. Empty pieces are set too, so a shorter token leaves no remains of a
  // longer one.
  const auto chunks = splitStringIntoChunks(newToken, 5);
  for (std::size_t i = 0; i < chunks.size(); ++i)
    setUserProperty(TextFormat::formatOr("Token{0}", {TextFormat::integer(static_cast<std::int64_t>(i))}, {}),
                    chunks[i]);
}

std::vector<std::string> AnalyticsComponent::splitStringIntoChunks(std::string_view strToSplit, int numberOfChunks) {
  if (numberOfChunks < 1) throw std::logic_error("AnalyticsComponent:splitStringIntoChunks");
  // The casts come before the division because integer division would round down: 7 bytes in 5
  // pieces would give length 1 and lose two bytes. Here 1.4 rounds up to 2, and the pieces have 2,
  // 2, 2, 1 and 0 bytes. Lengths are in bytes, so a multi-byte character can be split.
  const auto length =
      static_cast<std::size_t>(std::ceil(static_cast<float>(strToSplit.size()) / static_cast<float>(numberOfChunks)));
  std::vector<std::string> chunks;
  chunks.reserve(static_cast<std::size_t>(numberOfChunks));
  std::size_t start = 0;
  for (int i = 0; i < numberOfChunks; ++i) {
    // substr throws when the start lies beyond the end. With 7 bytes in 5 pieces the last start is
    // 8, so the test makes that piece empty instead.
    chunks.emplace_back(start < strToSplit.size() ? strToSplit.substr(start, length) : std::string_view());
    start += length;
  }
  return chunks;
}

void AnalyticsComponent::GotPushNotification(std::string_view campaignTag, bool NotificationOpened,
                                             std::string_view from, std::string_view CollapseKey,
                                             std::string_view MessageId) {
  send("push_action", {text("campaign_tag", campaignTag), flag("notification_opened", NotificationOpened),
                       text("from", from), text("collapse_key", CollapseKey), text("message_id", MessageId)});
}

// Events without parameters ----------------------------------------------------------------------

#define ZIBBO_ANALYTICS_DEFINE(operation, event) \
  void AnalyticsComponent::operation() { send(event); }
// Expands the list from the header into one function body per entry. The same list makes the
// declarations, so a new plain event needs only a new entry there.
ZIBBO_ANALYTICS_PLAIN_EVENTS(ZIBBO_ANALYTICS_DEFINE)
#undef ZIBBO_ANALYTICS_DEFINE

// Games ----------------------------------------------------------------------------------------------

void AnalyticsComponent::LogNewGame(GameModeEnum modeIn, DifficultyEnum diffIn, ZibboSet zibboSetIn, bool retry,
                                    GameManagerInterface* manager) {
  // Comes first so that a new day or session is counted before the game's own event is sent.
  CheckActivity();
  std::int32_t levelNumber = 0;
  // Must run before the parameter list is built, because it also fills levelNumber through the
  // reference.
  const std::string levelName = GetLevelName(modeIn, manager, levelNumber);
  send("new_game",
       {member("difficulty", diffIn), member("mode", modeIn), member("zibbo_set", zibboSetIn), flag("retry", retry),
        text("level_id", levelName), number("level_num", levelNumber), flag("is_gotd", GameSetup::isGameOfTheday)});
}

void AnalyticsComponent::LogLevelEnded(GameModeEnum modeIn, DifficultyEnum diffIn, bool won, std::int32_t score,
                                       float length, std::string_view levelId, std::int32_t levelIdInt,
                                       std::int32_t zibbosUsed, bool quitFromPause) {
  // Also moves the last activity to the end of the game, so the 30-minute gap to the next session
  // is measured from there. The level name and number come from the caller and are not worked out
  // again.
  CheckActivity();
  send("level_ended", {member("difficulty", diffIn), member("mode", modeIn), flag("won", won), number("score", score),
                       real("elapsed_time", length), text("level_id", levelId), number("level_num", levelIdInt),
                       number("zibbos_used", zibbosUsed), flag("quit_from_pause", quitFromPause),
                       flag("is_gotd", GameSetup::isGameOfTheday)});
}

// LogLevelEnded does not touch the ad counters, so neither call stands in for the other.
void AnalyticsComponent::LogEndGame() { AdConstraintChecker::instance().OnGameEnded(); }

void AnalyticsComponent::LaserAwarded(GameModeEnum modeIn, DifficultyEnum diffIn) {
  send("laser_awarded", {member("mode", modeIn), member("difficulty", diffIn)});
}

void AnalyticsComponent::ReviveOfferImpression(bool isFreeOffer) {
  // Free and paid offers are told apart by the event name, not by a parameter.
  send(isFreeOffer ? "revive_free_impression" : "revive_paid_impression");
}

void AnalyticsComponent::ReviveOfferClick(bool isFreeOffer) {
  send(isFreeOffer ? "revive_free_click" : "revive_paid_click");
}

void AnalyticsComponent::BoosterBtnClicked(GoodieTypes boosterType, bool boosterWasMarked, bool boosterLocked,
                                           std::int32_t level, GameModeEnum gameModeEnum, DifficultyEnum difficulty) {
  send("booster_btn_click",
       {member("goodie_type", boosterType), flag("selected", boosterWasMarked), flag("locked", boosterLocked),
        member("mode", gameModeEnum), member("difficulty", difficulty), number("level_num", level)});
}

void AnalyticsComponent::BoosterWithBalanceZeroClicked(GoodieTypes boosterType, std::int32_t level,
                                                       GameModeEnum gameModeEnum, DifficultyEnum difficulty) {
  send("booster_balance_zero_click", {member("goodie_type", boosterType), member("mode", gameModeEnum),
                                      member("difficulty", difficulty), number("level_num", level)});
}

void AnalyticsComponent::PlacedBoosterOnBoard(const Zibbo* zibbo, GameModeEnum gameModeEnum, DifficultyEnum difficulty,
                                              std::int32_t level) {
  send("placed_booster", {number("row", zibbo ? zibbo->row : -1), number("col", zibbo ? zibbo->col : -1),
                          member("zibbo_type", zibbo ? zibbo->type : ZibboTypeEnum::ZIBBO_TYPE_INVALID),
                          member("mode", gameModeEnum), member("difficulty", difficulty), number("level_num", level)});
}

void AnalyticsComponent::FailedToPlaceBoosterOnBoard(GameModeEnum gameModeEnum, DifficultyEnum difficulty,
                                                     std::int32_t level) {
  send("failed_to_place_booster",
       {member("mode", gameModeEnum), member("difficulty", difficulty), number("level_num", level)});
}

// Cinematics -------------------------------------------------------------------------------------------

void AnalyticsComponent::ShowCinematic(std::int32_t cinematicIndex, bool isVideo, std::string_view fileName,
                                       bool audioEnabled) {
  // These switches go out as the numbers 1 and 0; using flag() instead would turn the same
  // parameters into text.
  send("show_cinematic", {number("cinematic_Index", cinematicIndex), number("is_video", isVideo ? 1 : 0),
                          text(A::kParameterItemName, fileName), number("music_on", audioEnabled ? 1 : 0)});
}

void AnalyticsComponent::CinematicVideoPlay(std::int32_t index) {
  send("cinematic_video_play", {number("cinematic_Index", index)});
}

void AnalyticsComponent::CinematicAudioToggle(bool audioEnabled, std::int32_t index) {
  send("cinematic_audio_toggl", {number("music_on", audioEnabled ? 1 : 0), number("cinematic_Index", index)});
}

void AnalyticsComponent::CinematicSkipFrame(std::int32_t index, std::int64_t srcFrame, std::int64_t destFrame) {
  send("cinematic_skip_frame", {number("cinematic_Index", index), number(A::kParameterDestination, srcFrame),
                                number(A::kParameterDestination, destFrame)});
}

void AnalyticsComponent::CinematicSceneRemoved(std::int32_t index) {
  send("cinematic_scene_removed", {number("cinematic_Index", index)});
}

// Profile, lives and goods -----------------------------------------------------------------------------

void AnalyticsComponent::SetUnlimitedLife(DateTime EndOfUnlimitedLifeDateTime) {
  send("unlimited_lives_activate", {text(A::kParameterEndDate, UserProfile::DateText(EndOfUnlimitedLifeDateTime))});
}

void AnalyticsComponent::GrantDailyReward(std::string_view dailyReward, std::int32_t amount) {
  send("daily_reward_granted", {text("goodie_type", dailyReward), number(A::kParameterQuantity, amount)});
}

void AnalyticsComponent::BuyVirtualGoodPack(std::string_view virtualGoodProductId, std::int32_t price) {
  // The price is the event's value and the currency name is fixed, so this fits purchases paid in
  // coins only.
  send(A::kEventSpendVirtualCurrency,
       {text(A::kParameterItemName, virtualGoodProductId), text(A::kParameterVirtualCurrencyName, "coins"),
        number(A::kParameterValue, price)});
}

void AnalyticsComponent::UsedGoodie(std::string_view productId, std::int32_t, std::int32_t newBalance) {
  send("use_goodie", {text("productId", productId)});
  // Using up the last one is what changes the topic: going from 2 to 1 does nothing, from 1 to 0
  // subscribes.
  if (newBalance == 0) PushTopicManager::instance().SubscribeNotHasGoodie(productId);
}

// The old balance is not passed in but follows from the other two: 3 received with a new balance
// of 3 means there were none before, while 3 received with a balance of 5 means there were already
// 2 and the topics stay.
void AnalyticsComponent::GotVirtualGoodPack(std::string_view virtualGoodProductId, std::int32_t qtyRecieved,
                                            std::int32_t newBalance) {
  log::debug("analytics: goodies received productId=\"" + std::string(virtualGoodProductId) +
             "\" quantity=" + std::to_string(qtyRecieved) + " balance=" + std::to_string(newBalance));
  // Only a balance that was 0 changes the topics.
  if (qtyRecieved == newBalance) PushTopicManager::instance().SubscribeHasGoodie(virtualGoodProductId);
}

void AnalyticsComponent::CurencyChanged(std::int32_t amountChanged, std::int32_t newBalance) {
  log::debug("analytics: coins changed amount=" + std::to_string(amountChanged) +
             " balance=" + std::to_string(newBalance));
  // Zero is tested first because a change of 0 at a balance of 0 would also pass the equality test
  // below. That test finds a balance that rose from zero: 50 added and 50 now held.
  if (newBalance == 0)
    PushTopicManager::instance().SubscribeHasZeroCoins();
  else if (amountChanged == newBalance)
    PushTopicManager::instance().SubscribeHasCoins();
}

// Ads -----------------------------------------------------------------------------------------------------

void AnalyticsComponent::HandleRewardBasedVideoRewarded() {
  send("handle_ad_rewarded_reward");
  PushTopicManager::instance().ReceivedRewardFromRewardBasedVideoCallMainThread();
}

void AnalyticsComponent::AdImpression(std::string_view adPlatform, std::string_view adNetwork, std::string_view adUnit,
                                      std::string_view instanceName, std::string_view currency,
                                      std::optional<double> revenue) {
  // Unknown revenue is sent as 0.0, so the value parameter is present in every impression. The
  // instance name travels as the ad format.
  send(A::kEventAdImpression, {text(A::kParameterAdPlatform, adPlatform), text(A::kParameterAdSource, adNetwork),
                               text(A::kParameterAdUnitName, adUnit), text(A::kParameterAdFormat, instanceName),
                               text(A::kParameterCurrency, currency), real(A::kParameterValue, revenue.value_or(0.0))});
}

// Menus and prompts ---------------------------------------------------------------------------------

void AnalyticsComponent::crossSellImpression() {
  PlayerData::setLastCrossSellDate(clock().localNow());
  send("cross_sell_flow_impression");
}

void AnalyticsComponent::crossSellClicked() { send("cross_sell_install_click"); }

// Sends the same event as the overload without a product, so both count together and only the item
// name differs.
void AnalyticsComponent::crossSellClicked(std::string_view productID) {
  send("cross_sell_install_click", {text(A::kParameterItemName, productID)});
}

void AnalyticsComponent::rateUsFlowImpression() {
  PlayerData::setLastRateUsFlowDate(clock().localNow());
  send("rate_us_flow_impression");
}

// Only a missing name drops the parameter; an empty one is still sent as empty text.
void AnalyticsComponent::ZibboGearClick(std::optional<std::string_view> itemName) {
  if (itemName)
    send("zibbo_gear_click", {text(A::kParameterItemName, *itemName)});
  else
    send("zibbo_gear_click");
}

void AnalyticsComponent::TrackScreen(std::string_view screenName) {
  const World* world = World::current();
  // With no current world or no active scene, the screen is still reported, with an empty class.
  const Scene* scene = world ? world->activeScene() : nullptr;
  const std::string_view screenClass = scene ? std::string_view(scene->name()) : std::string_view();
  if (AnalyticsService* service = Services::find<AnalyticsService>()) {
    service->setCurrentScreen(screenName, screenClass);
    return;
  }
  log::debug("analytics: current screen screen_name=\"" + std::string(screenName) + "\" screen_class=\"" +
             std::string(screenClass) + "\"");
}

}  // namespace zibbo
