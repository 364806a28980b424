#pragma once
// The social-network SDK as the game sees it: initialisation, the login with read permissions
// and its state, graph requests, link sharing, app activation and data-processing options.
// Every completion reaches the caller on the main thread, through the action queue, never
// inside the call that asked for it.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zibbo {

enum class SocialLoginStatus { LoggedIn, Cancelled, Failed };

struct SocialLoginResult {
  SocialLoginStatus status = SocialLoginStatus::Failed;
  std::string error;  // why it did not succeed
};

struct SocialGraphResult {
  std::optional<std::string> error;  // none on success
  nlohmann::json result = nlohmann::json::object();
  // A picture request answered with the picture: where it is, for the engine's web request.
  std::optional<std::string> pictureUrl;
};

struct SocialShareResult {
  std::optional<std::string> error;
  bool cancelled = false;
};

class SocialNetwork {
 public:
  using InitDone = std::function<void()>;
  using LoginDone = std::function<void(const SocialLoginResult&)>;
  using GraphDone = std::function<void(const SocialGraphResult&)>;
  using ShareDone = std::function<void(const SocialShareResult&)>;

  virtual ~SocialNetwork() = default;

  // With the SDK's own application settings; `done` runs once it is ready.
  virtual void init(const std::string& locale, InitDone done) = 0;
  virtual bool isInitialized() const = 0;
  virtual void setDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
  // Reports a launch of the app.
  virtual void activateApp() = 0;

  // `done` runs after every attempt, whatever its outcome.
  virtual void logInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) = 0;
  virtual void logOut() = 0;
  virtual bool isLoggedIn() const = 0;

  // A GET of the graph: a path with its query ("/me?fields=id").
  virtual void graphGet(const std::string& query, GraphDone done) = 0;

  virtual void shareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                         const std::string& pictureUrl, ShareDone done) = 0;
};

}  // namespace zibbo
