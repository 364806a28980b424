#pragma once
// The backend's anonymous sign-in. Sign-in results and the state and token events reach the
// caller on the main thread, through the action queue, never inside the call that caused them.
// A handler reads the new state through currentUser().
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Event.h"

namespace zibbo {

struct CloudUser {
  // None for a user the backend has not given an id.
  std::optional<std::string> userId;
  bool anonymous = true;

  friend bool operator==(const CloudUser&, const CloudUser&) = default;
};

enum class CloudSignInStatus { Succeeded, Failed, Cancelled };

struct CloudSignInResult {
  CloudSignInStatus status = CloudSignInStatus::Failed;
  CloudUser user;     // the signed-in user when it succeeded
  std::string error;  // why it did not

  bool succeeded() const { return status == CloudSignInStatus::Succeeded; }

  static CloudSignInResult success(std::string userId) {
    return {CloudSignInStatus::Succeeded, CloudUser{std::move(userId), true}, {}};
  }
  static CloudSignInResult failure(std::string error) { return {CloudSignInStatus::Failed, {}, std::move(error)}; }
  static CloudSignInResult cancelled() { return {CloudSignInStatus::Cancelled, {}, "cancelled"}; }
};

class CloudAuth {
 public:
  using SignInDone = std::function<void(const CloudSignInResult&)>;

  virtual ~CloudAuth() = default;

  // The signed-in user, or none.
  virtual std::optional<CloudUser> currentUser() const = 0;
  // Signs in as an anonymous user; one already signed in is returned as it is.
  virtual void signInAnonymously(SignInDone done) = 0;
  virtual void signOut() = 0;

  // Raised when the signed-in user changes.
  Event<>& stateChanged() { return stateChanged_; }
  // Raised when the signed-in user's token changes (also at every change of user).
  Event<>& tokenChanged() { return tokenChanged_; }

 protected:
  Event<> stateChanged_;
  Event<> tokenChanged_;
};

}  // namespace zibbo
