/*
 * Shares a link with a text built from the current score, through the SDK.
 */
#include "online/social/SocialShare.h"

#include "core/Log.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/TextFormat.h"
#include "online/scores/GameStateManager.h"
#include "online/social/SocialLogin.h"
#include "services/SocialNetwork.h"

namespace zibbo {

void SocialShare::ShareBrag() {
  SocialNetwork* sdk = SocialLogin::Sdk();
  if (!sdk) return;
  // The settings service is optional: the default addresses serve both when it is absent and when
  // a setting has no value.
  const Settings* settings = Services::find<Settings>();
  const std::string content =
      settings ? settings->getString(kContentUrlSetting, kDefaultContentUrl) : std::string(kDefaultContentUrl);
  const std::string picture =
      settings ? settings->getString(kPictureUrlSetting, kDefaultPictureUrl) : std::string(kDefaultPictureUrl);
  // The score is read when the share is started. The outcome changes no game state; an error is
  // only written to the debug log.
  sdk->shareLink(content, "Checkout my score on Game Of The Day!",
                 "I just got a score of " + TextFormat::integer(GameStateManager::Score()) + "! Can you beat it?",
                 picture, [](const SocialShareResult& result) {
                   if (result.error) log::debug("social network: sharing ended with " + *result.error);
                 });
}

}  // namespace zibbo
