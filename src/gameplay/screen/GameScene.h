#pragma once
// The scene "Game": the play screen's layout, with every object its controller, panels and
// rules find by name.
namespace zibbo {

class Scene;

class GameScene {
 public:
  static constexpr const char* kName = "Game";
  static void Build(Scene& scene);
};

}  // namespace zibbo
