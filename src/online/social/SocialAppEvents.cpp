/*
 * Tells the social network's SDK that the app was activated; without an SDK nothing is sent.
 */
#include "online/social/SocialAppEvents.h"

#include "online/social/SocialLogin.h"
#include "services/SocialNetwork.h"

namespace zibbo {

void SocialAppEvents::LaunchEvent() {
  if (SocialNetwork* sdk = SocialLogin::Sdk()) sdk->activateApp();
}

}  // namespace zibbo
