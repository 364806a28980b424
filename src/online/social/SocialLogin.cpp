/*
 * Gives the other social code its one way to the SDK and wraps logging in and out. The SDK is
 * looked up at each call and may be absent, so callers of Sdk must check for null.
 */
#include "online/social/SocialLogin.h"

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "services/SocialNetwork.h"

namespace zibbo {

namespace {

bool& missingReported() {
  static bool reported = false;
  return reported;
}

// A reset allows the missing SDK to be reported once more.
ResetHooks::Registrar resetSocialLogin("SocialLogin", [] { missingReported() = false; });

}  // namespace

const std::vector<std::string>& SocialLogin::readPermissions() {
  static const std::vector<std::string> permissions{"public_profile"};
  return permissions;
}

SocialNetwork* SocialLogin::Sdk() {
  SocialNetwork* sdk = Services::find<SocialNetwork>();
  if (!sdk && !missingReported()) {
    missingReported() = true;
    log::warning("social network: no SDK registered; logins and friends are off");
  }
  return sdk;
}

// Looks the service up directly instead of through Sdk, so merely asking for the state logs no
// warning.
bool SocialLogin::IsLoggedIn() {
  const SocialNetwork* sdk = Services::find<SocialNetwork>();
  return sdk && sdk->isLoggedIn();
}

void SocialLogin::PromptForLogin(std::function<void()> callback) {
  if (SocialNetwork* sdk = Sdk()) {
    sdk->logInWithReadPermissions(readPermissions(), [callback](const SocialLoginResult& result) {
      if (result.status != SocialLoginStatus::LoggedIn)
        log::info("social network: login " +
                  std::string(result.status == SocialLoginStatus::Cancelled ? "cancelled" : "failed: " + result.error));
      // Runs after a cancelled or failed login as well, so the callback has to check IsLoggedIn
      // itself.
      if (callback) callback();
    });
    return;
  }
  // Without an SDK the attempt fails at once, and the caller still hears of it.
  if (!callback) return;
  // Posting lets the caller finish before its callback runs; without a queue the callback runs
  // inside this call.
  if (auto* queue = Services::find<MainThreadQueue>())
    queue->post(callback);
  else
    callback();
}

void SocialLogin::LogOut() {
  if (SocialNetwork* sdk = Sdk()) sdk->logOut();
}

}  // namespace zibbo
