#pragma once
// Fits the UI root's design height, once when its object first becomes active, so that the
// root keeps a virtual width of about 640 units in portrait whatever the screen's aspect. It
// runs before the cameras are fitted (they ask for it), so it reads the main camera's aspect
// over the whole screen.
#include "engine/Component.h"

namespace zibbo {

class World;

class FixedUIRootWidth : public Component {
 public:
  // The fitted height for a design height and the main camera's aspect.
  static int FittedHeight(int designHeight, float aspect);

  void Awake() override { fit(); }
  // Fits the root on its object, unless it has been fitted already.
  void fit();
  bool fitted() const { return fitted_; }
  // Every root fitting in the world that has not run yet.
  static void FitAll(const World& world);

 private:
  bool fitted_ = false;
};

}  // namespace zibbo
