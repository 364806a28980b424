/*
 * Moves the player's record, the grants left for the player and the daily-game scores between the
 * game and the realtime database. A grant goes from the node listener to grantInNode_, through the
 * removal of its node into removedGrants_ and the saved list, and then to the attached handler.
 * Two flags, removingGrant_ and reportedWhileRemoving_, keep reports that arrive during a removal
 * from disturbing that path. Score reports become a map by social id and are raised whole. One-off
 * completions hold a weak copy of alive_, so one that arrives after a reset does nothing.
 */
#include "online/cloud/RealTimeDatabaseManager.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "core/UrlEscape.h"
#include "online/cloud/CloudAppManager.h"
#include "online/cloud/CloudAuthenticationManager.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/PlayerData.h"
#include "profile/UserProfile.h"
#include "services/RealtimeDatabase.h"
#include "store/KeyValueStore.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {

namespace {

std::unique_ptr<RealTimeDatabaseManager>& slot() {
  static std::unique_ptr<RealTimeDatabaseManager> manager;
  return manager;
}

// Destroying the manager also releases alive_, which is how completions still on their way find
// out that it is gone. The next instance() call builds a new manager from the saved values.
ResetHooks::Registrar resetRealTimeDatabaseManager("RealTimeDatabaseManager", [] { slot().reset(); });

RealtimeDatabase* database(std::string_view forWhat) {
  RealtimeDatabase* db = Services::find<RealtimeDatabase>();
  if (!db) log::warning("cloud database: no database service; " + std::string(forWhat) + " skipped");
  return db;
}

// A path step must stay one step.
bool isOneStep(std::string_view step) { return !step.empty() && step.find('/') == std::string_view::npos; }

void flushStore() {
  if (auto* store = Services::find<KeyValueStore>()) store->flush();
}

}  // namespace

RealTimeDatabaseManager& RealTimeDatabaseManager::instance() {
  auto& s = slot();
  if (!s) {
    s.reset(new RealTimeDatabaseManager());
    // The saved list is read before the cloud starts, because saveRemovedGrants writes the whole
    // queue over it: a grant removed before this read would erase those waiting from the last run.
    s->loadRemovedGrants();
    s->InitializeCloud();
  }
  return *s;
}

void RealTimeDatabaseManager::InitializeCloud() {
  std::weak_ptr<int> alive = alive_;
  CloudAppManager::InitializeCloudAsyncWorkaround([this, alive] {
    if (alive.lock()) InitializeCloudForRealTimeDB();
  });
}

void RealTimeDatabaseManager::InitializeCloudForRealTimeDB() {
  if (!RemoteConfigSettings::IsCloudDatabaseEnabled() || !RemoteConfigSettings::IsGrantGoodiesFromRTDBEnabled()) return;
  const std::string userId = PlayerData::CloudAuthUserId();
  // Before the first sign-in there is no node to watch; the next run watches it.
  if (!isOneStep(userId)) return;
  RealtimeDatabase* db = database("the grant listener");
  if (!db) return;
  // For user "u1" the format and the fallback both give "goodiesToGrant/u1". The path is kept
  // because the removal and the second read must address the same node.
  grantPath_ = TextFormat::formatOr(DB_GOODIES_TO_GRANT_FORMAT, {userId}, "goodiesToGrant/" + userId);
  grantListener_ = db->addValueListener(
      *grantPath_, [this](const DatabaseValueEvent& event) { handleValueChangedOnGoodiesToGrant(&event); });
}

void RealTimeDatabaseManager::WriteNewUser() {
  if (!RemoteConfigSettings::IsCloudDatabaseEnabled()) return;
  CloudAuthenticationManager& auth = CloudAuthenticationManager::instance();
  // When a sign-in is needed this call starts it and writes nothing itself, since the user id that
  // names the record may not be there yet.
  if (auth.NeedsToSignIn()) {
    auth.AuthenticateWithCloud(true);
    return;
  }
  const std::string userId = PlayerData::CloudAuthUserId();
  if (userId.empty()) return;
  if (!isOneStep(userId)) {
    log::warning("cloud database: the saved cloud user id \"" + userId + "\" cannot name a record; not written");
    return;
  }
  RealtimeDatabase* db = database("the player's record");
  if (!db) return;
  UserProfile profile;
  profile.init();
  db->reference(DB_USER_TABLE).child(userId).setRawJson(profile.ToJson());
}

