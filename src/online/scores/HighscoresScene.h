#pragma once
// Builds the scene "Highscores": the menus' sky, the mode tabs, the panel of the fifteen best
// scores of a mode, Done and Reset, and the reset's confirmation with the mascot.
namespace zibbo {

class Scene;

class HighscoresScene {
 public:
  static constexpr const char* kName = "Highscores";
  static void Build(Scene& scene);

  HighscoresScene() = delete;
};

}  // namespace zibbo
