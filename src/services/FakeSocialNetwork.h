#pragma once
// SocialNetwork for tests: a scripted initialisation and login state, scripted login outcomes
// and graph answers by query, and every call recorded in order. Completions are posted to the
// action queue, as the SDK delivers them. Main thread only.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/SocialNetwork.h"

namespace zibbo {

class MainThreadQueue;

class FakeSocialNetwork final : public SocialNetwork {
 public:
  struct DataProcessingOptions {
    std::vector<std::string> options;
    int country = 0;
    int state = 0;
  };
  struct Share {
    std::string contentUrl, title, description, pictureUrl;
  };

  explicit FakeSocialNetwork(MainThreadQueue& queue) : queue_(queue) {}

  void setInitialized(bool on) { initialized_ = on; }
  void setLoggedIn(bool on) { loggedIn_ = on; }
  // The outcomes of the next logins, in order; once used up, logins succeed. A success logs
  // the player in when it is delivered.
  void pushLoginResult(SocialLoginStatus status) { loginResults_.push_back(status); }
  // The answer to a query, for every request of it; an unscripted query fails.
  void setGraphAnswer(const std::string& query, SocialGraphResult result) { answers_[query] = std::move(result); }

  void init(const std::string& locale, InitDone done) override;
  bool isInitialized() const override { return initialized_; }
  void setDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;
  void activateApp() override { ++activations_; }
  void logInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
  void logOut() override;
  bool isLoggedIn() const override { return loggedIn_; }
  void graphGet(const std::string& query, GraphDone done) override;
  void shareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                 const std::string& pictureUrl, ShareDone done) override;

  std::size_t initCalls() const { return initLocales_.size(); }
  const std::vector<std::string>& initLocales() const { return initLocales_; }
  const std::vector<std::vector<std::string>>& loginPermissions() const { return loginPermissions_; }
  std::size_t logOutCalls() const { return logOuts_; }
  std::size_t activations() const { return activations_; }
  const std::vector<DataProcessingOptions>& dataProcessingOptions() const { return dataProcessing_; }
  const std::vector<std::string>& graphQueries() const { return queries_; }
  const std::vector<Share>& shares() const { return shares_; }

 private:
  void post(std::function<void()> action);

  MainThreadQueue& queue_;
  // Completions posted before the fake went away are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool initialized_ = false;
  bool loggedIn_ = false;
  std::deque<SocialLoginStatus> loginResults_;
  std::map<std::string, SocialGraphResult> answers_;
  std::vector<std::string> initLocales_;
  std::vector<std::vector<std::string>> loginPermissions_;
  std::size_t logOuts_ = 0;
  std::size_t activations_ = 0;
  std::vector<DataProcessingOptions> dataProcessing_;
  std::vector<std::string> queries_;
  std::vector<Share> shares_;
};

}  // namespace zibbo