// Grants -----------------------------------------------------------------------------------------

Subscription RealTimeDatabaseManager::subscribeOnRealTimeDatabaseGoodieHandleDeeplinkEvent(
    GoodieHandleDeeplinkHandler handler) {
  // Attached before the check below: deliverWaitingGrants gives up while there is no handler, so
  // an earlier delivery would find nobody.
  Subscription subscription = goodieHandleDeeplink_.subscribe(std::move(handler));
  if (grantInNode_ || !removedGrants_.empty()) {
    std::weak_ptr<int> alive = alive_;
    auto deliver = [this, alive] {
      if (alive.lock()) deliverWaitingGrants();
    };
    // The screen that attaches is still setting itself up; it takes the grant next frame.
    if (auto* queue = Services::find<MainThreadQueue>())
      queue->post(deliver);
    else
      deliver();
  }
  return subscription;
}

bool RealTimeDatabaseManager::OnRealTimeDatabaseGoodieHandleDeeplinkEventSubscribed() const {
  return goodieHandleDeeplink_.hasHandlers();
}

std::size_t RealTimeDatabaseManager::OnRealTimeDatabaseGoodieHandleDeeplinkEventHandlerCount() const {
  return goodieHandleDeeplink_.handlerCount();
}

// Keeps the latest known state of the node. An error report says nothing about the node, so a
// grant held from before stays.
void RealTimeDatabaseManager::handleValueChangedOnGoodiesToGrant(const DatabaseValueEvent* args) {
  if (!args || args->error) return;
  const bool hasValue = args->snapshot && args->snapshot->exists();
  // While a removal runs, grantInNode_ is left alone. An empty report is what the removal itself
  // brings about, so it asks for no second read.
  if (removingGrant_) {
    // The node may have changed under the removal; it is read again once that has ended.
    if (hasValue) reportedWhileRemoving_ = true;
    return;
  }
  if (!hasValue) {
    grantInNode_.reset();
    return;
  }
  const auto& value = args->snapshot->value();
  // Anything but link-parameter text gives no pairs, and the empty set still counts as a grant.
  grantInNode_ = VRXUtils::KeyValueStringToDict(value.is_string() ? value.get<std::string>() : std::string());
  if (goodieHandleDeeplink_.hasHandlers()) deliverWaitingGrants();
}

// Works in two stages: grants already removed are raised at once, oldest first, and then the one
// still in the node has its removal started. That one is raised later, when grantRemoved queues it
// and calls back into this method.
void RealTimeDatabaseManager::deliverWaitingGrants() {
  while (!removedGrants_.empty() && goodieHandleDeeplink_.hasHandlers()) {
    // Taken off the queue before it is raised, so a handler that leads back here does not get the
    // same grant again.
    LinkParameters parameters = std::move(removedGrants_.front());
    removedGrants_.pop_front();
    // Still in the saved list until it has been raised; then it leaves it in the same flush
    // as the goods it granted.
    raiseGrant(parameters);
    saveRemovedGrants();
    PlayerData::Save();
  }
  if (!grantInNode_ || removingGrant_ || !grantPath_ || !goodieHandleDeeplink_.hasHandlers()) return;
  RealtimeDatabase* db = database("the grant");
  if (!db) return;
  LinkParameters parameters = std::move(*grantInNode_);
  // A moved-from optional still counts as holding a value, so it has to be cleared explicitly.
  grantInNode_.reset();
  // Both flags are set before the call, so that a completion that runs inside remove finds them
  // ready and can clear them.
  removingGrant_ = true;
  reportedWhileRemoving_ = false;
  std::weak_ptr<int> alive = alive_;
  db->remove(*grantPath_, [this, alive, parameters = std::move(parameters)](const std::optional<DatabaseError>& error) {
    if (alive.lock()) grantRemoved(parameters, error);
  });
}

