#pragma once
// The scene "demo": the UI kit at work (a sliding panel of the 2D toolkit with its buttons,
// toggle and slider; a retained-mode panel with a six-page pager, buttons, toggles, an
// input field, a scroll view of rich text, a goodie shelf, the prompts, the adverts and the daily
// leaderboard), the message panels, the mascot's message panel and the loading overlay, and a row
// of every piece of both sets changing moods, over the menus' scrolling sky and turning fogs, on
// a fitted screen.
namespace zibbo {

class Scene;

class DemoScene {
 public:
  static constexpr const char* kName = "demo";
  static void Build(Scene& scene);
};

}  // namespace zibbo
