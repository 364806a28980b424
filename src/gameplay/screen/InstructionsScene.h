#pragma once
// Builds the scene "Instructions": the how-to-play pages over the menus' sky.
#include <string_view>

namespace zibbo {

class Scene;

class InstructionsScene {
 public:
  static constexpr const char* kName = "Instructions";
  static void Build(Scene& scene);
};

}  // namespace zibbo
