#pragma once
// Builds the scene "Cinematics": its camera over the safe area, the two comic-page images with
// their words, the film player and its screen, the sound and exit buttons and the exit prompt,
// and the manager that shows the chapter CinematicManager's statics name.
#include <string_view>

namespace zibbo {

class Scene;

class CinematicsScene {
 public:
  static constexpr const char* kName = "Cinematics";
  static void Build(Scene& scene);
};

}  // namespace zibbo
