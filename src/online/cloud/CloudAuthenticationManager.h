#pragma once
// Keeps the player signed in to the cloud backend anonymously. It follows the backend's
// sign-in state, signs in when needed, saves the signed-in user's id in the profile (it names
// the player's cloud records and the analytics user) and writes the player's cloud record
// after a sign-in asked for with that purpose. Nothing in the game waits for it.
//
// A sign-in stays pending from its start until the state report of its user has been handled,
// until it fails, or for at most SIGN_IN_TIMEOUT_SECONDS: while it is pending no other sign-in
// starts (a second one would orphan the first user's id), and a record write asked for
// meanwhile follows that report, or the next sign-in once the pending one has timed out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "core/Event.h"
#include "services/CloudAuth.h"

namespace zibbo {

class CloudAuthenticationManager {
 public:
  // A sign-in that has not ended after this long is given up (with a log line).
  static constexpr double SIGN_IN_TIMEOUT_SECONDS = 30.0;

  // Made on first use, which starts following the backend's sign-in state.
  static CloudAuthenticationManager& instance();

  // Nothing; makes sure the instance exists.
  void Init() {}
  // Hands InitializeCloudForAuth to the cloud start-up.
  void InitializeCloud();
  // Follows the sign-in service's state and token events, and handles the current state once.
  void InitializeCloudForAuth();
  void AuthStateChanged();
  void IdTokenChanged() {}

  // The signed-in user's id as the last state report gave it; none without a user.
  std::optional<std::string> CloudAuthUserID() const;
  // No state handled yet, no user, a user without an id, or no saved id.
  bool NeedsToSignIn() const;
  // Signs in anonymously when needed (never before the first state report) and, when
  // setUserProfile is true, writes the player's record once signed in.
  void AuthenticateWithCloud(bool setUserProfile);

  bool gotSignedInState() const { return gotSignedInState_; }
  bool signInPending() const { return signInPending_; }

 private:
  CloudAuthenticationManager() = default;
  void signInEnded(const CloudSignInResult& result);
  void finishPendingSignIn();
  // True when the pending sign-in has run past its time limit.
  bool pendingSignInTimedOut() const;

  std::optional<CloudUser> user_;
  bool gotSignedInState_ = false;
  bool signInPending_ = false;
  // The id the pending sign-in ended with; none while it runs.
  std::optional<std::string> signedInId_;
  bool writeAfterSignIn_ = false;
  // When the pending sign-in started, and which sign-in it is: a late end of one given up is
  // ignored.
  DateTime signInStartedAt_ = DateTime::minValue();
  std::uint64_t signInNumber_ = 0;
  Subscription stateChanged_;
  Subscription tokenChanged_;
  // Lets a sign-in that ends after a reset see that this manager is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zibbo
