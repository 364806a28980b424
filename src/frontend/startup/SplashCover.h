#pragma once
// On the splash picture that covers a menu until its start-up uncovers it: while it shows, the
// cameras it covers draw nothing, so the menu's moving sky under it costs no drawing and a
// still opt-in over it is a still screen.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class Camera;

class SplashCover : public Component {
 public:
  std::vector<Ref<Camera>> covered;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void setCovering(bool covering);
};

}  // namespace zibbo
