#pragma once
// CloudAuth for tests: a scripted current user, scripted sign-in results and the order in
// which a sign-in's completion and its state report reach the main thread. Everything is
// posted to the action queue; held sign-ins wait until the test releases them.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/CloudAuth.h"

namespace zibbo {

class MainThreadQueue;

class FakeCloudAuth final : public CloudAuth {
 public:
  enum class SignInOrder {
    StateFirst,       // state and token events, then the completion
    CompletionFirst,  // the completion, then the events
    CompletionOnly,   // no events: the backend never reports the new user
  };

  explicit FakeCloudAuth(MainThreadQueue& queue);

  // Sets the user without any report.
  void setCurrentUser(std::optional<CloudUser> user);
  void reportStateChanged();
  void reportTokenChanged();

  // The results of the next sign-ins, in order; once used up, each sign-in succeeds with a new
  // id "fake-user-<n>". A successful result becomes the current user.
  void pushSignInResult(CloudSignInResult result);
  void setSignInOrder(SignInOrder order);
  // While holding, sign-ins wait for releaseSignIn(), which finishes the oldest one.
  void setHoldSignIns(bool hold);
  bool releaseSignIn();

  std::optional<CloudUser> currentUser() const override;
  void signInAnonymously(SignInDone done) override;
  void signOut() override;

  std::size_t signInCalls() const;
  std::size_t signOutCalls() const;
  std::size_t heldSignIns() const;

 private:
  void finish(SignInDone done);  // mutex_ held
  void postState();
  void postToken();

  MainThreadQueue& queue_;
  // Events posted before the fake went away are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  mutable std::mutex mutex_;
  std::optional<CloudUser> user_;
  std::deque<CloudSignInResult> results_;
  SignInOrder order_ = SignInOrder::StateFirst;
  bool hold_ = false;
  std::deque<SignInDone> held_;
  std::size_t signInCalls_ = 0;
  std::size_t signOutCalls_ = 0;
  std::size_t minted_ = 0;
};

}  // namespace zibbo
