#pragma once
// A login button placed elsewhere in the scenes: shown only while the player is not logged in.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;

class SocialLoginButtons : public Component {
 public:
  Ref<GameObject> LoginButton;

  // The scene sets the button after adding this, so the check waits for the start.
  void Start() override;
};

}  // namespace zibbo
