/*
 * Follows the backend's sign-in state and runs at most one anonymous sign-in at a time. A
 * successful sign-in has two signs, its own callback and a state report naming the same user, and
 * they may come in either order; whichever comes second calls finishPendingSignIn, which makes the
 * record write that was asked for. AuthenticateWithCloud does nothing towards a sign-in until
 * AuthStateChanged has run once.
 */
#include "online/cloud/CloudAuthenticationManager.h"

#include <utility>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/CloudAppManager.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

std::unique_ptr<CloudAuthenticationManager>& slot() {
  static std::unique_ptr<CloudAuthenticationManager> manager;
  return manager;
}

ResetHooks::Registrar resetCloudAuthenticationManager("CloudAuthenticationManager", [] { slot().reset(); });

bool hasId(const std::optional<CloudUser>& user) { return user && user->userId && !user->userId->empty(); }

}  // namespace

CloudAuthenticationManager& CloudAuthenticationManager::instance() {
  auto& s = slot();
  if (!s) {
    // Stored before InitializeCloud, which may run its action at once: a call to instance() from
    // there finds this manager instead of making another.
    s.reset(new CloudAuthenticationManager());
    s->InitializeCloud();
  }
  return *s;
}

void CloudAuthenticationManager::InitializeCloud() {
  std::weak_ptr<int> alive = alive_;
  CloudAppManager::InitializeCloudAsyncWorkaround([this, alive] {
    // The cloud start-up may finish after a reset, so the token is tested before the captured this
    // is used.
    if (alive.lock()) InitializeCloudForAuth();
  });
}

void CloudAuthenticationManager::InitializeCloudForAuth() {
  CloudAuth* auth = Services::find<CloudAuth>();
  if (!auth) {
    log::warning("cloud auth: no sign-in service; the player stays signed out for this run");
    return;
  }
  stateChanged_ = auth->stateChanged().subscribe([this] { AuthStateChanged(); });
  tokenChanged_ = auth->tokenChanged().subscribe([this] { IdTokenChanged(); });
  // Also sets gotSignedInState_, without which no sign-in would start if the backend had no
  // further change to report.
  AuthStateChanged();
}

void CloudAuthenticationManager::AuthStateChanged() {
  const CloudAuth* auth = Services::find<CloudAuth>();
  std::optional<CloudUser> current = auth ? auth->currentUser() : std::nullopt;
  if (current != user_) {
    user_ = std::move(current);
    // A signed-out report keeps the saved id: the next sign-in replaces it.
    if (hasId(user_)) {
      PlayerData::setCloudAuthUserId(*user_->userId);
      AnalyticsComponent::SetUserID(*user_->userId);
    }
  }
  // Set even when there is no user: "signed out" is an answer too, and it is what permits a
  // sign-in.
  gotSignedInState_ = true;
  if (signInPending_ && signedInId_ && hasId(user_) && *user_->userId == *signedInId_) finishPendingSignIn();
}

std::optional<std::string> CloudAuthenticationManager::CloudAuthUserID() const {
  if (!user_) return std::nullopt;
  return user_->userId;
}

bool CloudAuthenticationManager::NeedsToSignIn() const {
  return !gotSignedInState_ || !hasId(user_) || PlayerData::CloudAuthUserId().empty();
}

bool CloudAuthenticationManager::pendingSignInTimedOut() const {
  const Clock* clock = Services::find<Clock>();
  // Without a clock a pending sign-in never times out.
  return clock && (clock->utcNow() - signInStartedAt_).totalSeconds() >= SIGN_IN_TIMEOUT_SECONDS;
}

void CloudAuthenticationManager::AuthenticateWithCloud(bool setUserProfile) {
  // Recorded before the pending test, so a write asked for during a sign-in is not lost on the
  // early return.
  if (setUserProfile) writeAfterSignIn_ = true;
  if (signInPending_) {
    if (!pendingSignInTimedOut()) return;
    // Never heard back: this one may start afresh, and the write asked for follows it.
    log::warning("cloud auth: the anonymous sign-in has not ended after " +
                 TextFormat::integer(static_cast<std::int64_t>(SIGN_IN_TIMEOUT_SECONDS)) +
                 " s; it is given up and a new one may start");
    signInPending_ = false;
    signedInId_.reset();
    // Makes a late callback recognisable: if sign-in 1 is given up the number becomes 2, the next
    // one gets 3, and the end of 1 no longer matches.
    ++signInNumber_;
  }
  // Taken out here and put back only when a sign-in starts below; a return in between drops the
  // request.
  const bool write = std::exchange(writeAfterSignIn_, false);
  if (!NeedsToSignIn()) {
    if (write) RealTimeDatabaseManager::instance().WriteNewUser();
    return;
  }
  // Before the first state report the backend may still bring a user of its own; the next
  // occasion tries again.
  if (!gotSignedInState_) return;
  CloudAuth* auth = Services::find<CloudAuth>();
  if (!auth) return;
  signInPending_ = true;
  signedInId_.reset();
  writeAfterSignIn_ = write;
  if (const Clock* clock = Services::find<Clock>()) signInStartedAt_ = clock->utcNow();
  const std::uint64_t number = ++signInNumber_;
  std::weak_ptr<int> alive = alive_;
  auth->signInAnonymously([this, alive, number](const CloudSignInResult& result) {
    if (!alive.lock()) return;
    if (number != signInNumber_) {
      log::info("cloud auth: a sign-in given up has ended; its result is not used");
      return;
    }
    signInEnded(result);
  });
}

void CloudAuthenticationManager::signInEnded(const CloudSignInResult& result) {
  if (!result.succeeded() || !result.user.userId || result.user.userId->empty()) {
    log::info("cloud auth: the anonymous sign-in did not succeed (" +
              (result.error.empty() ? std::string("no user id") : result.error) + "); the next occasion tries again");
    signInPending_ = false;
    writeAfterSignIn_ = false;
    return;
  }
  const std::string& id = *result.user.userId;
  PlayerData::setCloudAuthUserId(id);
  gotSignedInState_ = true;
  AnalyticsComponent::SetUserID(id);
  // The sign-in stays pending with its id noted, until AuthStateChanged reports this user.
  signedInId_ = id;
  // The state report may have come first.
  if (hasId(user_) && *user_->userId == id) finishPendingSignIn();
}

void CloudAuthenticationManager::finishPendingSignIn() {
  signInPending_ = false;
  signedInId_.reset();
  if (std::exchange(writeAfterSignIn_, false)) RealTimeDatabaseManager::instance().WriteNewUser();
}

}  // namespace zibbo
