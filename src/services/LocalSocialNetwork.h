#pragma once
// The social network on the desktop: a login that answers by itself, with the outcome set in
// "social.json" of the data folder ("accept", "cancel" or "error"; accept without the file),
// and a graph of one player and their friends taken from the same file (a player and five
// friends by default). A login is kept in "social_session.json" across restarts. Pictures are
// "file://" addresses of files in the data folder. Sharing, app activation and data-processing
// options only write a log line. File work runs on a worker thread; every completion goes
// through the action queue.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/SerialWorker.h"
#include "services/SocialNetwork.h"

namespace zibbo {

class MainThreadQueue;

class LocalSocialNetwork final : public SocialNetwork {
 public:
  static constexpr std::string_view kFileName = "social.json";
  static constexpr std::string_view kSessionFileName = "social_session.json";

  enum class LoginOutcome { Accept, Cancel, Error };

  struct Person {
    std::string id;
    std::optional<std::string> firstName;
    // A file inside the data folder, by its relative name ("social/avatar_1.png").
    std::optional<std::string> picture;
  };

  struct Graph {
    LoginOutcome login = LoginOutcome::Accept;
    Person player;
    std::vector<Person> friends;
  };

  // The player and five friends, each with a default picture.
  static Graph defaultGraph();
  // The default pictures' files, relative to the data folder; the player's comes first.
  static std::vector<std::string> defaultPictureFiles();
  // The graph of a social.json text: what is missing takes the default, what is damaged is
  // logged and takes the default too.
  static Graph parseGraph(std::string_view text);

  // Reads social.json and the kept login; both may be missing.
  LocalSocialNetwork(std::filesystem::path dataFolder, MainThreadQueue& queue);
  // Finishes the work already asked for; results it posts after that are dropped.
  ~LocalSocialNetwork() override;

  void init(const std::string& locale, InitDone done) override;
  bool isInitialized() const override;
  void setDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;
  void activateApp() override;

  void logInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
  void logOut() override;
  bool isLoggedIn() const override;

  void graphGet(const std::string& query, GraphDone done) override;

  void shareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                 const std::string& pictureUrl, ShareDone done) override;

  const Graph& graph() const { return graph_; }
  // Blocks until the work asked for so far has posted its results (tests, quit).
  void waitForIdle() { worker_.waitForIdle(); }

 private:
  SocialGraphResult answer(const std::string& query) const;
  const Person* find(std::string_view id) const;
  nlohmann::json describe(const Person& person, const std::vector<std::string>& fields) const;
  std::optional<std::string> pictureUrl(const Person& person) const;
  bool saveSession(bool loggedIn) const;
  void loadSession();
  // Runs `action` on the main thread, if this object is still there then.
  void toMainThread(std::function<void()> action);

  const std::filesystem::path folder_;
  MainThreadQueue& queue_;
  Graph graph_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  mutable std::mutex mutex_;
  bool initialized_ = false;
  bool loggedIn_ = false;

  SerialWorker worker_{"social network"};
};

}  // namespace zibbo
