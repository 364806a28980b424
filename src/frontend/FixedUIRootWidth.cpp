/*
 * Rescales a UI root's design height from the camera's aspect, then lays out the root and the
 * screen placements again. Awake and FitAll both lead to fit, whichever comes first.
 */
#include "frontend/FixedUIRootWidth.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/ScreenPlacement.h"
#include "ui/UiRoot.h"

namespace zibbo {

int FixedUIRootWidth::FittedHeight(int designHeight, float aspect) {
  // An aspect of zero, below zero or NaN keeps the design height.
  if (!(aspect > 0.0f)) return designHeight;
  // The product is whole and the quotient whole too, before the aspect scales it.
  const int scaled = designHeight * 640 / 1024;
  // For 1024 and aspect 0.5625, 640 / 0.5625 is cut to 1137, about 640 units wide.
  const float factor = aspect < 1.0f ? 1.0f / aspect : aspect;
  return static_cast<int>(static_cast<float>(scaled) * factor);
}

void FixedUIRootWidth::fit() {
  // A second run would scale the fitted height again, for example 1137 down to 710 before the
  // aspect is applied.
  if (fitted_) return;
  fitted_ = true;
  UiRoot* root = GetComponent<UiRoot>();
  if (!root) {
    log::warning(gameObject().name() + ": UI root fitting without a UI root");
    return;
  }
  const Camera* main = Camera::main(world());
  const InputSnapshot& in = world().input();
  const float aspect =
      main ? main->aspect() : static_cast<float>(in.screenWidth) / static_cast<float>(std::max(1, in.screenHeight));
  root->setDesignHeight(std::max(1, FittedHeight(root->designHeight(), aspect)));
  root->RecomputeLayout();
  ScreenPlacement::RecomputeAll(world());
}

void FixedUIRootWidth::FitAll(const World& world) {
  for (FixedUIRootWidth* f : world.FindObjectsOfType<FixedUIRootWidth>()) f->fit();
}

}  // namespace zibbo
