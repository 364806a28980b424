/*
 * Sets the button's visibility once, at the start; a later login does not change it here.
 */
#include "online/social/SocialLoginButtons.h"

#include "engine/GameObject.h"
#include "online/social/SocialLogin.h"

namespace zibbo {

void SocialLoginButtons::Start() {
  if (GameObject* button = LoginButton.get()) button->SetActive(!SocialLogin::IsLoggedIn());
}

}  // namespace zibbo
