/*
 * Plays the sign-in backend from a script. A sign-in is parked in held_ or goes straight to
 * finish(), which picks its result, updates the current user at once and then posts the completion
 * and the change events in the chosen order. One mutex guards the script and the user; listeners
 * hear of changes later, from queued tasks.
 */
#include "services/FakeCloudAuth.h"

#include <utility>

#include "core/MainThreadQueue.h"

namespace zibbo {

FakeCloudAuth::FakeCloudAuth(MainThreadQueue& queue) : queue_(queue) {}

void FakeCloudAuth::setCurrentUser(std::optional<CloudUser> user) {
  std::lock_guard lock(mutex_);
  user_ = std::move(user);
}

void FakeCloudAuth::reportStateChanged() { postState(); }
void FakeCloudAuth::reportTokenChanged() { postToken(); }

void FakeCloudAuth::pushSignInResult(CloudSignInResult result) {
  std::lock_guard lock(mutex_);
  results_.push_back(std::move(result));
}

void FakeCloudAuth::setSignInOrder(SignInOrder order) {
  std::lock_guard lock(mutex_);
  order_ = order;
}

void FakeCloudAuth::setHoldSignIns(bool hold) {
  std::lock_guard lock(mutex_);
  hold_ = hold;
}

bool FakeCloudAuth::releaseSignIn() {
  std::lock_guard lock(mutex_);
  if (held_.empty()) return false;
  SignInDone done = std::move(held_.front());
  held_.pop_front();
  finish(std::move(done));
  return true;
}

std::optional<CloudUser> FakeCloudAuth::currentUser() const {
  std::lock_guard lock(mutex_);
  return user_;
}

void FakeCloudAuth::signInAnonymously(SignInDone done) {
  std::lock_guard lock(mutex_);
  ++signInCalls_;
  if (hold_)
    held_.push_back(std::move(done));
  else
    finish(std::move(done));
}

// Posts both events even if nobody was signed in.
void FakeCloudAuth::signOut() {
  std::lock_guard lock(mutex_);
  ++signOutCalls_;
  user_.reset();
  postState();
  postToken();
}

// Result and order are read here, so changes made while a sign-in is held still affect it.
void FakeCloudAuth::finish(SignInDone done) {
  CloudSignInResult result;
  if (!results_.empty()) {
    result = std::move(results_.front());
    results_.pop_front();
  } else {
    // Scripted results do not advance the counter: one scripted sign-in followed by two unscripted
    // ones gives "fake-user-1" and "fake-user-2".
    result = CloudSignInResult::success("fake-user-" + std::to_string(++minted_));
  }
  // A failed sign-in posts no events in any order mode and leaves the current user as it was.
  const bool reports = result.succeeded() && order_ != SignInOrder::CompletionOnly;
  if (result.succeeded()) user_ = result.user;
  auto complete = [this, done = std::move(done), result] {
    // This task holds copies and not the fake itself, so it needs no alive_ check.
    if (done) queue_.post([done, result] { done(result); });
  };
  if (order_ == SignInOrder::CompletionFirst) complete();
  if (reports) {
    postState();
    postToken();
  }
  if (order_ != SignInOrder::CompletionFirst) complete();
}

void FakeCloudAuth::postState() {
  // The task keeps a weak reference, since a shared one would keep the token alive and hide that
  // the fake is gone.
  std::weak_ptr<int> alive = alive_;
  queue_.post([this, alive] {
    if (alive.lock()) stateChanged_.raise();
  });
}

void FakeCloudAuth::postToken() {
  std::weak_ptr<int> alive = alive_;
  queue_.post([this, alive] {
    if (alive.lock()) tokenChanged_.raise();
  });
}

std::size_t FakeCloudAuth::signInCalls() const {
  std::lock_guard lock(mutex_);
  return signInCalls_;
}

std::size_t FakeCloudAuth::signOutCalls() const {
  std::lock_guard lock(mutex_);
  return signOutCalls_;
}

std::size_t FakeCloudAuth::heldSignIns() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

}  // namespace zibbo
