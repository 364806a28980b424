/*
 * Merges a date's scores from the cloud database with the player's own best and runs the social
 * login that identifies the player. A retrieve call registers one merge handler for the run, draws
 * what is already held, then listens to the date. Arriving records pass through the handler into
 * the holder's table, which is handed to the panel, completed with the player's own row and
 * redrawn. Login runs from SDK initialisation to either a known player or a visible login button.
 * Nothing is retrieved until a social id is set, so login has to come first.
 */
#include "online/scores/DailyGameLeaderboard.h"

#include "core/Clock.h"
#include "core/DateIds.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/social/SocialAppEvents.h"
#include "online/social/SocialGraph.h"
#include "online/social/SocialLogin.h"
#include "online/social/SocialShare.h"
#include "services/SocialNetwork.h"
#include "ui/UiButton.h"

namespace zibbo {

namespace {

// What a database key may not hold; a social id ends the score's path.
constexpr std::string_view kNotInKeys = "/.#$[]";

constexpr const char* kLocale = "en_US";

}  // namespace

// Dates -------------------------------------------------------------------------------------

std::string DailyGameLeaderboard::GetDateAsString(DateTime date) { return DateIds::getDateAsString(date); }

std::string DailyGameLeaderboard::GetTodaysUTCDateAsString() {
  return DateIds::getTodaysUTCDateAsString(Services::get<Clock>());
}

DateTime DailyGameLeaderboard::GetTodaysEasternTimeDate() {
  return DateIds::getTodaysEasternTimeDate(Services::get<Clock>());
}

// The day changes at 05:00 UTC: at 03:00 UTC it is still 22:00 of the previous day here, so this
// id is one day behind the UTC one.
std::string DailyGameLeaderboard::GetTodaysEasternTimeDateAsString() {
  return DateIds::getTodaysEasternTimeDateAsString(Services::get<Clock>());
}

// Scores ------------------------------------------------------------------------------------

void DailyGameLeaderboard::PostScore(std::string_view scoreDate, std::int32_t newScore) {
  const auto& socialId = GameStateManager::SocialID;
  // An absent id and an empty one are both refused, since either would leave the score's path
  // without its last part.
  if (scoreDate.empty() || !GameStateManager::Username || !socialId || socialId->empty()) return;
  // The id is the last part of the path, so an id such as "12/34" would otherwise add a level and
  // put the score where the listener does not look for it.
  if (socialId->find_first_of(kNotInKeys) != std::string::npos) {
    log::warning("PostScore: the social id \"" + *socialId + "\" cannot name a score record; nothing is written");
    return;
  }
  World* world = World::current();
  if (!world || !world->Find(kObjectName)) return;
  GameOfTheDayScores record;
  record.Date = std::string(scoreDate);
  record.SocialID = *socialId;
  record.Name = *GameStateManager::Username;
  record.Score = newScore;
  RealTimeDatabaseManager::instance().SaveGOTDScore(&record);
}

void DailyGameLeaderboard::RetrieveScoresListener(bool /*friendsOnly*/, std::string_view dateToSearch) {
  RetrieveScoresByDateListener(dateToSearch);
}

void DailyGameLeaderboard::RetrieveScoresByDateListener() {
  RetrieveScoresByDateListener(GetTodaysEasternTimeDateAsString());
}

void DailyGameLeaderboard::RetrieveScoresByDateListener(std::string_view dateToSearch) {
  // A call made before login is dropped and not remembered, so the caller has to ask again once
  // the id is known.
  if (!GameStateManager::SocialID) return;
  RealTimeDatabaseManager& database = RealTimeDatabaseManager::instance();
  // One handler for the run, held by the run's holder and merging into the run's table.
  if (!database.GotdScoresChangedSubscribed())
    if (GameStateManager* holder = GameStateManager::Instance())
      holder->holdGotdScoresHandler(database.subscribeGotdScoresChanged(&DailyGameLeaderboard::OnGotdScoresChanged));
  // Rows merged earlier appear at once, without waiting for the database. The handler is
  // registered above, before the listening starts below, so the first records to arrive already
  // find it.
  GameStateManager::CallUIRedraw(dateToSearch, true);
  database.SubscribeToGotdScores(dateToSearch);
}

void DailyGameLeaderboard::OnGotdScoresChanged(const std::string& dateToSearch, const Records& records) {
  if (dateToSearch.empty()) return;
  GameStateManager* holder = GameStateManager::Instance();
  if (!holder) return;
  // Records only add or replace rows. A player missing from this delivery keeps the row merged
  // earlier.
  for (const auto& [socialId, record] : records) AddScoreToDictionary(record, dateToSearch);
  // What is handed over is the holder's own shared table, not a copy, so the own row added next is
  // visible to the panel too. It happens even with no records, which makes the scores count as
  // ready for a date nobody has played.
  GameStateManager::setScoresByDateBySocialID(holder->scoresTable());
  addUserToScoreBySocialIDIfDoesntExist(dateToSearch);
  GameStateManager::CallUIRedraw(dateToSearch, true);
}

void DailyGameLeaderboard::AddScoreToDictionary(const GameOfTheDayScores& record, std::string_view date) {
  GameStateManager* holder = GameStateManager::Instance();
  if (!holder) return;
  // The entry is worked out before the table is searched, so no iterator is held while pictures
  // are requested or a score is posted.
  GameStateManager::ScoreEntry entry = HandleScoreItem(record, date);
  auto& byDate = *holder->scoresTable();
  auto day = byDate.find(date);
  if (day == byDate.end()) day = byDate.emplace(std::string(date), GameStateManager::ScoresBySocialID{}).first;
  // A record without a social id still creates the date's entry, but has no key and gives no row.
  if (record.SocialID) day->second.insert_or_assign(*record.SocialID, std::move(entry));
}

GameStateManager::ScoreEntry DailyGameLeaderboard::HandleScoreItem(const GameOfTheDayScores& record,
                                                                   std::string_view date) {
  GameStateManager::ScoreEntry entry{TextFormat::integer(record.Score), record.SocialID, record.Name};
  // Pictures are looked for at each merge until one is held. A failed load stores nothing, so the
  // next merge asks again.
  if (record.SocialID && !GameStateManager::FriendImages.contains(*record.SocialID)) {
    const std::string id = *record.SocialID;
    // The id and the date are copied into the callback because the record and the view may be gone
    // when the picture arrives. The redraw does not clear the panel, as only a picture has
    // changed.
    SocialGraph::LoadFriendImgFromID(id, [id, date = std::string(date)](std::shared_ptr<const Image> picture) {
      if (!picture) return;
      GameStateManager::FriendImages[id] = std::move(picture);
      GameStateManager::CallUIRedraw(date, false);
    });
  }
  // With 120 on the server and a local best of 150, the row shows 150 and 150 is posted. With 200
  // on the server the row stays as it is, and the local best is raised later in
  // addUserToScoreBySocialIDIfDoesntExist. Equal scores post nothing, so the exchange ends once
  // the server holds the best.
  if (record.SocialID && record.SocialID == GameStateManager::SocialID) {
    const std::int32_t best = GameStateManager::GetGODHighscore(date);
    const auto server = SocialGraphUtil::ParseScore(entry.score);
    // The player's own row shows the better of the server's score and the local best, and
    // the server hears of a better local one.
    if (server && *server < best) {
      entry.score = TextFormat::integer(best);
      PostScore(date, best);
    }
  }
  return entry;
}

// Has to run after the date's records are merged, since a missing own row is taken to mean that
// the server has no score for the player.
void DailyGameLeaderboard::addUserToScoreBySocialIDIfDoesntExist(std::string_view date) {
  if (date.empty()) return;
  GameStateManager* holder = GameStateManager::Instance();
  if (!holder) return;
  auto& byDate = *holder->scoresTable();
  auto day = byDate.find(date);
  if (day == byDate.end()) day = byDate.emplace(std::string(date), GameStateManager::ScoresBySocialID{}).first;
  const auto& socialId = GameStateManager::SocialID;
  const auto own = socialId ? day->second.find(*socialId) : day->second.end();
  if (own != day->second.end()) {
    const std::int32_t server = getScoreFromHandledScoreItem(&own->second);
    // Carries a better server score, perhaps from another device, into the local best. A 0 also
    // stands for an unreadable score, so it is not recorded.
    if (server >= 1) GameStateManager::SetGODHighscore(date, server);
    return;
  }
  const std::int32_t best = GameStateManager::GetGODHighscore(date);
  // The row is built from the best itself, so HandleScoreItem finds nothing better to post and the
  // call below is the only post. A best of 0 gives the player a row but writes nothing to the
  // database.
  addUserToScoreBySocialID(date, best);
  if (best >= 1) PostScore(date, best);
}

void DailyGameLeaderboard::addUserToScoreBySocialID(std::string_view date, std::int32_t score) {
  GameOfTheDayScores record;
  record.Date = std::string(date);
  record.SocialID = GameStateManager::SocialID;
  record.Name = GameStateManager::Username;
  record.Score = score;
  // Going through the common path gives the own row its picture request as well. Without a social
  // id no row is made.
  AddScoreToDictionary(record, date);
}

std::int32_t DailyGameLeaderboard::getScoreFromHandledScoreItem(const GameStateManager::ScoreEntry* entry) {
  return entry ? SocialGraphUtil::ParseScore(entry->score).value_or(0) : 0;
}

// Login -------------------------------------------------------------------------------------

void DailyGameLeaderboard::Awake() {
  SocialNetwork* sdk = SocialLogin::Sdk();
  if (sdk && !sdk->isInitialized()) initialiseSdk(this);
}

void DailyGameLeaderboard::Start() {
  if (UiButton* button = LoginButton.get()) {
    // The listener holds a Ref and looks the board up at each click, because the button may
    // outlive this component.
    Ref<DailyGameLeaderboard> self(this);
    button->onClick().AddListener([self] {
      if (DailyGameLeaderboard* board = self.get()) board->OnLoginClick();
    });
  }
}

void DailyGameLeaderboard::OnApplicationPause(bool paused) {
  if (paused) return;
  SocialNetwork* sdk = SocialLogin::Sdk();
  if (!sdk) return;
  // On return to the foreground the launch is reported once either way: directly when the SDK is
  // up, otherwise by sdkReady after initialisation.
  if (!sdk->isInitialized())
    initialiseSdk(this);
  else
    SocialAppEvents::LaunchEvent();
}

void DailyGameLeaderboard::initialiseSdk(DailyGameLeaderboard* board) {
  SocialNetwork* sdk = SocialLogin::Sdk();
  if (!sdk) return;
  Ref<DailyGameLeaderboard> self(board);
  // The callback goes to sdkReady even when the board has gone, since the options, the launch
  // event and the player's data do not depend on it.
  sdk->init(kLocale, [self] { sdkReady(self.get()); });
}

void DailyGameLeaderboard::InitCallback() { sdkReady(this); }

void DailyGameLeaderboard::sdkReady(DailyGameLeaderboard* board) {
  SocialNetwork* sdk = SocialLogin::Sdk();
  if (!sdk) return;
  // Set before the launch event, so that event is already sent under these options.
  sdk->setDataProcessingOptions({"LDU"}, 0, 0);
  // The ad network takes the same options; its SDK layer has no such call, so it is noted.
  log::info("ad network: data-processing options [LDU], country 0, state 0");
  SocialAppEvents::LaunchEvent();
  if (sdk->isLoggedIn()) {
    if (board) {
      board->OnLoginComplete(false);
    } else {
      // Without a board there is no button to hide, but the player is still loaded, with the same
      // requests as OnLoginComplete(false).
      SocialGraph::ClearFriendsCache();
      SocialGraph::GetPlayerInfo(false);
      SocialGraph::GetFriends();
    }
  } else if (UiButton* button = board ? board->LoginButton.get() : nullptr) {
    button->gameObject().SetActive(true);
  }
}

void DailyGameLeaderboard::OnLoginClick() {
  if (UiButton* button = LoginButton.get()) {
    // Blocks a second tap while the prompt is open. OnLoginComplete makes the button usable again
    // if the login does not succeed.
    button->setInteractable(false);
    button->setEnabled(false);
  }
  Ref<DailyGameLeaderboard> self(this);
  SocialLogin::PromptForLogin([self] {
    if (DailyGameLeaderboard* board = self.get()) board->OnLoginComplete(true);
  });
}

void DailyGameLeaderboard::OnLoginComplete(bool loadGODScoreBoard) {
  UiButton* button = LoginButton.get();
  if (button) {
    button->setEnabled(false);
    button->gameObject().SetActive(false);
  }
  // The SDK's state decides, not the prompt's result, so a cancelled prompt ends in the branch
  // that brings the button back. On success the cache is cleared before the requests, so that
  // friends of an earlier player do not remain and new ones are not thrown away.
  if (SocialLogin::IsLoggedIn()) {
    SocialGraph::ClearFriendsCache();
    SocialGraph::GetPlayerInfo(loadGODScoreBoard);
    SocialGraph::GetFriends();
  } else if (button) {
    button->gameObject().SetActive(true);
    button->setInteractable(true);
    button->setEnabled(true);
  }
}

void DailyGameLeaderboard::OnShareClick() { SocialShare::ShareBrag(); }

DailyGameLeaderboard& DailyGameLeaderboard::Create(Scene& scene, bool active) {
  // PostScore looks for an object of this name, so the name is part of how posting works.
  GameObject& object = scene.CreateObject(kObjectName);
  object.SetActive(active);
  return object.AddComponent<DailyGameLeaderboard>();
}

}  // namespace zibbo
