#pragma once
// The game's only user of the cloud's realtime database: it writes the player's record under
// "users/<cloud user id>", hands the grant the backend leaves under "goodiesToGrant/<cloud user
// id>" to the screen on display, and stores and watches the daily game's scores under
// "GOTDScores/<date>/<social id>". Every report is handled on the main thread.
//
// A grant stays in the database until a handler is there to take it: it is raised when the
// next handler attaches, only after its node has been removed (so it is never granted twice).
// From its removal until its handler has run it is kept in the saved values, so a grant whose
// handler went away, or an app killed before the handler, raises it after the next start; the
// goods granted and the grant's leaving that list are flushed together.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "online/links/VRXUtils.h"
#include "online/scores/GameOfTheDayScores.h"
#include "services/DatabaseReference.h"
#include "services/DatabaseValueEvent.h"

namespace zibbo {

class RealTimeDatabaseManager {
 public:
  static constexpr std::string_view DB_USER_TABLE = "users";
  static constexpr std::string_view DB_GOTD_SCORE_TABLE = "GOTDScores";
  static constexpr std::string_view DB_GOODIES_TO_GRANT_FORMAT = "goodiesToGrant/{0}";
  // The grants removed from their node whose handler has not run yet: a JSON list of objects of
  // link parameters, keys and values percent-encoded.
  static constexpr std::string_view KEY_REMOVED_GRANTS = "removedGoodiesToGrant";

  // The link's parameters, then checkIfPromoExpired, checkUserID and showErrorMessage.
  using GoodieHandleDeeplinkHandler = std::function<void(const LinkParameters& parameters, bool checkIfPromoExpired,
                                                         bool checkUserID, bool showErrorMessage)>;
  using GotdScores = std::map<std::string, GameOfTheDayScores>;  // by social id
  using GotdScoresChangedHandler = std::function<void(const std::string& dateId, const GotdScores& scores)>;

  // Made on first use, which hands the grant listener's set-up to the cloud start-up.
  static RealTimeDatabaseManager& instance();

  // Nothing; makes sure the instance exists.
  void Init() {}
  void InitializeCloud();
  // Watches the player's grant node, when the database and grants are switched on and the
  // player has a cloud user id; otherwise nothing for the rest of the run.
  void InitializeCloudForRealTimeDB();

  // Replaces the player's record with a fresh snapshot; signs in first when needed, and then
  // writes once signed in.
  void WriteNewUser();

  // OnRealTimeDatabaseGoodieHandleDeeplinkEvent. A grant waiting for a handler is raised
  // soon after this one attaches, never inside this call.
  [[nodiscard]] Subscription subscribeOnRealTimeDatabaseGoodieHandleDeeplinkEvent(GoodieHandleDeeplinkHandler handler);
  bool OnRealTimeDatabaseGoodieHandleDeeplinkEventSubscribed() const;
  std::size_t OnRealTimeDatabaseGoodieHandleDeeplinkEventHandlerCount() const;

  // Watches a date's scores; one listener per date for the run.
  void SubscribeToGotdScores(std::string_view dateString);
  [[nodiscard]] Subscription subscribeGotdScoresChanged(GotdScoresChangedHandler handler);
  bool GotdScoresChangedSubscribed() const;
  // Stores the player's score of a date, replacing the earlier one; nothing for none, without
  // a date or a social id.
  void SaveGOTDScore(const GameOfTheDayScores* gameOfTheDayScore);

  // The listeners' handlers; a report may be none.
  void handleValueChangedOnGoodiesToGrant(const DatabaseValueEvent* args);
  void handleValueChangedOnGotdScoreByDate(const DatabaseValueEvent* args);

  // The grant node watched in this run, if any.
  const std::optional<std::string>& grantPath() const { return grantPath_; }
  const std::map<std::string, DatabaseReference, std::less<>>& dateStringToGotdDatabaseReference() const {
    return dateStringToGotdDatabaseReference_;
  }

 private:
  RealTimeDatabaseManager() = default;
  void deliverWaitingGrants();
  void grantRemoved(LinkParameters parameters, const std::optional<DatabaseError>& error);
  void raiseGrant(const LinkParameters& parameters);
  // The saved list of removed grants: read once when the manager is made, written on change.
  void loadRemovedGrants();
  void saveRemovedGrants() const;

  Event<const LinkParameters&, bool, bool, bool> goodieHandleDeeplink_;
  Event<const std::string&, const GotdScores&> gotdScoresChanged_;

  std::optional<std::string> grantPath_;
  Subscription grantListener_;
  // The grant the node holds, reported while no handler was attached.
  std::optional<LinkParameters> grantInNode_;
  // Grants already removed from the node and not raised yet, as the saved values keep them.
  std::deque<LinkParameters> removedGrants_;
  bool removingGrant_ = false;
  bool reportedWhileRemoving_ = false;

  std::map<std::string, DatabaseReference, std::less<>> dateStringToGotdDatabaseReference_;
  std::vector<Subscription> gotdListeners_;

  // Lets completions that arrive after a reset see that this manager is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zibbo