void RealTimeDatabaseManager::grantRemoved(LinkParameters parameters, const std::optional<DatabaseError>& error) {
  removingGrant_ = false;
  if (error) {
    // Raising it now could grant it again at its next report.
    log::warning("cloud database: the grant at " + grantPath_.value_or("") + " could not be removed (" +
                 error->message + "); it is kept for its next report");
  } else {
    // From here on the database no longer has it: the saved values keep it until it is raised.
    removedGrants_.push_back(std::move(parameters));
    saveRemovedGrants();
    flushStore();
    deliverWaitingGrants();
  }
  // Suppose grant B lands while A is being removed: its report just sets the flag. This read then
  // finds B and takes it in, or finds the node empty and clears grantInNode_. The exchange resets
  // the flag, so the read is not repeated.
  if (std::exchange(reportedWhileRemoving_, false) && grantPath_) {
    if (RealtimeDatabase* db = database("the grant")) {
      std::weak_ptr<int> alive = alive_;
      db->getValueOnce(*grantPath_, [this, alive](const DatabaseValueEvent& event) {
        if (alive.lock()) handleValueChangedOnGoodiesToGrant(&event);
      });
    }
  }
}

// The checks follow from the keys present: "userID" asks for the user check, while the expiry
// check needs both "expirationDate" and "promocode". A promocode alone gives false.
void RealTimeDatabaseManager::raiseGrant(const LinkParameters& parameters) {
  const bool checkUserID = parameters.contains("userID");
  const bool checkIfPromoExpired = parameters.contains("expirationDate") && parameters.contains("promocode");
  // A handler that throws still counts as having run: the caller goes on to take the grant off the
  // saved list, so it is not raised again at the next start.
  try {
    goodieHandleDeeplink_.raise(parameters, checkIfPromoExpired, checkUserID, false);
  } catch (const std::exception& e) {
    log::error(std::string("cloud database: a grant handler failed: ") + e.what());
  }
}

void RealTimeDatabaseManager::loadRemovedGrants() {
  const std::string text = PlayerPrefsEx::GetString(KEY_REMOVED_GRANTS);
  if (text.empty()) return;
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    log::warning("cloud database: the saved removed grants are not a list; ignored");
    return;
  }
  for (const nlohmann::json& item : list) {
    LinkParameters parameters;
    // One value that is not a string spoils its whole set, so half a grant is not raised. The
    // other sets are still read, in their saved order.
    bool ok = item.is_object();
    for (auto it = item.begin(); ok && it != item.end(); ++it)
      if (it->is_string())
        parameters[UrlEscape::percentDecode(it.key())] = UrlEscape::percentDecode(it->get<std::string>());
      else
        ok = false;
    if (ok)
      removedGrants_.push_back(std::move(parameters));
    else
      log::warning("cloud database: a saved removed grant is not a set of link parameters; ignored");
  }
  if (!removedGrants_.empty())
    log::info("cloud database: " + TextFormat::integer(static_cast<std::int64_t>(removedGrants_.size())) +
              " removed grant(s) wait for their handler");
}

void RealTimeDatabaseManager::saveRemovedGrants() const {
  if (removedGrants_.empty()) {
    PlayerPrefsEx::SetString(KEY_REMOVED_GRANTS, "");
    return;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const LinkParameters& parameters : removedGrants_) {
    nlohmann::json item = nlohmann::json::object();
    // Escaped, so that any bytes come back as they were.
    for (const auto& [key, value] : parameters) item[UrlEscape::percentEncode(key)] = UrlEscape::percentEncode(value);
    list.push_back(std::move(item));
  }
  PlayerPrefsEx::SetString(KEY_REMOVED_GRANTS, list.dump());
}

// Daily-game scores ----------------------------------------------------------------------------

