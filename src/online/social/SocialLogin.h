#pragma once
// The social network's login with the public-profile read permission, and the state the rest
// of the game asks about.
#include <functional>
#include <string>
#include <vector>

namespace zibbo {

class SocialNetwork;

class SocialLogin {
 public:
  static const std::vector<std::string>& readPermissions();

  // The SDK registered at start, or none (logged once).
  static SocialNetwork* Sdk();
  static bool IsLoggedIn();

  // Logs in with the read permissions; `callback` runs on the main thread after the attempt,
  // whatever came of it (also when there is no SDK).
  static void PromptForLogin(std::function<void()> callback = {});
  // The player counts as logged out afterwards; the stored identity stays.
  static void LogOut();

  SocialLogin() = delete;
};

}  // namespace zibbo
