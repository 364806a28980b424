/*
 * Each call records its arguments at once and answers through the action queue, so a completion
 * runs only when the queue does. The outcome of a login or query is picked at the time of the
 * call, not at delivery. The posted action of init or of a successful login changes the state flag
 * just before its callback runs, while logOut changes it immediately.
 */
#include "services/FakeSocialNetwork.h"

#include <utility>

#include "core/MainThreadQueue.h"

namespace zibbo {

void FakeSocialNetwork::post(std::function<void()> action) {
  // The weak pointer expires with the fake, so an action that captured `this` is skipped instead
  // of touching a destroyed object.
  std::weak_ptr<int> alive = alive_;
  queue_.post([alive, action = std::move(action)] {
    if (alive.lock()) action();
  });
}

void FakeSocialNetwork::init(const std::string& locale, InitDone done) {
  initLocales_.push_back(locale);
  post([this, done = std::move(done)] {
    initialized_ = true;
    if (done) done();
  });
}

void FakeSocialNetwork::setDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
  dataProcessing_.push_back({options, country, state});
}

void FakeSocialNetwork::logInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) {
  loginPermissions_.push_back(permissions);
  SocialLoginResult result{SocialLoginStatus::LoggedIn, {}};
  // With one scripted refusal, the first login ends with it and the error "scripted"; the second
  // finds the list empty and succeeds.
  if (!loginResults_.empty()) {
    result.status = loginResults_.front();
    loginResults_.pop_front();
    if (result.status != SocialLoginStatus::LoggedIn) result.error = "scripted";
  }
  post([this, result, done = std::move(done)] {
    // A refused login leaves an earlier login in place.
    if (result.status == SocialLoginStatus::LoggedIn) loggedIn_ = true;
    if (done) done(result);
  });
}

void FakeSocialNetwork::logOut() {
  ++logOuts_;
  loggedIn_ = false;
}

void FakeSocialNetwork::graphGet(const std::string& query, GraphDone done) {
  queries_.push_back(query);
  SocialGraphResult result;
  if (auto it = answers_.find(query); it != answers_.end())
    result = it->second;
  else
    result.error = "no scripted answer for " + query;
  post([result = std::move(result), done = std::move(done)] {
    if (done) done(result);
  });
}

void FakeSocialNetwork::shareLink(const std::string& contentUrl, const std::string& title,
                                  const std::string& description, const std::string& pictureUrl, ShareDone done) {
  shares_.push_back({contentUrl, title, description, pictureUrl});
  post([done = std::move(done)] {
    if (done) done(SocialShareResult{});
  });
}

}  // namespace zibbo