void RealTimeDatabaseManager::SubscribeToGotdScores(std::string_view dateString) {
  if (!RemoteConfigSettings::IsCloudDatabaseEnabled()) return;
  // A date is entered only once a database was found for it, so a call that stopped for lack of
  // one can be repeated later.
  if (dateStringToGotdDatabaseReference_.contains(dateString)) return;
  if (!isOneStep(dateString)) {
    log::warning("cloud database: \"" + std::string(dateString) + "\" is not a date id; its scores are not watched");
    return;
  }
  RealtimeDatabase* db = database("the daily scores");
  if (!db) return;
  const std::string path =
      TextFormat::formatOr("{0}/{1}", {std::string(DB_GOTD_SCORE_TABLE), std::string(dateString)}, {});
  DatabaseReference reference = db->reference(path);
  dateStringToGotdDatabaseReference_.emplace(std::string(dateString), reference);
  gotdListeners_.push_back(reference.addValueListener(
      [this](const DatabaseValueEvent& event) { handleValueChangedOnGotdScoreByDate(&event); }));
}

Subscription RealTimeDatabaseManager::subscribeGotdScoresChanged(GotdScoresChangedHandler handler) {
  return gotdScoresChanged_.subscribe(std::move(handler));
}

bool RealTimeDatabaseManager::GotdScoresChangedSubscribed() const { return gotdScoresChanged_.hasHandlers(); }

void RealTimeDatabaseManager::handleValueChangedOnGotdScoreByDate(const DatabaseValueEvent* args) {
  if (!args) {
    log::error("handleValueChangedOnGotdScoreByDate:args is null");
    return;
  }
  if (args->error) {
    log::error("handleValueChangedOnGotdScoreByDate: " + args->error->message);
    return;
  }
  log::debug("handleValueChangedOnGotdScoreByDate: " + (args->snapshot ? args->snapshot->rawJson() : std::string()));
  GotdScores records;
  if (!args->snapshot) return;
  const DataSnapshot& snapshot = *args->snapshot;
  // A date without scores is not an error: it skips this block and is raised with an empty map.
  if (snapshot.exists()) {
    if (!snapshot.value().is_object()) {
      log::warning("cloud database: the scores of " + snapshot.key() + " are not an object; ignored");
      return;
    }
    // All or nothing: one bad child drops the report, so handlers do not take a partial table for
    // the full one.
    for (const DataSnapshot& child : snapshot.children()) {
      auto record = GameOfTheDayScores::FromJson(child.value());
      if (!record) {
        log::warning("cloud database: the score " + snapshot.key() + "/" + child.key() +
                     " is not a score record; the date's scores are ignored");
        return;
      }
      // The map key is the id inside the record, not the child's name. Records without an id are
      // left out, and the later of two with the same id wins. The move is just a cast until the
      // assignment, so the id is read before the record is emptied.
      if (record->SocialID) records[*record->SocialID] = std::move(*record);
    }
  }
  if (gotdScoresChanged_.hasHandlers()) gotdScoresChanged_.raise(snapshot.key(), records);
}

void RealTimeDatabaseManager::SaveGOTDScore(const GameOfTheDayScores* gameOfTheDayScore) {
  if (!gameOfTheDayScore || !RemoteConfigSettings::IsCloudDatabaseEnabled()) return;
  const auto& date = gameOfTheDayScore->Date;
  const auto& socialId = gameOfTheDayScore->SocialID;
  if (!date || date->empty() || !socialId || socialId->empty()) return;
  // A slash in either id would add a level to the path, and the date's listener would then meet a
  // group of records where it expects one.
  if (!isOneStep(*date) || !isOneStep(*socialId)) {
    log::warning("cloud database: a score for \"" + *date + "\" / \"" + *socialId + "\" cannot be stored; dropped");
    return;
  }
  RealtimeDatabase* db = database("the score");
  if (!db) return;
  const std::string path =
      TextFormat::formatOr("{0}/{1}/{2}", {std::string(DB_GOTD_SCORE_TABLE), *date, *socialId}, {});
  db->setRawJson(path, gameOfTheDayScore->ToJson());
}

}  // namespace zibbo
